/*
 * Plays a list of sprites or textures on an Image, paced by counting fixed updates. Two counters
 * hold it back: `loopCount` delays the start of each run, and `m_Count` the change from one frame
 * to the next. After the last frame the animation either rewinds with a newly drawn delay or
 * finishes, which hides or destroys the node if so set and calls the end action.
 */
#include "widgets/effects/FrameAnimation.h"

#include "engine/core/Random.h"

namespace widgets {

using namespace engine;

void FrameAnimation::Describe(TypeBuilder<FrameAnimation>& type) {
    type.Base<Component>()
        .Field("m_loopType", &FrameAnimation::m_loopType)
        .Field("m_LoopMinInterval", &FrameAnimation::m_LoopMinInterval)
        .Field("m_LoopMaxInterval", &FrameAnimation::m_LoopMaxInterval)
        .Field("m_LoopInterval", &FrameAnimation::m_LoopInterval)
        .Field("m_loopComplete", &FrameAnimation::m_loopComplete)
        .Field("m_IntervalFram", &FrameAnimation::m_IntervalFram)
        .Field("material", &FrameAnimation::material)
        .Field("m_SpriteDatasTexture2D", &FrameAnimation::m_SpriteDatasTexture2D)
        .Field("m_SpriteDatasSprite", &FrameAnimation::m_SpriteDatasSprite)
        .Field("mUISprite", &FrameAnimation::mUISprite)
        .Message<&FrameAnimation::ReceiveShow>("Show");
}

// Rewinding is left to OnEnable, as nothing here touches the frame number. A null action keeps the
// callback that is already waiting.
void FrameAnimation::Show(std::function<void()> endAction) {
    Owner().SetActive(true);
    if (endAction)
        EndCallBack = std::move(endAction);
}

void FrameAnimation::OnEnable() {
    mCurFrameNum = 0;
    loopCount = 0;
}

void FrameAnimation::OnStart() {
    if (!mUISprite)
        mUISprite = Owner().Get<Image>();
    if (!mUISprite)
        mUISprite = Owner().GetAt<Image>("image");
    if (mUISprite && mCurFrameNum < FrameCount())
        ShowFrame();
}

void FrameAnimation::OnFixedUpdate() {
    if (!mUISprite || FrameCount() == 0)
        return;
    if (loopCount < m_LoopInterval) {
        ++loopCount;
        return;
    }
    // A frame stays for one update more than the interval: with 2, two updates only count and the
    // third moves on.
    if (m_Count < m_IntervalFram) {
        ++m_Count;
        return;
    }

    if (mCurFrameNum + 1 < FrameCount()) {
        ++mCurFrameNum;
    } else if (m_loopType == LoopTypeID::Once) {
        return Finish();
    } else {
        // Replaces the configured interval, which thus counts for the first run only. The wait is
        // spent on the first frame, shown just below.
        m_LoopInterval = The<Random>().Range(m_LoopMinInterval, m_LoopMaxInterval);
        mCurFrameNum = 0;
        loopCount = 0;
    }
    ShowFrame();
    m_Count = 0;
}

void FrameAnimation::ShowFrame() {
    if (!material)
        return mUISprite->SetSprite(m_SpriteDatasSprite[mCurFrameNum]);
    if (!_shownMaterial)
        _shownMaterial = material->Clone();
    // The texture goes on a clone made on first use, so `material` itself keeps its own.
    _shownMaterial->SetTexture(Material::MainTextureName, m_SpriteDatasTexture2D[mCurFrameNum]);
    mUISprite->SetMaterial(_shownMaterial);
}

void FrameAnimation::Finish() {
    if (m_loopComplete == LoopComplete::Hide)
        Owner().SetActive(false);
    else if (m_loopComplete == LoopComplete::Destroy)
        Destroy(Owner());
    // Emptied before the call, so the action runs once and may itself set a new one through Show.
    // If the node stays active, later updates reach this point again and find no callback.
    if (const auto action = std::exchange(EndCallBack, {}))
        action();
}

}  // namespace widgets
