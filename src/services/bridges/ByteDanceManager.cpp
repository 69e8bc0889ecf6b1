#include "services/bridges/ByteDanceManager.h"

#include "services/bridges/CorvaneManager.h"

namespace services {
namespace {

using engine::The;
using host::UnpackMode;

struct Plugin {
    AndroidLink _plugin;
};

}  // namespace

void ByteDanceManager::Describe(engine::TypeBuilder<ByteDanceManager>& type) {
    type.Base<Component>()
        .Message<&ByteDanceManager::CommonSuccessListenerCallBack>("CommonSuccessListenerCallBack")
        .Message<&ByteDanceManager::CommonFailListenerCallBack>("CommonFailListenerCallBack")
        .Message<&ByteDanceManager::OnShareFailed>("OnShareFailed")
        .Message<&ByteDanceManager::OnShareCancelled>("OnShareCancelled");
}

void ByteDanceManager::InitByteDance(const CommonResultListenerCallBack& /*callBack*/) {
    The<Plugin>()._plugin.TakeInstanceOf(BridgeClass);
    Pass("InitByteDance", {Owner().Name(), androidAppID, engine::NameOf(BuildMode())});
}

void ByteDanceManager::SetCommonResultListenerCallBack(CommonResultListenerCallBack success,
                                                       CommonResultListenerCallBack fail) {
    ShareCallBacksIn(UnpackMode::ZiJieFLQ, std::move(success), std::move(fail));
}

void ByteDanceManager::StartPay(Unused, Text orderStr, int count, Text zoneId) {
    if (BuildMode() == UnpackMode::ZiJieFLQ)
        CorvaneManager::instance().JustPay(count, orderStr, zoneId, false, "", "", true);
}

void ByteDanceManager::Pass(std::string_view method, const engine::ValueList& arguments) {
    The<Plugin>()._plugin.Call(method, arguments);
}

void ByteDanceManager::Reply(bool success, Text flag, Text data) {
    const std::string reply = CommonResultData{"zijieflq", flag, data}.ToJson();
    success ? CommonSuccessListenerCallBack(reply) : CommonFailListenerCallBack(reply);
}

}  // namespace services
