/*
 * Puts the widget and effect classes into the engine's type registry in a single function, grouped
 * roughly by purpose. This is separate from Bind, which opens only a few of them to Lua:
 * CircleImage, for one, is registered here but has no binding there. A new class has to be added
 * to a list below, with its header included above.
 */
#include "widgets/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "widgets/effects/AnimatorHelpers.h"
#include "widgets/effects/Combiners.h"
#include "widgets/effects/FieldOfView.h"
#include "widgets/effects/FrameAnimation.h"
#include "widgets/effects/MaterialDrivers.h"
#include "widgets/effects/ParticleSimulationBudget.h"
#include "widgets/effects/Placement.h"
#include "widgets/effects/SlotAlphaFollowerGraphic.h"
#include "widgets/effects/Transitions.h"
#include "widgets/ui/CInfinityLoopComponent.h"
#include "widgets/ui/CSetUIOrder.h"
#include "widgets/ui/ClipProxy.h"
#include "widgets/ui/CommonStoryText.h"
#include "widgets/ui/ExpandLoopScrollView.h"
#include "widgets/ui/ExpandTipsLoopScrollView.h"
#include "widgets/ui/ExtendImage.h"
#include "widgets/ui/FlipPageLoopScrollView.h"
#include "widgets/ui/Gradients.h"
#include "widgets/ui/HollowOutMask.h"
#include "widgets/ui/LinkImageText.h"
#include "widgets/ui/PointerHelpers.h"
#include "widgets/ui/RichText.h"
#include "widgets/ui/ScrollRectExtend.h"
#include "widgets/ui/ShapeImages.h"
#include "widgets/ui/Switches.h"
#include "widgets/ui/TextEffects.h"
#include "widgets/ui/TextHelpers.h"
#include "widgets/ui/UIBtnScaleEffect.h"
#include "widgets/ui/UILineRenderer.h"

namespace widgets {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<BrokenLineImage, CircleImage, CustomImage, RoundRectangleImage, UILineRenderer>();
    // ExtendImage is qualified because it lives in a nested namespace that has no using directive
    // here.
    types.Add<ClipProxy, ExtendUI::ExtendImage, HollowOutMask>();
    types.Add<CommonStoryText, CTextLineFeed, CustomText, LinkImageText, RichText, TextNonBreakingSpace>();
    types.Add<BoldTextEffect, CircleText, GradientColor, GraphicOutline, TextGradient, TextSpacing>();
    types.Add<ExpandLoopScrollView, ExpandTipsLoopScrollView, FlipPageLoopScrollView, UILoopScrollView>();
    types.Add<CInfinityLoopComponent, ScrollRectExtend>();
    types.Add<CSetUIOrder, RadioButton, Tab, TabGroup, UIBtnScaleEffect>();
    types.Add<ClickPassDown, Inputs, PassMouse, UIEventListener, UIPassEvent, UIPointerLongPress>();

    using namespace ParticleSimulationBudget;
    // These two names resolve through the using directive just above, which has no effect on the
    // lists before it.
    types.Add<ParticleSimulationBudgetManager, ParticleSystemController>();
    types.Add<FrameAnimation, ParticleTransition, SlotAlphaFollowerGraphic, SpineTransition, SpriteFadeLoop>();
    // AniSkillDone is a StateBehaviour of an animator and not a Component like its neighbours; the
    // registry takes both kinds through the same call.
    types.Add<AnimatorFrameEvent, AniSkillDone, BuffAnimation, PawnPointData, RandomPosition>();
    types.Add<CameraView, CheckInOrOutFieldView, MusicTexture, ShadowScript, TestShadow, WallMatFade>();
    // CombineMeshAndMaterials is listed next to its subclasses CombineMeshs and CombineTextures
    // because it can be used by itself: it waits for messages, while they run one step on start.
    types.Add<CombineMeshAndMaterials, CombineMeshs, CombineSkinMeshRenderAndMaterials, CombineTextures, tist>();
}

}  // namespace widgets
