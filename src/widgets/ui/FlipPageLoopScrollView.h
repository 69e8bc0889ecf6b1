#pragma once

#include <memory>

#include "widgets/ui/UILoopScrollView.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace widgets {

/// A list that glides to a page after each drag, with a row of dots that shows which.
class FlipPageLoopScrollView : public UILoopScrollView {
public:
    /// Takes the page's number, from 1.
    using PageCallback = std::function<void(int page)>;

    static void Describe(engine::TypeBuilder<FlipPageLoopScrollView>& type);

    using UILoopScrollView::Func;
    using UILoopScrollView::ShowList;

    void ShowList(int count) override;
    void SetToPageIndex(int page) override;
    /// Works out the pages and their dots.
    void ListPageValueInit();
    const std::vector<float>& PageValues() const { return m_ListPageValue; }
    static void Func(const PageCallback& callback, int index);

    void OnUpdate() override;
    void OnDisable() override { m_IsDrag = false; }
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    int m_OnePageCount = 1;  ///< cells in view at once
    float m_SlideSpeed = 5;
    bool m_IsMaxRange = false;  ///< whether one drag may turn many pages
    bool m_IsOpenNavIcon = false;
    float m_IconSize = 20;
    float m_IconSpacing = 5;
    std::shared_ptr<engine::Sprite> m_SelectIcon;
    std::shared_ptr<engine::Sprite> m_NormalIcon;
    engine::Ref<engine::Node> m_ObjNavigation;  ///< the dots' parent; by default the child of that name
    PageCallback m_FuncOnClickCallBack;

private:
    void MakeDots();
    void TurnTo(int index);

    int m_AllPageCount = 0;
    int m_NowIndex = 0;
    int m_LastIndex = -1;
    bool m_IsDrag = false;
    float m_TargetPos = 0;
    std::vector<float> m_ListPageValue{0};  ///< each page's normalized position
    std::vector<engine::Ref<engine::Image>> m_NavigationList;
};

}  // namespace widgets
