#include "host/startup/Init.h"

#include "engine/core/Threads.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "host/util/WXPlayerPrefs.h"
#include "widgets/ui/RichText.h"

namespace host {

using namespace engine;

namespace {

struct Consent {
    bool givenInThisRun = false;
};

}  // namespace

void Init::Describe(TypeBuilder<Init>& type) {
    type.Base<Component>()
        .Field("CloseBtn", &Init::CloseBtn)
        .Field("ConfirmBtn", &Init::ConfirmBtn)
        .Field("txt", &Init::txt)
        .Field("dialog", &Init::dialog);
}

bool Init::WasConfirmedInThisRun() {
    return The<Consent>().givenInThisRun;
}

void Init::OnWake() {
    if (WXPlayerPrefs::GetInt(ConfirmKey) == 1) {
        if (dialog)
            dialog->SetActive(false);
        ToMainGame();
    } else {
        ConfirmBtn->onClick.Add<&Init::OnClickConfirm>(this);
        CloseBtn->onClick.Add(this, [] { Engine::Current().Quit(); });
    }
    txt->onHrefClick().Add<&Init::OnClickOpenUrl>(this);
}

void Init::ToMainGame() {
    The<Scene>().Load("GameStart");
}

void Init::OnClickConfirm() {
    WXPlayerPrefs::SetInt(ConfirmKey, 1);
    The<Consent>().givenInThisRun = true;
    for (const char* permission : {"android.permission.READ_EXTERNAL_STORAGE",
                                   "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_PHONE_STATE"})
        The<Device>().RequestPermission(permission);
    ToMainGame();
}

void Init::OnClickOpenUrl(const std::string& url) {
    if (!url.empty())  // a click beside the links
        The<Device>().OpenUrl(url);
}

void SkipEngineLogo::BeforeSplashScreen() {
    PostToThreadPool([&splash = The<SplashScreen>()] { splash.Stop(); });
}

void GameAdaptation::Describe(TypeBuilder<GameAdaptation>& type) {
    type.Base<Component>().Field("vaildWidth", &GameAdaptation::vaildWidth);
}

void GameAdaptation::Adaptation() {
    Owner().Get<Camera>()->orthographicSize = The<Screen>().Size().y / 2;
}

}  // namespace host
