/*
 * Fits UI nodes to the screen's shape through three separate components. The first shifts an
 * element by offsets and the notch as it wakes, and by the offsets alone once the event bus
 * reports the phone models. The second makes a background cover the screen, at waking and after a
 * resize. The third copies the parent's size into a box collider at start.
 */
#include "host/startup/ScreenAdapt.h"

#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "host/base/AppConst.h"
#include "host/base/LuaEventArgs.h"
#include "host/base/ProjectSetting.h"
#include "host/base/ScriptLog.h"
#include "host/startup/CGameMain.h"
#include "host/util/JsonUtil.h"

namespace host {

using namespace engine;

namespace {

constexpr float ReferenceWidth = 1080;
constexpr float ReferenceHeight = 2400;
// Equals 1080 / 2400, so it has to change along with the two sizes above.
constexpr float ReferenceAspect = 0.45f;
/// What the desktop calls a scale of 100%.
constexpr float Dpi = 96;

}  // namespace

void ScreenAdapt::Describe(TypeBuilder<ScreenAdapt>& type) {
    type.Base<Component>()
        .Field("rectTransform", &ScreenAdapt::rectTransform)
        .Field("offsetPosX", &ScreenAdapt::offsetPosX);
}

void ScreenAdapt::OnWake() {
    // Not through `GameEntry`, whose slots are still empty while its own scene wakes.
    if (const auto events = framework::FindService<framework::EventBus>())
        events->Subscribe(LuaEventArgs::PhoneModelsLoadComplete, this,
                          [this](auto&&...) { OnPhoneModelsLoadComplete(); });
    HandPosAdapt(false);
}

void ScreenAdapt::OnPhoneModelsLoadComplete() {
    if (rectTransform)
        CLuaFunction::Log("手机配置加载完成:{}", rectTransform->Name());
    HandPosAdapt(true);
}

// Reads through `rectTransform`, so `HandPosAdapt` calls it after its check for null.
std::string ScreenAdapt::LogPrefix() const {
    return fmt::format("界面名字{}组件名称:{}", Owner().Name(), rectTransform->Name());
}

void ScreenAdapt::Shift(float top) {
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() +
                                       Vec2(offsetPosX, -static_cast<float>(offsetPosY) - top));
}

void ScreenAdapt::HandPosAdapt(bool configRefresh) {
    const Vec2 screen = The<Screen>().Size();
    if (!rectTransform && Owner().HasRect())
        rectTransform = Owner();
    offsetPosY = CGameMain::instance().offsetPosY;
    // A refresh without a vertical offset moves nothing, not even by `offsetPosX`. The call at
    // waking goes on with 0, as the notch still counts.
    if ((offsetPosY == 0 && configRefresh) || AppConst::IsEngineEditor() || !rectTransform)
        return;
    CLuaFunction::Log("界面名字{}屏幕宽度:{}屏幕高度：{}屏幕比例:{}", Owner().Name(), screen.x, screen.y,
                      screen.x / screen.y < ReferenceAspect ? screen.x / ReferenceWidth : screen.y / ReferenceHeight);
    if (ProjectSetting::instance().IsMiniProgram())
        return;

    if (AppConst::IsAndroid()) {
        const auto insets = JsonUtil::parse<SafeAreaData>(CGameMain::instance().GetSafeAreaData().value_or(""));
        // Without readable insets the element stays put, and the offsets are dropped as well.
        if (!insets)
            return;
        CLuaFunction::Log("{}胶囊高度：{}", LogPrefix(), insets->top);
        // The call at waking has already passed the notch. With an inset of 80 and an `offsetPosY`
        // of 30 it moves down by 110, and a refresh adds another 30.
        Shift(configRefresh ? 0 : static_cast<float>(insets->top));
    } else if (AppConst::IsIphone()) {
        const Rect safe = The<Screen>().SafeArea();
        CLuaFunction::Log(
            "{}胶囊高度：{}胶囊信息:{}", LogPrefix(), safe.y,
            ToJson(ValueMap{{"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}}));
        Shift(configRefresh ? 0 : safe.y);
        CLuaFunction::Log("{}像素率：{}偏移坐标：{}最终坐标：{}", LogPrefix(), Dpi, offsetPosY,
                          rectTransform->AnchoredPosition().y);
    }
}

void BgAdapt::Describe(TypeBuilder<BgAdapt>& type) {
    type.Base<Component>()
        .Field("rectTransform", &BgAdapt::rectTransform)
        .Field("scaleWidth", &BgAdapt::scaleWidth)
        .Field("scaleHeight", &BgAdapt::scaleHeight);
}

void BgAdapt::OnWake() {
    bg = Owner().Get<Image>();
    The<Screen>().onResized.Add<&BgAdapt::Fit>(this);  // unlike a phone, a window changes its shape
    Fit();
}

void BgAdapt::Fit() {
    if (!bg)
        return;
    // Starts again from the picture's own size, so that a later run does not measure the result of
    // the last one.
    bg->SetNativeSize();
    const Vec2 native = Owner().Size();
    const Vec2 screen = The<Screen>().Size();
    if (native.x <= 0 || native.y <= 0)
        return;
    if (rectTransform) {
        // The larger quotient covers both directions: 540 x 800 on a 1080 x 2400 screen, at a
        // scale of 1, needs 2 and 3 and gets 3. A scale of 0 gives no finite result and is not
        // applied.
        const Vec2 needed = screen / (native * rectTransform->LocalScale().x);
        if (const float scale = std::max(needed.x, needed.y); std::isfinite(scale))
            Owner().SetLocalScale({scale, scale, 1});
        return;
    }

    const float aspect = screen.x / screen.y;
    const bool wide = aspect >= ReferenceAspect;
    const int along = wide ? 0 : 1;
    // A 1200 x 2400 screen has the aspect 0.5, so it counts as wide and asks for a width of 0.5 *
    // 2400 + 2 = 1202.
    const float target = (wide ? aspect * ReferenceHeight : ReferenceWidth / aspect) + 2;
    if (native[along] >= target || !(wide ? scaleWidth : scaleHeight))
        return;
    // With both flags the picture keeps its proportions: 1080 x 2400 becomes 1202 x 2672 after
    // rounding up. With `scaleWidth` alone it is stretched to 1202 x 2400.
    Vec2 size = scaleWidth && scaleHeight ? native * (target / native[along]) : native;
    size[along] = target;
    Owner().SetSize(glm::ceil(size));
}

void BoundaryCollider::Describe(TypeBuilder<BoundaryCollider>& type) {
    type.Base<Component>()
        .Field("widthMatching", &BoundaryCollider::widthMatching)
        .Field("heightMatching", &BoundaryCollider::heightMatching);
}

void BoundaryCollider::OnStart() {
    if (widthMatching)
        Owner().Get<BoxCollider2D>()->size.x = Owner().Parent()->Size().x;
    if (heightMatching)
        Owner().Get<BoxCollider2D>()->size.y = Owner().Parent()->Size().y;
}

}  // namespace host
