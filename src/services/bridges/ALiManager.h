#pragma once

#include "services/bridges/Bridge.h"

namespace services {

using PayResultListenerCallBack = std::function<void(Text)>;

/// The bridge to Alipay. Its calls are dropped until `InitALiPay`.
class ALiManager final : public host::MonoSingleton<ALiManager> {
public:
    static constexpr std::string_view BridgeClass = "com.falqenvo.tlvk.alipay.AliPayBridge";

    static void Describe(engine::TypeBuilder<ALiManager>& type);

    void InitALiPay();
    using MonoSingleton::Init;
    /// Tells the Android side which node takes its answers.
    void Init(Text gameObject);
    void StartPay(Text orderStr);
    void SetPayResultListenerCallBack(PayResultListenerCallBack success, PayResultListenerCallBack fail);

    /// The Android side's answers.
    void ALiPaySuccessResult(Text message) { Notify(mPaySuccessListenerCallBack, message); }
    void ALiPayFailResult(Text message) { Notify(mPayFailListenerCallBack, message); }

private:
    PayResultListenerCallBack mPaySuccessListenerCallBack;
    PayResultListenerCallBack mPayFailListenerCallBack;
};

}  // namespace services
