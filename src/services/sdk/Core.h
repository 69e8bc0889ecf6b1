#pragma once

#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/Value.h"
#include "services/sdk/Information.h"
#include "services/sdk/Results.h"

namespace services::Corvane {

/// What a mini-game host platform supplies to the SDK: identity, launch and device data, and payment. The game ships
/// with none.
class Platform {
public:
    virtual ~Platform() = default;

    virtual engine::Task<int> Init() = 0;
    virtual engine::Task<GetOpenIdResult> GetOpenId() = 0;
    virtual LaunchOption GetLaunchOption() = 0;
    virtual SystemInfo GetSystemInfo() = 0;
    virtual engine::Task<OperationResult> RequestPay(std::string productId, int amount, std::string zoneId) = 0;
    virtual engine::Task<OperationResult> JustPay(int buyQuantity, std::string outTradeNo, std::string zoneId,
                                                  bool showMessageCard, std::string sendMessageTitle,
                                                  std::string sendMessageImg, bool isSupportMidasPayment) = 0;
};

/// The entry of the service SDK.
struct Core {
    struct InitOption {
        std::string AppId;
        std::string AppKey;
        std::string ChannelKey;
        std::string CustomerServiceTitle;
        std::string CustomerServiceImage;
        std::string OfferId;
        std::shared_ptr<Platform> platformObject;
    };

    static constexpr const char* NotInitialized = "Corvane未初始化";

    static engine::Task<int> Init(InitOption option);
    static engine::Task<LoginResult> Login();
    static engine::Task<OperationResult> SaveUserData(std::string data);

    /// Tells the analytics that the player whose id they have been given has logged in.
    static void TrackLogin(const engine::Value& scene, const std::string& channel);

    /// In `The<Core>()`; none until `Init`.
    std::shared_ptr<Platform> RunningPlatform;
};

/// Reports advertising conversions.
struct AdTracking {
    enum class Action { Active, Register, KeyAction = 25 };
    friend constexpr std::string_view EnumNames(Action) { return "Active Register KeyAction=25"; }

    struct ReqReportAction {
        static void Fields(auto& self, auto visit) {
            visit("uid", self.uid);
            visit("event_type", self.event_type);
            visit("query", self.query);
        }

        std::string uid;
        Action event_type = Action::Active;
        TextMap query;
    };

    static engine::Task<OperationResult> ReportAction(Action action);
};

}  // namespace services::Corvane
