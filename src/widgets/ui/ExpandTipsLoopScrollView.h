#pragma once

#include <optional>
#include <unordered_set>

#include "widgets/ui/UILoopScrollView.h"

namespace widgets {

/// A vertical grid in which a click on a cell opens a panel under the cell's row, and pushes the later rows down.
class ExpandTipsLoopScrollView : public UILoopScrollView {
public:
    static void Describe(engine::TypeBuilder<ExpandTipsLoopScrollView>& type);

    using UILoopScrollView::Init;
    using UILoopScrollView::ShowList;

    void Init(CellCallback fill, CellCallback onClick) override;
    /// Closes the panel.
    void ShowList(int count) override;
    /// A cell without a button gets one.
    engine::Ref<engine::Node> GetPoolsObj() override;
    void OnClickCell(engine::Node& cell) override;

    engine::Ref<engine::Node> m_ExpandTips;
    engine::Ref<engine::Node> m_Arrow;  ///< on the panel; it points at the clicked cell
    float m_TipsSpacing = 0;

private:
    /// Lays the cells out with the panel, if that is open, after so many rows.
    void MakeRoom(int rowsAbove);

    float m_ExpandTipsHeight = 0;
    bool m_IsExpand = false;
    std::optional<std::string> lastClickCellName;
    std::unordered_set<engine::ObjectId> isAddedListener;
};

}  // namespace widgets
