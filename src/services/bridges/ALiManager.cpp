#include "services/bridges/ALiManager.h"

#include "host/base/AppConst.h"

namespace services {
namespace {

using engine::The;

struct Plugin {
    AndroidLink _plugin;
};

}  // namespace

void ALiManager::Describe(engine::TypeBuilder<ALiManager>& type) {
    type.Base<Component>()
        .Message<&ALiManager::ALiPaySuccessResult>("ALiPaySuccessResult")
        .Message<&ALiManager::ALiPayFailResult>("ALiPayFailResult");
}

void ALiManager::InitALiPay() {
    if (host::AppConst::IsEngineEditor())
        return;
    if (host::AppConst::IsAndroid())
        The<Plugin>()._plugin.TakeInstanceOf(BridgeClass);
    Init(Owner().Name());
}

void ALiManager::Init(Text gameObject) {
    The<Plugin>()._plugin.Call("InitALiPay", {gameObject});
}

void ALiManager::StartPay(Text orderStr) {
    The<Plugin>()._plugin.Call("StartPay", {orderStr});
}

void ALiManager::SetPayResultListenerCallBack(PayResultListenerCallBack success, PayResultListenerCallBack fail) {
    mPaySuccessListenerCallBack = std::move(success);
    mPayFailListenerCallBack = std::move(fail);
}

}  // namespace services
