#pragma once

#include <unordered_set>

#include "widgets/ui/UILoopScrollView.h"

namespace widgets {

/// A list of groups, each a header and its cells. A click on a header expands or collapses its group.
class ExpandLoopScrollView : public UILoopScrollView {
public:
    /// The numbers count from 1. For a header there is no cell, and the cell's number is -1.
    using GroupCallback =
        std::function<void(engine::Ref<engine::Node> header, engine::Ref<engine::Node> cell, int group, int number)>;

    struct ExpandInfo {
        engine::Ref<engine::Node> button;
        bool isExpand = false;
        std::vector<CellInfo> cellInfos;
        float size = 0;  ///< the length of its cells together
        int cellCount = 0;
    };

    static void Describe(engine::TypeBuilder<ExpandLoopScrollView>& type);

    using UILoopScrollView::Func;
    using UILoopScrollView::Init;
    using UILoopScrollView::ShowList;

    void Init(GroupCallback fill) { Init(std::move(fill), GroupCallback()); }
    void Init(GroupCallback fill, GroupCallback onClick);
    void Init(GroupCallback fill, GroupCallback onClick, HeaderCallback onHeaderClick);
    void DisposeAll() override;

    /// Takes the groups' cell counts, as in "3|0|2". With as many groups as before, each stays expanded or collapsed.
    void ShowList(const std::string& groups) override;
    /// Returns all headers and cells to their pools.
    void ClearCell();

    void ScrollRectListener(engine::Vec2) override;
    void OnClickCell(engine::Node& cell) override;
    void OnClickExpand(engine::Node& header);
    void OnClickExpand(int group) override;
    /// Stretches the header's child "background" behind the cells of an expanded group.
    void ExpandBackground(const ExpandInfo& group) const;

    engine::Ref<engine::Node> GetPoolsButtonObj();
    void SetPoolsButtonObj(engine::Ref<engine::Node> header) { buttonPoolsObj.Put(header); }
    /// Calls the callback, if there is one, with the numbers that the names hold.
    static void Func(const GroupCallback& callback, engine::Ref<engine::Node> header, engine::Ref<engine::Node> cell,
                     bool isUpdate = false);

    engine::Ref<engine::Node> m_ExpandButton;  ///< the headers' template; by default the content's child "Button"
    float m_BackgroundMargin = 0;
    bool m_IsExpand = false;  ///< how groups start
    std::vector<ExpandInfo> m_ExpandInfos;

private:
    /// Works out where the headers and cells belong, moves those that are shown, and sizes the content.
    void LayOut();
    void RefreshGroup(std::size_t index);

    float m_ExpandButtonX = 0;
    float m_ExpandButtonY = 0;
    float m_ExpandButtonWidth = 0;
    float m_ExpandButtonHeight = 0;
    engine::Vec2 m_BackgroundOriginSize;
    std::unordered_set<engine::ObjectId> m_IsAddedListener;
    GroupCallback m_FuncCallBackFunc;
    GroupCallback m_FuncOnClickCallBack;
    NodePool buttonPoolsObj;
};

}  // namespace widgets
