#pragma once

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvent.h"
#include "widgets/ui/CellRecycler.h"

namespace engine {
class Button;
}

namespace widgets {

enum class Scroll_Direction { Horizontal, Vertical };
constexpr std::string_view EnumNames(Scroll_Direction) {
    return "Horizontal Vertical";
}

/// Fills the scroll view on its node with a list or a grid of any length. `Init` comes before the first `ShowList`.
class UILoopScrollView : public engine::Component, public engine::DragHandler, public CellRecycler {
public:
    using Callback = std::function<void()>;
    using NodeCallback = std::function<void(engine::Node&)>;
    using HeaderCallback = std::function<void(int group, bool expanded, engine::Node& header)>;

    static void Describe(engine::TypeBuilder<UILoopScrollView>& type);
    UILoopScrollView() { m_IsClearList = true; }

    /// A later call only replaces the callbacks. `onMade` is told of the template and of each copy.
    virtual void Init(CellCallback fill) { Init(std::move(fill), CellCallback()); }
    virtual void Init(CellCallback fill, CellCallback onClick);
    void Init(CellCallback fill, CellCallback onClick, NodeCallback onMade);
    void DisposeAll() override;
    void SetListenerCallBack(Callback callback) { m_FuncOnListenerCallBack = std::move(callback); }
    void SetOnBeginDragCallBack(Callback callback) { m_FuncOnBeginDragCallBack = std::move(callback); }

    virtual void ShowList(const std::string& /*groups*/) {}
    virtual void ShowList(int count, std::vector<engine::Vec2> sizes);
    /// Another count than before scrolls back to the start.
    virtual void ShowList(int count);
    /// Jumps so that the cell is the first in view.
    void ToItem(int index);
    /// Reads the viewport's size again.
    void UpdateSize();

    virtual void ScrollRectListener(engine::Vec2 position);
    engine::Ref<engine::Node> GetPoolsObj() override;
    virtual void OnClickCell(engine::Node& cell);
    virtual void OnClickExpand(int /*group*/) {}
    virtual void SetToPageIndex(int /*page*/) {}
    static void SetActive(engine::Ref<engine::Node> node, bool active);

    void OnBeginDrag(const engine::PointerEvent&) override;
    void OnDrag(const engine::PointerEvent&) override {}
    void OnEndDrag(const engine::PointerEvent&) override;
    void OnDestroy() override { DisposeAll(); }

    engine::Ref<engine::Node> m_PointingFirstArrow;
    engine::Ref<engine::Node> m_PointingEndArrow;
    Scroll_Direction m_Direction = Scroll_Direction::Horizontal;
    bool m_IsShowArrow = true;
    bool m_endDragItemToTop = false;             ///< whether a drag ends with a cell at the leading edge
    int m_Row = 1;                               ///< cells side by side
    float m_RowSpacing = 0;                      ///< on both axes of a vertical list
    float m_ColSpacing = 0;                      ///< on both axes of a horizontal one
    engine::Ref<engine::Node> m_CellGameObject;  ///< the template; by default the content's first child
    std::vector<engine::Ref<engine::Button>> btnList;
    std::vector<engine::Vec2> m_originalPos;
    /// Keeps clicks from the callback until the next `ShowList`.
    bool tempMaskClickCallBack = false;

protected:
    ListView View() const override;
    int Axis() const { return m_Direction == Scroll_Direction::Horizontal ? 0 : 1; }
    float& ContentLength() { return Axis() == 0 ? m_ContentWidth : m_ContentHeight; }
    void HookClick(engine::Node& cell);

    CellCallback m_FuncOnClickCallBack;
    HeaderCallback m_FuncOnButtonClickCallBack;
    engine::Ref<engine::ScrollView> m_ScrollRect;
    engine::Ref<engine::Node> m_Content;
    float m_PlaneWidth = 0;
    float m_PlaneHeight = 0;
    float m_ContentWidth = 0;
    float m_ContentHeight = 0;
    float m_CellObjectWidth = 0;
    float m_CellObjectHeight = 0;

private:
    void Adopt(engine::Node& cell);
    void SizeContent(const ListView& view, int count);
    void UpdateArrows();
    void SnapToCell();

    NodeCallback m_FuncInCellCallBack;
    Callback m_FuncOnListenerCallBack;
    Callback m_FuncOnBeginDragCallBack;
    std::vector<engine::Vec2> itemsSize;
    bool isdifferentSizes = false;
    engine::Tween _snap;
};

}  // namespace widgets
