#include "services/bridges/Bridge.h"

#include "host/base/ScriptLog.h"
#include "host/util/JsonUtil.h"
#include "services/bridges/CorvaneManager.h"

namespace services {

using host::CLuaFunction::Log;

std::string CommonResultData::ToJson() const {
    return host::JsonUtil::toJson(*this);
}

void ResultRelay::SetCommonResultListenerCallBack(CommonResultListenerCallBack success,
                                                  CommonResultListenerCallBack fail) {
    mCommonSuccessListenerCallBack = std::move(success);
    mCommonFailListenerCallBack = std::move(fail);
}

void ResultRelay::ShareCallBacksIn(host::UnpackMode mode, CommonResultListenerCallBack success,
                                   CommonResultListenerCallBack fail) {
    if (BuildMode() == mode)
        CorvaneManager::instance().SetCommonResultListenerCallBack(success, fail);
    SetCommonResultListenerCallBack(std::move(success), std::move(fail));
}

void ResultRelay::CommonSuccessListenerCallBack(Text message) {
    Log("原生回调成功：");
    Notify(mCommonSuccessListenerCallBack, message);
}

void ResultRelay::CommonFailListenerCallBack(Text message) {
    Log("原生回调失败：{}", message);
    Notify(mCommonFailListenerCallBack, message);
}

}  // namespace services
