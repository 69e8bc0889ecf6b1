/*
 * Turns the digit strings in rows into cell nodes under the owner and then has the owner's
 * UIA11GridLayout position them. The steps depend on each other: the cells are cloned first, a
 * tally per row is written into the layout's rowCounts, and ApplyLayout then reads both. Sockets
 * come last because they copy the positions that the layout has just set.
 */
#include "minigames/a11/UIA11GridFill.h"

#include "engine/ui/Text.h"
#include "minigames/a11/UIA11GridCell.h"
#include "minigames/a11/UIA11GridLayout.h"

namespace minigames {

using namespace engine;

void UIA11GridFill::Describe(TypeBuilder<UIA11GridFill>& type) {
    type.Base<Component>()
        .Field("rows", &UIA11GridFill::rows)
        .Field("cell", &UIA11GridFill::cell)
        .Field("colors", &UIA11GridFill::colors)
        .Field("socket", &UIA11GridFill::socket);
}

void UIA11GridFill::OnWake() {
    if (Owner().ChildCount() > 0)  // the copy of a board that is already filled
        return;
    const Ref<UIA11GridLayout> layout = Owner().GetOrAdd<UIA11GridLayout>();
    layout->rowCounts.clear();
    for (const std::string& row : rows) {
        const int before = Owner().ChildCount();
        // Characters other than digits add no cell and leave no gap, so "1 2" gives two
        // neighbouring cells.
        for (const char digit : row)
            if (digit >= '0' && digit <= '9')
                AddCell(digit - '0');
        // A row without digits still adds "0,", which keeps the rows below it at their own height.
        layout->rowCounts += fmt::format("{},", Owner().ChildCount() - before);
    }
    layout->ApplyLayout();

    if (!socket)
        return;
    for (const Ref<Node> child : Owner().Children()) {
        const Ref<Node> copy = socket->Clone(socket->Parent());
        copy->SetAnchoredPosition(child->AnchoredPosition());
        copy->SetActive(true);
    }
}

void UIA11GridFill::AddCell(int number) const {
    const Ref<Node> copy = cell->Clone(Owner());
    UIA11GridCell::FindValueText(*copy)->SetText(std::to_string(number));
    // Number 1 takes colors[0]; 0, or a number past the end of the list, keeps the colour of the
    // template.
    if (number >= 1 && number <= std::ssize(colors))
        copy->Get<Graphic>()->SetColor(colors[number - 1]);
}

}  // namespace minigames
