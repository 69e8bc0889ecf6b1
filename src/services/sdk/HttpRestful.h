#pragma once

#include <functional>
#include <string>

#include "engine/net/Web.h"
#include "engine/scene/Component.h"
#include "services/sdk/Backend.h"

namespace services::Corvane {

/// The SDK's transport. It signs the requests that go to the backend's domain, and takes the token from the login's
/// reply. It does not survive its scene; a request that ends with it is answered as a failure.
class HttpRestful final : public engine::Component {
public:
    /// With the reply's body, or with what went wrong.
    using Callback = std::function<void(bool delivered, const std::string& text)>;

    static constexpr std::string_view LoginPath = "/default/login/reqLogin";

    static HttpRestful& Instance();
    /// Empty when no backend is configured, which fails a request at once.
    static std::string BackendUrl(std::string_view path);

    /// A reply that begins by refusing is a failure, with its whole body. A request that carries the backend's
    /// headers by plain HTTP to another machine fails before anything is sent. Replies are kept to a few MiB, and a
    /// request fails once it has waited for `BackendStallTimeout` or taken `BackendTimeout` seconds.
    void Post(std::string url, std::string data, Callback actionResult);
    /// The same, with the reply as it was read.
    void Exchange(std::string url, std::string data, std::function<void(Reply)> onReply);
    void Get(std::string url, Callback actionResult);

private:
    static constexpr int DefaultTimeout = 30;
    static constexpr int DefaultStallTimeout = 10;

    engine::Routine Send(engine::WebRequest request, std::function<void(Reply)> onReply);
    /// None for an address outside the backend's domain.
    engine::WebHeaders BackendHeaders(const std::string& url);

    int requestTimes = 0;
};

}  // namespace services::Corvane
