#include "host/startup/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "host/startup/CGameMain.h"
#include "host/startup/CustomSoundAgentHelper.h"
#include "host/startup/DebugerGUI.h"
#include "host/startup/FrameworkHelpers.h"
#include "host/startup/Init.h"
#include "host/startup/ProcedureUpdateResource.h"
#include "host/startup/Procedures.h"
#include "host/startup/ScreenAdapt.h"
#include "host/startup/UIInitLoading.h"

namespace host::startup {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<Init, GameAdaptation, CGameMain, UIInitLoading, UISplash, UIAppUpgrade, DebugerGUI>();
    types.Add<BgAdapt, BoundaryCollider, ScreenAdapt>();
    types.Add<ProcedureLaunch, ProcedureCheckVersion, ProcedureUpdateResource, ProcedureEnterGame,
              ProcedureExecLuaScripts, ProcedureLoadLuaScripts>();
    types.Add<CustomEntityHelper, CustomUIFormHelper, CustomUIGroupHelper, CustomSoundAgentHelper,
              CustomSoundGroupHelper, CustomLogHelper, WebRequestAgentHelperCustom>();
}

}  // namespace host::startup
