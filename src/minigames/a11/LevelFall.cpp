/*
 * Removes a matched pair and lets cells from above slide diagonally into the holes until none can
 * move. DestroyMatchedCells takes the pair out of the registry and starts Settle, which runs the
 * falls pass by pass, restores the drawing order and then checks the result. PlanFalls updates
 * cellsByCoord while it plans, so the registry already shows where the cells will land.
 * isResolvingFall keeps new drags out during the passes.
 */
#include "minigames/a11/Level.h"

namespace minigames {

using namespace engine;

void Level::DestroyMatchedCells(UIA11GridCell& first, UIA11GridCell& second) {
    ++eliminateCount;
    ReportProgress();
    for (UIA11GridCell* cell : {&first, &second}) {
        std::erase(cells, CellRef(cell));
        cellsByCoord.erase(CoordinateOf(*cell));
        Destroy(cell->Owner());
    }
    StartSettling();
    onPairRemoved();
}

void Level::StartSettling() {
    _isSettling = true;
    // Only one settling runs at a time. _falls outlives the stopped routine, so the new one still
    // waits for cells in motion.
    _settle.Stop();
    _settle = StartRoutine(Settle());
}

Routine Level::Settle() {
    co_await NextFrame();
    co_await ResolveFallingTiles();
    _isSettling = false;
    RestoreNormalSiblingOrder();
    CheckLevelResult();
}

Routine Level::ResolveFallingTiles() {
    isResolvingFall = true;
    do {
        while (std::ranges::any_of(_falls, [](const FallMove& move) { return move.Cell && move.Cell->IsMoving(); }))
            co_await NextFrame();
        _falls = PlanFalls();
        for (const FallMove& move : _falls) {
            const auto [row, column] = move.To.Coord;
            move.Cell->Initialize(*this, row, column);
            move.Cell->SetHomePosition(move.To.HomePosition);
            // The name follows the cell, because RegisterCells reads the coordinate from it: row
            // 3, column 1 becomes "grid_r03_c01".
            move.Cell->Owner().SetName(fmt::format("grid_r{0:02}_c{1:02}", row, column));
            SendHome(*move.Cell, fallDuration);
        }
    } while (!_falls.empty());
    isResolvingFall = false;
}

// The holes are filled from the bottom up, and those that this pass opens wait for the next. So no cell falls twice.
std::vector<Level::FallMove> Level::PlanFalls() {
    std::vector<GridSlot> holes = slots;
    std::erase_if(holes, [this](const GridSlot& slot) { return IsOccupied(slot.Coord); });
    // The negated row puts the highest row number first, so rows 1, 3 and 2 are filled in the
    // order 3, 2, 1.
    std::ranges::sort(holes, {}, [](const GridSlot& slot) { return Coordinate{-slot.Coord.row, slot.Coord.column}; });

    std::vector<FallMove> moves;
    for (const GridSlot& hole : holes) {
        std::vector<GridSlot> sources;
        for (const GridSlot& slot : slots)
            if (slot.Coord.row < hole.Coord.row && slot.HomePosition.y > hole.HomePosition.y &&
                AreNeighbors(slot.HomePosition, hole.HomePosition) && IsOccupied(slot.Coord))
                sources.push_back(slot);
        if (sources.empty())
            continue;
        // The upper bound is exclusive: two candidates give index 0 or 1.
        const GridSlot& source = sources[The<Random>().Range(0, static_cast<int>(sources.size()))];
        // Taking the entry out frees its place at once, so a later hole in this pass cannot claim
        // the same cell.
        const CellRef cell = cellsByCoord.extract(source.Coord).mapped();
        cellsByCoord[hole.Coord] = cell;
        moves.push_back({cell, source, hole});
    }
    return moves;
}

bool Level::IsOccupied(Coordinate coord) const {
    const auto found = cellsByCoord.find(coord);
    return found != cellsByCoord.end() && found->second;
}

}  // namespace minigames
