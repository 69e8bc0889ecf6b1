/*
 * Registers the SDK's records, analytics functions and ads for the Lua scripts, under names that
 * begin with `Corvane.`. `BindSdk` is the entry and runs the three groups in turn. Members and
 * functions that suit scripts as they are get bound directly. Where a script needs another
 * signature, a lambda adapts it: it fills in absent arguments, wraps a script function in an
 * object, or starts a routine for an ad and reports its end through a callback.
 */
#include "binding/Class.h"
#include "services/Module.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sdk/AdManager.h"
#include "services/sdk/Information.h"
#include "services/sdk/ShopRecords.h"

namespace services {
namespace {

using namespace Corvane;
using binding::Class;
using binding::LuaState;

/// Dynamic properties that a script function supplies.
class ScriptProperties final : public Analytics::IDynamicProperty {
public:
    explicit ScriptProperties(std::function<Analytics::Properties()> source) : _source(std::move(source)) {}
    // Calls the script function anew each time, so the values are current. An empty source gives
    // empty properties, because calling an empty `std::function` would throw.
    Analytics::Properties GetDynamicDefaultProperties() override {
        return _source ? _source() : Analytics::Properties();
    }

private:
    // Keeps the script's function for as long as this object lives.
    std::function<Analytics::Properties()> _source;
};

// The parameters are taken by value because the coroutine outlives the call that starts it:
// references would dangle while the ad is still showing. Holding `ad` here also keeps the object
// alive until its `show` has finished.
engine::Routine Show(std::shared_ptr<Ad::RewardedVideoAd> ad, Ad::ShowOption option,
                     std::function<void(Ad::ShowResult)> onEnd) {
    const Ad::ShowResult result = co_await ad->show(option);
    // The callback is optional; `BindAds` passes an empty function when the script gives none.
    if (onEnd)
        onEnd(result);
}

// The strings are the names that scripts use. A C++ member can be renamed freely while its string
// stays, but changing a string breaks the scripts that use it.
void BindRecords(LuaState& lua) {
    binding::Enum<ERunningPlatform>(lua, "Corvane.ERunningPlatform");

    // `Class<>` names no C++ type and gets no constructor here: the name only holds the static
    // members of `Information` for the scripts.
    Class<>(lua, "Corvane.Information")
        .StaticField<Information, &Information::FalqenToken>("FalqenToken")
        .StaticField<Information, &Information::OpenId>("OpenId")
        .StaticField<Information, &Information::AppId>("AppId")
        .StaticField<Information, &Information::AppKey>("AppKey")
        .StaticField<Information, &Information::Channel>("Channel")
        .StaticField<Information, &Information::ChannelKey>("ChannelKey")
        .StaticField<Information, &Information::UID>("UID")
        .StaticField<Information, &Information::Nickname>("Nickname")
        .StaticField<Information, &Information::Avatar>("Avatar")
        .StaticField<Information, &Information::LaunchOptions>("LaunchOptions")
        .StaticField<Information, &Information::SystemInfo>("SystemInfo")
        .StaticField<Information, &Information::RunningPlatform>("RunningPlatform");

    // Unlike `Corvane.Information`, this is a record with instances: scripts create an empty one
    // and reach its fields by name.
    Class<LaunchOption>(lua, "Corvane.LaunchOption")
        .Constructor<>()
        .Field<&LaunchOption::query>("query")
        .Field<&LaunchOption::scene>("scene")
        .Field<&LaunchOption::chatType>("chatType")
        .Field<&LaunchOption::shareTicket>("shareTicket")
        .Field<&LaunchOption::referrerInfo>("referrerInfo");

    Class<SafeArea>(lua, "Corvane.SafeArea")
        .Constructor<>()
        .Field<&SafeArea::bottom>("bottom")
        .Field<&SafeArea::height>("height")
        .Field<&SafeArea::left>("left")
        .Field<&SafeArea::right>("right")
        .Field<&SafeArea::top>("top")
        .Field<&SafeArea::width>("width");

    // Lua names are case-sensitive, and these follow no single style: `SDKVersion`, `os_version`
    // and `pixelRatio` have to be kept letter for letter.
    Class<SystemInfo>(lua, "Corvane.SystemInfo")
        .Constructor<>()
        .Field<&SystemInfo::SDKVersion>("SDKVersion")
        .Field<&SystemInfo::albumAuthorized>("albumAuthorized")
        .Field<&SystemInfo::benchmarkLevel>("benchmarkLevel")
        .Field<&SystemInfo::bluetoothEnabled>("bluetoothEnabled")
        .Field<&SystemInfo::brand>("brand")
        .Field<&SystemInfo::cameraAuthorized>("cameraAuthorized")
        .Field<&SystemInfo::enableDebug>("enableDebug")
        .Field<&SystemInfo::fontSizeSetting>("fontSizeSetting")
        .Field<&SystemInfo::language>("language")
        .Field<&SystemInfo::locationAuthorized>("locationAuthorized")
        .Field<&SystemInfo::locationEnabled>("locationEnabled")
        .Field<&SystemInfo::locationReducedAccuracy>("locationReducedAccuracy")
        .Field<&SystemInfo::microphoneAuthorized>("microphoneAuthorized")
        .Field<&SystemInfo::model>("model")
        .Field<&SystemInfo::notificationAlertAuthorized>("notificationAlertAuthorized")
        .Field<&SystemInfo::notificationAuthorized>("notificationAuthorized")
        .Field<&SystemInfo::notificationBadgeAuthorized>("notificationBadgeAuthorized")
        .Field<&SystemInfo::notificationSoundAuthorized>("notificationSoundAuthorized")
        .Field<&SystemInfo::phoneCalendarAuthorized>("phoneCalendarAuthorized")
        .Field<&SystemInfo::pixelRatio>("pixelRatio")
        .Field<&SystemInfo::platform>("platform")
        .Field<&SystemInfo::safeArea>("safeArea")
        .Field<&SystemInfo::screenHeight>("screenHeight")
        .Field<&SystemInfo::screenWidth>("screenWidth")
        .Field<&SystemInfo::statusBarHeight>("statusBarHeight")
        .Field<&SystemInfo::system>("system")
        .Field<&SystemInfo::os>("os")
        .Field<&SystemInfo::os_version>("os_version")
        .Field<&SystemInfo::version>("version")
        .Field<&SystemInfo::wifiEnabled>("wifiEnabled")
        .Field<&SystemInfo::windowHeight>("windowHeight")
        .Field<&SystemInfo::windowWidth>("windowWidth");

    // `shareid` and `imageurl` are all lower case, unlike `shareTicket` in `LaunchOption`.
    Class<ShareContent>(lua, "Corvane.ShareContent")
        .Constructor<>()
        .Field<&ShareContent::shareid>("shareid")
        .Field<&ShareContent::title>("title")
        .Field<&ShareContent::imageurl>("imageurl");

    Class<IAP::OrderInformation>(lua, "Corvane.IAP.OrderInformation")
        .Constructor<>()
        .Field<&IAP::OrderInformation::orderId>("orderId")
        .Field<&IAP::OrderInformation::productId>("productId")
        .Field<&IAP::OrderInformation::productNum>("productNum");
}

void BindAnalytics(LuaState& lua) {
    using Analytics::AnalyticsManager;
    using Analytics::Properties;
    using MaybeProperties = std::optional<Properties>;

    // `SetDynamicDefaultProperties` is registered twice under one name, once as the C++ function
    // itself and once as a lambda that takes a script function. Only their parameters differ, so
    // these must stay distinct.
    Class<>(lua, "Corvane.Analytics.AnalyticsManager")
        .Function<&AnalyticsManager::AddEventTracker>("AddEventTracker")
        .Function<&AnalyticsManager::SetUserId>("SetUserId")
        .Function<&AnalyticsManager::SetDefaultProperties>("SetDefaultProperties")
        .Function<&AnalyticsManager::SetUserProperties>("SetUserProperties")
        .Function<&AnalyticsManager::SetUserFirstProperties>("SetUserFirstProperties")
        .Function<&AnalyticsManager::AddUserProperties>("AddUserProperties")
        .Function<&AnalyticsManager::TimeEvent>("TimeEvent")
        .Function<&AnalyticsManager::UserUniqAppend>("UserUniqAppend")
        .Function<&AnalyticsManager::CreateRole>("CreateRole")
        .Function<&AnalyticsManager::TrackPayEventToTencent>("TrackPayEventToTencent")
        .Function<&AnalyticsManager::TryPayEventDryRun>("TryPayEventDryRun")
        .Function<&AnalyticsManager::TrackMPAddFavorites>("TrackMPAddFavorites")
        .Function<&AnalyticsManager::TrackMPShare>("TrackMPShare")
        .Function<&AnalyticsManager::SetDynamicDefaultProperties>("SetDynamicDefaultProperties")
        .Function(
            "SetDynamicDefaultProperties",
            [](std::function<Properties()> source) {
                // The analytics side works with an `IDynamicProperty` object, so the bare script
                // function is wrapped in one. The function is moved in, and the shared pointer
                // then owns it.
                AnalyticsManager::SetDynamicDefaultProperties(std::make_shared<ScriptProperties>(std::move(source)));
            })
        .Function("Track",
                  [](std::string name, MaybeProperties properties) {
                      // A script may leave the properties out: `Track("start")` tracks the event
                      // with an empty set.
                      AnalyticsManager::Track(name, properties.value_or(Properties()));
                  })
        .Function("TrackFirst", [](std::string name, MaybeProperties properties) {
            AnalyticsManager::TrackFirst(name, properties.value_or(Properties()));
        });
}

void BindAds(LuaState& lua) {
    using OnEnd = std::function<void(Ad::ShowResult)>;

    Class<Ad::ShowOption>(lua, "Corvane.Ad.ShowOption")
        .Constructor<>()
        .Field<&Ad::ShowOption::page>("page")
        .Field<&Ad::ShowOption::tag>("tag");

    // Has no constructor and only read-only members: the outcome is produced in C++, and scripts
    // just look at it.
    Class<Ad::ShowResult>(lua, "Corvane.Ad.ShowResult")
        .ReadOnly<&Ad::ShowResult::played>("played")
        .ReadOnly<&Ad::ShowResult::gotReward>("gotReward")
        .ReadOnly<&Ad::ShowResult::code>("code")
        .ReadOnly<&Ad::ShowResult::message>("message");

    // No constructor is registered, so a script has to be given such an ad. `show` is a lambda
    // because the C++ method returns a task; here that task is awaited by the routine `Show`, and
    // the script learns the result from `onEnd`.
    Class<Ad::RewardedVideoAd>(lua, "Corvane.Ad.RewardedVideoAd")
        .Method("show",
                [](std::shared_ptr<Ad::RewardedVideoAd> self, Ad::ShowOption option, std::optional<OnEnd> onEnd) {
                    // Checked before the routine starts, so that a nil object is refused as a bad
                    // argument of this call. `Show` itself dereferences the ad without a test.
                    if (!self)
                        throw binding::BadArgument("expected a RewardedVideoAd, got nil");
                    // The ad and the option move into the routine's own parameters. An absent
                    // callback becomes an empty function, which `Show` tests before calling. The
                    // script does not wait here for the ad to end.
                    return engine::StartDetached(Show(std::move(self), std::move(option), onEnd.value_or(nullptr)));
                });
}

}  // namespace

// The one function of these bindings that is visible outside the unnamed namespace, so a new group
// reaches the scripts only when it is called from here.
void BindSdk(LuaState& lua) {
    BindRecords(lua);
    BindAnalytics(lua);
    BindAds(lua);
}

}  // namespace services
