#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Image.h"

namespace widgets {

enum class LoopTypeID { Once = 1, Infinite = 2 };
constexpr std::string_view EnumNames(LoopTypeID) {
    return "Once=1 Infinite=2";
}

enum class LoopComplete { None, Destroy, Hide };
constexpr std::string_view EnumNames(LoopComplete) {
    return "None Destroy Hide";
}

/// Shows sprites on an image one after the other, or with a `material`, textures. Its times are counts of fixed steps.
class FrameAnimation final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FrameAnimation>& type);

    /// Activates the node. `endAction` runs once, when an animation that does not loop is over.
    void Show(std::function<void()> endAction = {});

    void OnEnable() override;
    void OnStart() override;
    void OnFixedUpdate() override;

    LoopTypeID m_loopType = LoopTypeID::Once;
    int m_LoopMinInterval = 0;
    int m_LoopMaxInterval = 0;
    int m_LoopInterval = 0;  ///< the pause before this loop
    LoopComplete m_loopComplete = LoopComplete::None;
    int m_IntervalFram = 0;  ///< how much longer than one step a frame is held
    std::shared_ptr<engine::Material> material;
    std::vector<std::shared_ptr<engine::Texture>> m_SpriteDatasTexture2D;
    std::vector<std::shared_ptr<engine::Sprite>> m_SpriteDatasSprite;
    /// When it is not set, that of the node, or else of its child "image".
    engine::Ref<engine::Image> mUISprite;

private:
    void ReceiveShow() { Show(); }
    std::size_t FrameCount() const { return material ? m_SpriteDatasTexture2D.size() : m_SpriteDatasSprite.size(); }
    void ShowFrame();
    void Finish();

    int loopCount = 0;
    int m_Count = 0;
    std::size_t mCurFrameNum = 0;
    std::function<void()> EndCallBack;
    std::shared_ptr<engine::Material> _shownMaterial;
};

}  // namespace widgets
