/*
 * Keeps the board's registry of cells and decides when a level is won or lost. RegisterCells
 * rebuilds the cells from the nodes under gridsRoot, collects slots from their coordinates and
 * home positions, and derives from the slots the two steps that AreNeighbors compares against.
 * CheckLevelResult ends the level at the target or when FindPair comes back empty, and a check
 * that falls due during a pause is kept for Resume. End lets one result through until Init clears
 * isEnded.
 */
#include "minigames/a11/Level.h"

#include "engine/core/Strings.h"
#include "engine/pattern/Regex.h"
#include "engine/ui/Text.h"

namespace minigames {

using namespace engine;

void Level::Describe(TypeBuilder<Level>& type) {
    type.Base<Component>()
        .Field("TargetCount", &Level::TargetCount)
        .Field("Timeout", &Level::Timeout)
        .Field("gridsRoot", &Level::gridsRoot)
        .Field("dragStartThreshold", &Level::dragStartThreshold)
        .Field("neighborTolerance", &Level::neighborTolerance)
        .Field("snapBackDuration", &Level::snapBackDuration)
        .Field("fallDuration", &Level::fallDuration)
        .Field("useTween", &Level::useTween)
        .Field("dropCompleteRatio", &Level::dropCompleteRatio)
        .Field("onPairRemoved", &Level::onPairRemoved);
}

void Level::Init(int levelId, LevelCallback onLvComplete, LevelCallback onFail, ProgressCallback onProgressChanged) {
    this->levelId = levelId;
    this->onLvComplete = std::move(onLvComplete);
    this->onFail = std::move(onFail);
    this->onProgressChanged = std::move(onProgressChanged);
    // The count and the flags are reset before ReportProgress, so the new callback first hears of
    // 0 removed pairs.
    eliminateCount = 0;
    isEnded = isPaused = _isResultCheckDue = false;
    // Until this is set, End does nothing and does not even mark the level as ended.
    hasLevelResultCallbacks = true;
    RegisterCells();
    ReportProgress();
}

void Level::OnEnable() {
    RegisterCells();
    if (_isSettling && !_settle.IsRunning())  // hiding the board stopped the routine
        StartSettling();
}

void Level::Pause() {
    if (std::exchange(isPaused, true))
        return;
    if (draggingCell) {
        // A duration of 0 puts the cell home without a tween, so no arrival callback runs and the
        // sibling order is restored here.
        SendHome(*draggingCell, 0);
        ClearDrag();
        RestoreNormalSiblingOrder();
    }
    for (const CellRef cell : cells)
        if (cell)
            cell->PauseMoveTween();
}

void Level::Resume() {
    // An ended board returns before the exchange, so it stays paused if it was.
    if (isEnded || !std::exchange(isPaused, false))
        return;
    for (const CellRef cell : cells)
        if (cell)
            cell->ResumeMoveTween();
    if (_isResultCheckDue)
        CheckLevelResult();
}

void Level::ReportProgress() const {
    if (onProgressChanged)
        onProgressChanged(TargetProgressCurrent(), TargetProgressTotal());
}

void Level::CheckLevelResult() {
    // Remembers a check that comes while paused; an unpaused check clears the flag.
    _isResultCheckDue = isPaused;
    if (isPaused)
        return;
    // The target is tested first, so a removal that reaches it wins even if it leaves no further
    // pair.
    if (TargetCount > 0 && eliminateCount >= TargetCount)
        End(onLvComplete);
    else if (!FindPair().first)
        End(onFail);
}

void Level::FailByTimeout() {
    End(onFail);
}

void Level::End(const LevelCallback& report) {
    // The exchange comes before the test of the callback, so the level counts as ended even when
    // nobody listens.
    if (hasLevelResultCallbacks && !std::exchange(isEnded, true) && report)
        LevelCallback{report}(levelId);  // a copy, since an `Init` from inside it replaces the original
}

bool Level::MakeTen(const UIA11GridCell& a, const UIA11GridCell& b) {
    // The sum is taken in 64 bits, so large numbers in the texts cannot overflow it.
    return std::int64_t{a.Value} + b.Value == 10;
}

std::pair<Ref<UIA11GridCell>, Ref<UIA11GridCell>> Level::FindPair() const {
    for (auto a = cells.begin(); a != cells.end(); ++a)
        for (auto b = a + 1; b != cells.end(); ++b)
            if (*a && *b && MakeTen(**a, **b) && AreNeighbors((*a)->HomePosition, (*b)->HomePosition))
                return {*a, *b};
    return {};
}

// The name "grid_r02_c10" gives row 2 and column 10. Anything before or after that pattern gives
// no coordinate, and RegisterCells then skips the node.
std::optional<Level::Coordinate> Level::ParseCoordinate(const std::string& name) {
    static const Regex GridNameRegex(R"(^grid_r(\d+)_c(\d+)$)");
    const std::vector<Regex::Match> matches = GridNameRegex.FindAll(name);
    if (matches.empty())
        return std::nullopt;
    const std::optional<int> row = ParseNumber<int>(matches.front()[1]);
    const std::optional<int> column = ParseNumber<int>(matches.front()[2]);
    return row && column ? std::optional(Coordinate{*row, *column}) : std::nullopt;
}

bool Level::ResolveGridsRoot() {
    if (!gridsRoot)
        gridsRoot = Owner().Find("lst_grids");
    return static_cast<bool>(gridsRoot);
}

void Level::WarnOfMissingRoot() const {
    Log(LogLevel::Warning, "Level could not find lst_grids.", this);
}

void Level::RegisterCells() {
    cells.clear();
    cellsByCoord.clear();
    // Without a rectangle on the root this stays null, and AcceptsDrags then refuses all drags.
    boardRect = ResolveGridsRoot() && gridsRoot->HasRect() ? gridsRoot : nullptr;
    if (!gridsRoot) {
        // A missing root is looked for once more in the next frame. The running check keeps
        // repeated calls from queueing several retries.
        if (IsActiveAndEnabled() && !pendingRegisterCoroutine.IsRunning())
            pendingRegisterCoroutine = StartRoutine(RegisterNextFrame());
        return;
    }
    for (const Ref<Node> child : gridsRoot->Children()) {
        const std::optional<Coordinate> coord = ParseCoordinate(child->Name());
        if (!coord || !child->HasRect())
            continue;
        const CellRef cell = child->GetOrAdd<UIA11GridCell>();
        cell->Initialize(*this, coord->row, coord->column);
        cell->RefreshValue();
        // The dragged cell sits under the pointer, not at its place, so it keeps the home it had
        // when the drag began.
        if (cell != draggingCell)
            cell->AdoptPosition();
        // A coordinate keeps the first position seen for it, and slots are not dropped here.
        // Places whose cells are gone therefore remain known as holes to fill.
        if (const GridSlot slot{*coord, cell->HomePosition}; slotsByCoord.try_emplace(*coord, slot).second)
            slots.push_back(slot);
        cells.push_back(cell);
        cellsByCoord[*coord] = cell;
    }
    CalculateLayoutSteps();
}

Routine Level::RegisterNextFrame() {
    co_await NextFrame();
    pendingRegisterCoroutine = {};
    if (ResolveGridsRoot())
        RegisterCells();
    else
        WarnOfMissingRoot();
}

// Measures the lattice from all pairs of slots. For slots at (0, 0), (100, 0), (50, -80) and (150,
// -80) with a tolerance of 35, the smallest counted height gap is 80, so rowStep is 80. Among
// pairs about 80 apart in height the smallest width gap is 50, so diagonalXStep is 50.
void Level::CalculateLayoutSteps() {
    const auto smallestGap = [this](int axis, auto counts) {
        // Zero means that no gap has counted yet, and it is also the result when none does.
        float smallest = 0;
        for (auto a = slots.begin(); a != slots.end(); ++a) {
            for (auto b = a + 1; b != slots.end(); ++b) {
                const Vec2 gap = glm::abs(a->HomePosition - b->HomePosition);
                if (gap[axis] > Epsilon && counts(gap.y) && (smallest == 0 || gap[axis] < smallest))
                    smallest = gap[axis];
            }
        }
        return smallest;
    };
    rowStep = smallestGap(1, [this](float dy) { return dy > neighborTolerance; });
    // This filter reads rowStep, so the row step has to be worked out first.
    diagonalXStep =
        smallestGap(0, [this](float dy) { return rowStep > 0 && std::abs(dy - rowStep) <= neighborTolerance; });
}

bool Level::AreNeighbors(Vec2 a, Vec2 b) const {
    // With steps of 50 and 80 and a tolerance of 35, an offset of (60, -70) deviates by (10, 10)
    // and counts. An offset of (100, 0) deviates by (50, 80) and does not, so cells side by side
    // in a row are no neighbours.
    const Vec2 deviation = glm::abs(glm::abs(a - b) - Vec2(diagonalXStep, rowStep));
    return rowStep > 0 && diagonalXStep > 0 && deviation.x <= neighborTolerance && deviation.y <= neighborTolerance;
}

void Level::RestoreNormalSiblingOrder() {
    // Empty references go first, because the sort key dereferences each cell.
    std::erase(cells, CellRef());
    std::ranges::stable_sort(cells, {}, [](CellRef cell) { return CoordinateOf(*cell); });
    for (int index = 0; const CellRef cell : cells)
        cell->Owner().SetSiblingIndex(index++);
}

void Level::GenRandomLevelData() {
    Random& random = The<Random>();
    // The upper bound is exclusive, so the target is 1 to 4.
    TargetCount = random.Range(1, 5);
    if (!ResolveGridsRoot()) {
        WarnOfMissingRoot();
        return;
    }
    std::vector<Ref<Text>> texts;
    for (const Ref<Node> child : gridsRoot->Children())
        if (const Ref<Text> text = UIA11GridCell::FindValueText(*child); text && ParseCoordinate(child->Name()))
            texts.push_back(text);
    if (texts.empty()) {
        Log(LogLevel::Warning, "Level has no grid txt_main Text components.", this);
        return;
    }
    std::vector<int> values;
    // Every second number completes the one before it to ten: 3 is followed by 7, 1 by 9. An odd
    // number of texts leaves the last value without a partner.
    while (values.size() < texts.size())
        values.push_back(values.size() % 2 == 0 ? random.Range(1, 10) : 10 - values.back());
    Shuffle(values);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i]->SetText(std::to_string(values[i]));
    // Registering again makes the cells read their new numbers from the texts.
    RegisterCells();
}

}  // namespace minigames
