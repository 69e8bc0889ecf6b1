#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace minigames {

/// Places and names its children as the cells of a make-ten board, row by row.
class UIA11GridLayout final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIA11GridLayout>& type);

    void ApplyLayout();
    /// How many cells the rows take.
    int GetTargetCount() const;
    /// To be called when a setting has been edited.
    void OnSettingsChanged();

    bool applyOnValidate = true;
    std::string rowCounts = "1,2,3,4,5,4,5,4,5,4,5,4,5,4,5,4,3,2,1";  ///< the top row first
    engine::Vec2 startPosition{20, 620};
    engine::Vec2 spacing{164, 72.5f};  ///< between the cells of a row, and between rows
    engine::Vec2 itemSize{181, 175};
    bool centerRows = true;
    bool setItemSize = true;
    bool renameChildren = true;
    std::string namePrefix = "grid";
    bool sortSiblingOrder = true;

private:
    struct LayoutItem {
        engine::Ref<engine::Node> Rect;
        int Row = 0;
        int Column = 0;
    };

    std::vector<int> ParseRowCounts() const;
    void Place(const LayoutItem& item, int rowLength) const;
};

}  // namespace minigames
