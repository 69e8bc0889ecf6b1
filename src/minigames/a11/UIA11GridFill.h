#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace minigames {

/// Lets a make-ten level be written as rows of digits. When it wakes, it makes a cell for each digit and has the
/// `UIA11GridLayout` of its node place them.
class UIA11GridFill final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIA11GridFill>& type);
    void OnWake() override;

    std::vector<std::string> rows;  ///< the top one first; all but digits is padding
    engine::Ref<engine::Node> cell;
    std::vector<engine::Color> colors;  ///< of the cells, from the number 1 up
    /// A copy of it marks each cell's place, beside the original.
    engine::Ref<engine::Node> socket;

private:
    void AddCell(int number) const;
};

}  // namespace minigames
