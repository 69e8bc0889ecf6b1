#pragma once

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "minigames/MiniGame.h"
#include "minigames/a11/UIA11GridCell.h"

namespace minigames {

/// The make-ten board. A cell dragged onto a diagonal neighbour vanishes with it when their numbers add up to ten, and
/// the cells above slide into the holes. The lattice is read from the cells' names and places, so any shape will do.
class Level final : public engine::Component {
public:
    using ProgressCallback = std::function<void(int removed, int target)>;

    static void Describe(engine::TypeBuilder<Level>& type);

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::The<engine::Random>().Shuffle(list);
    }

    void Init(int levelId, LevelCallback onLvComplete, LevelCallback onFail, ProgressCallback onProgressChanged);
    void Pause();
    void Resume();
    void FailByTimeout();
    void RegisterCells();
    /// For authoring: a random target, and numbers that come in pairs.
    void GenRandomLevelData();

    void BeginDrag(UIA11GridCell& cell, const engine::PointerEvent& event);
    void Drag(UIA11GridCell& cell, const engine::PointerEvent& event);
    void EndDrag(UIA11GridCell& cell, const engine::PointerEvent& event);

    int TimeoutSeconds() const { return std::max(Timeout, 0); }
    int TargetProgressCurrent() const { return eliminateCount; }
    int TargetProgressTotal() const { return std::max(TargetCount, 0); }
    /// From the removal of a pair until the cells have come to rest.
    bool IsSettling() const { return _isSettling; }
    /// The first two neighbours in drawing order that make ten; empty when there are none.
    std::pair<engine::Ref<UIA11GridCell>, engine::Ref<UIA11GridCell>> FindPair() const;

    void OnEnable() override;
    void OnStart() override { RegisterCells(); }

    int TargetCount = 0;
    int Timeout = 60;
    engine::Ref<engine::Node> gridsRoot;
    float dragStartThreshold = 20;
    float neighborTolerance = 35;
    float snapBackDuration = 0.15f;
    float fallDuration = 0.12f;
    bool useTween = true;
    /// How much of the way to the neighbour a drag must cover.
    float dropCompleteRatio = 0.5f;
    /// For the template's sound and applause.
    engine::Event<> onPairRemoved;

private:
    using CellRef = engine::Ref<UIA11GridCell>;

    struct Coordinate {
        int row = 0;
        int column = 0;

        auto operator<=>(const Coordinate&) const = default;
    };

    struct GridSlot {
        Coordinate Coord;
        engine::Vec2 HomePosition;
    };

    struct DragNeighbor {
        CellRef Cell;
        engine::Vec2 Direction;
        float Distance = 0;
    };

    struct FallMove {
        CellRef Cell;
        GridSlot From;
        GridSlot To;
    };

    /// Positions and distances up to this count as nothing.
    static constexpr float Epsilon = 0.01f;

    static std::optional<Coordinate> ParseCoordinate(const std::string& name);
    static Coordinate CoordinateOf(const UIA11GridCell& cell) { return {cell.Row, cell.Column}; }
    static bool MakeTen(const UIA11GridCell& a, const UIA11GridCell& b);

    bool ResolveGridsRoot();
    void WarnOfMissingRoot() const;
    engine::Routine RegisterNextFrame();
    void CalculateLayoutSteps();
    bool AreNeighbors(engine::Vec2 a, engine::Vec2 b) const;
    void RestoreNormalSiblingOrder();
    void ReportProgress() const;
    void CheckLevelResult();
    void End(const LevelCallback& report);

    bool AcceptsDrags() const { return !isPaused && !isEnded && !isResolvingFall && boardRect; }
    std::optional<DragNeighbor> FindBestNeighbor(const UIA11GridCell& cell, engine::Vec2 delta) const;
    void ClearDrag();
    void SnapBack(UIA11GridCell& cell);
    /// False when the cell is there at once, and `onArrival` is left to the caller.
    bool SendHome(UIA11GridCell& cell, float duration, engine::Tween::Callback onArrival = {}) const;

    void DestroyMatchedCells(UIA11GridCell& first, UIA11GridCell& second);
    void StartSettling();
    engine::Routine Settle();
    engine::Routine ResolveFallingTiles();
    std::vector<FallMove> PlanFalls();
    bool IsOccupied(Coordinate coord) const;

    std::vector<CellRef> cells;
    std::map<Coordinate, CellRef> cellsByCoord;
    std::vector<GridSlot> slots;  ///< every place that ever held a cell, in the order first seen
    std::map<Coordinate, GridSlot> slotsByCoord;
    std::vector<FallMove> _falls;  ///< the pass under way, which an interrupted settling must still wait for
    engine::Ref<engine::Node> boardRect;
    float rowStep = 0;
    float diagonalXStep = 0;

    CellRef draggingCell;
    std::optional<DragNeighbor> lockedNeighbor;
    engine::Vec2 pressLocalPoint{};
    engine::Vec2 dragStartPosition{};
    float dragProgress = 0;

    int levelId = 0;
    int eliminateCount = 0;
    bool _isSettling = false;
    bool isResolvingFall = false;
    bool _isResultCheckDue = false;
    bool isEnded = false;
    bool isPaused = false;
    bool hasLevelResultCallbacks = false;
    LevelCallback onLvComplete;
    LevelCallback onFail;
    ProgressCallback onProgressChanged;
    engine::RoutineHandle pendingRegisterCoroutine;
    engine::RoutineHandle _settle;
};

}  // namespace minigames
