/*
 * Lays the owner's children out in rows whose lengths come from the text in rowCounts. ApplyLayout
 * parses that text afresh on each run, hands children out in sibling order, and lets Place set the
 * transform, name and size of each one. OnSettingsChanged runs the same path after an edit. No
 * layout state is kept between runs.
 */
#include "minigames/a11/UIA11GridLayout.h"

#include "engine/core/Strings.h"

namespace minigames {

using namespace engine;

void UIA11GridLayout::Describe(TypeBuilder<UIA11GridLayout>& type) {
    type.Base<Component>()
        .Field("applyOnValidate", &UIA11GridLayout::applyOnValidate)
        .Field("rowCounts", &UIA11GridLayout::rowCounts)
        .Field("startPosition", &UIA11GridLayout::startPosition)
        .Field("spacing", &UIA11GridLayout::spacing)
        .Field("itemSize", &UIA11GridLayout::itemSize)
        .Field("centerRows", &UIA11GridLayout::centerRows)
        .Field("setItemSize", &UIA11GridLayout::setItemSize)
        .Field("renameChildren", &UIA11GridLayout::renameChildren)
        .Field("namePrefix", &UIA11GridLayout::namePrefix)
        .Field("sortSiblingOrder", &UIA11GridLayout::sortSiblingOrder)
        .Message<&UIA11GridLayout::ApplyLayout>("ApplyLayout");
}

std::vector<int> UIA11GridLayout::ParseRowCounts() const {
    std::string list = rowCounts;
    // Spaces, semicolons, tabs and line breaks separate numbers just as commas do, so "1;2 3"
    // reads as 1, 2, 3. A piece that is no number is dropped and takes up no row.
    std::ranges::replace_if(
        list,
        [](char c) {
            return Contains("; \n\r\t", {&c, 1});
        },
        ',');
    std::vector<int> counts;
    for (const std::string_view piece : Split(list, ","))
        if (const std::optional<int> count = ParseNumber<int>(piece))
            counts.push_back(*count);
    return counts;
}

int UIA11GridLayout::GetTargetCount() const {
    // Summed as a double because adding large counts as int could overflow. A negative count adds
    // nothing, just as it places nothing in ApplyLayout.
    double total = 0;
    for (const int count : ParseRowCounts())
        total += std::max(count, 0);
    return ToInt(total);
}

void UIA11GridLayout::ApplyLayout() {
    const std::vector<int> counts = ParseRowCounts();
    std::vector<LayoutItem> items;
    for (int row = 0, next = 0; row < std::ssize(counts); ++row) {
        // With counts "1,2", child 0 goes to row 0 and children 1 and 2 to row 1. A child without
        // a rect still uses up its column but is not placed; children beyond the last count are
        // left alone.
        for (int column = 0; column < counts[row] && next < Owner().ChildCount(); ++column) {
            if (Node& child = Owner().Child(next++); child.HasRect()) {
                items.push_back({child, row, column});
                Place(items.back(), counts[row]);
            }
        }
    }
    // Reordering waits until all children are collected, since moving siblings inside the loop
    // would change which child Child(next) returns.
    if (sortSiblingOrder)
        for (int index = 0; const LayoutItem& item : items)
            item.Rect->SetSiblingIndex(index++);
}

void UIA11GridLayout::Place(const LayoutItem& item, int rowLength) const {
    // Half the row's span: a row of 4 has an indent of 1.5, so with a spacing of 164 its cells
    // stand at -246, -82, 82 and 246 from startPosition.x. The row is negated below because y
    // grows upwards, which puts row 2 at 620 - 2 * 72.5 = 475.
    const float indent = centerRows ? static_cast<float>(rowLength - 1) / 2 : 0;
    Node& cell = *item.Rect;
    cell.SetAnchors(Vec2(0.5f));
    cell.SetPivot(Vec2(0.5f));
    cell.SetAnchoredPosition(startPosition + spacing * (Vec2(item.Column, -item.Row) - Vec2(indent, 0)));
    if (renameChildren)
        cell.SetName(fmt::format("{0}_r{1:02}_c{2:02}", namePrefix, item.Row + 1, item.Column + 1));
    if (setItemSize)
        cell.SetSizeDelta(itemSize);
}

void UIA11GridLayout::OnSettingsChanged() {
    if (applyOnValidate && !Owner().IsInTemplate())
        ApplyLayout();
}

}  // namespace minigames
