/*
 * Answers the clock and hash calls at once, and the two backend questions as coroutines that post
 * a small body with the app's id and turn the reply into a result.
 */
#include "services/sdk/Utils.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crypto.h"
#include "services/sdk/Backend.h"
#include "services/sdk/Information.h"

namespace services::Corvane {

using namespace engine;

std::int64_t Utils::now() {
    return std::chrono::floor<std::chrono::milliseconds>(The<Time>().wallClock().time_since_epoch()).count();
}

std::string Utils::GetMD5Hash(std::string_view input) {
    return Md5(input);
}

Task<std::string> Utils::GetServerUUID() {
    const ValueMap body{{"appid", The<Information>().AppId}};
    const Reply reply = co_await PostToBackend("/game/wechat", body);
    // A refusal's text is dropped here, so callers can't tell why it failed.
    co_return reply.Accepted() ? reply.text : "";
}

Task<GetShareContentResult> Utils::GetShareContent() {
    const ValueMap body{{"Appid", The<Information>().AppId}, {"Type", "0"}};
    const Reply reply = co_await PostToBackend("/xyx/basic/reqFenxiang", body);
    // The test is for a payload, not for entries in the list.
    if (const auto contents = reply.PayloadOf<std::vector<ShareContent>>())
        co_return {Success(""), *contents};
    co_return {Failure(reply.text)};
}

}  // namespace services::Corvane
