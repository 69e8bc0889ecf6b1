#include "minigames/a11/Level.h"

#include "engine/pattern/Regex.h"
#include "engine/core/Strings.h"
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
    _levelId = levelId;
    _onLvComplete = std::move(onLvComplete);
    _onFail = std::move(onFail);
    _onProgressChanged = std::move(onProgressChanged);
    _eliminateCount = 0;
    _isEnded = _isPaused = _isResultCheckDue = false;
    _hasLevelResultCallbacks = true;
    RegisterCells();
    ReportProgress();
}

void Level::OnEnable() {
    RegisterCells();
    if (_isSettling && !_settle.IsRunning())  // hiding the board stopped the routine
        StartSettling();
}

void Level::Pause() {
    if (std::exchange(_isPaused, true))
        return;
    if (_draggingCell) {
        SendHome(*_draggingCell, 0);
        ClearDrag();
        RestoreNormalSiblingOrder();
    }
    for (const CellRef cell : _cells)
        if (cell)
            cell->PauseMoveTween();
}

void Level::Resume() {
    if (_isEnded || !std::exchange(_isPaused, false))
        return;
    for (const CellRef cell : _cells)
        if (cell)
            cell->ResumeMoveTween();
    if (_isResultCheckDue)
        CheckLevelResult();
}

void Level::ReportProgress() const {
    if (_onProgressChanged)
        _onProgressChanged(TargetProgressCurrent(), TargetProgressTotal());
}

void Level::CheckLevelResult() {
    _isResultCheckDue = _isPaused;
    if (_isPaused)
        return;
    if (TargetCount > 0 && _eliminateCount >= TargetCount)
        End(_onLvComplete);
    else if (!FindPair().first)
        End(_onFail);
}

void Level::FailByTimeout() {
    End(_onFail);
}

void Level::End(const LevelCallback& report) {
    if (_hasLevelResultCallbacks && !std::exchange(_isEnded, true) && report)
        LevelCallback{report}(_levelId);  // a copy, since an `Init` from inside it replaces the original
}

bool Level::MakeTen(const UIA11GridCell& a, const UIA11GridCell& b) {
    return std::int64_t{a.Value} + b.Value == 10;
}

std::pair<Ref<UIA11GridCell>, Ref<UIA11GridCell>> Level::FindPair() const {
    for (auto a = _cells.begin(); a != _cells.end(); ++a)
        for (auto b = a + 1; b != _cells.end(); ++b)
            if (*a && *b && MakeTen(**a, **b) && AreNeighbors((*a)->HomePosition, (*b)->HomePosition))
                return {*a, *b};
    return {};
}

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
    _cells.clear();
    _cellsByCoord.clear();
    _boardRect = ResolveGridsRoot() && gridsRoot->HasRect() ? gridsRoot : nullptr;
    if (!gridsRoot) {
        if (IsActiveAndEnabled() && !_pendingRegisterCoroutine.IsRunning())
            _pendingRegisterCoroutine = StartRoutine(RegisterNextFrame());
        return;
    }
    for (const Ref<Node> child : gridsRoot->Children()) {
        const std::optional<Coordinate> coord = ParseCoordinate(child->Name());
        if (!coord || !child->HasRect())
            continue;
        const CellRef cell = child->GetOrAdd<UIA11GridCell>();
        cell->Initialize(*this, coord->row, coord->column);
        cell->RefreshValue();
        if (cell != _draggingCell)
            cell->AdoptPosition();
        if (const GridSlot slot{*coord, cell->HomePosition}; _slotsByCoord.try_emplace(*coord, slot).second)
            _slots.push_back(slot);
        _cells.push_back(cell);
        _cellsByCoord[*coord] = cell;
    }
    CalculateLayoutSteps();
}

Routine Level::RegisterNextFrame() {
    co_await NextFrame();
    _pendingRegisterCoroutine = {};
    if (ResolveGridsRoot())
        RegisterCells();
    else
        WarnOfMissingRoot();
}

void Level::CalculateLayoutSteps() {
    const auto smallestGap = [this](int axis, auto counts) {
        float smallest = 0;
        for (auto a = _slots.begin(); a != _slots.end(); ++a) {
            for (auto b = a + 1; b != _slots.end(); ++b) {
                const Vec2 gap = glm::abs(a->HomePosition - b->HomePosition);
                if (gap[axis] > Epsilon && counts(gap.y) && (smallest == 0 || gap[axis] < smallest))
                    smallest = gap[axis];
            }
        }
        return smallest;
    };
    _rowStep = smallestGap(1, [this](float dy) { return dy > neighborTolerance; });
    _diagonalXStep =
        smallestGap(0, [this](float dy) { return _rowStep > 0 && std::abs(dy - _rowStep) <= neighborTolerance; });
}

bool Level::AreNeighbors(Vec2 a, Vec2 b) const {
    const Vec2 deviation = glm::abs(glm::abs(a - b) - Vec2(_diagonalXStep, _rowStep));
    return _rowStep > 0 && _diagonalXStep > 0 && deviation.x <= neighborTolerance && deviation.y <= neighborTolerance;
}

void Level::RestoreNormalSiblingOrder() {
    std::erase(_cells, CellRef());
    std::ranges::stable_sort(_cells, {}, [](CellRef cell) { return CoordinateOf(*cell); });
    for (int index = 0; const CellRef cell : _cells)
        cell->Owner().SetSiblingIndex(index++);
}

void Level::GenRandomLevelData() {
    Random& random = The<Random>();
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
    while (values.size() < texts.size())
        values.push_back(values.size() % 2 == 0 ? random.Range(1, 10) : 10 - values.back());
    Shuffle(values);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i]->SetText(std::to_string(values[i]));
    RegisterCells();
}

}  // namespace minigames
