#pragma once

#include <functional>
#include <string>

#include "engine/net/Web.h"
#include "engine/scene/Component.h"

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

    /// A reply that begins by refusing is a failure, with its whole body.
    void Post(std::string url, std::string data, Callback actionResult);
    void Get(std::string url, Callback actionResult);

private:
    engine::Routine Send(engine::WebRequest request, Callback actionResult);
    /// None for an address outside the backend's domain.
    engine::WebHeaders BackendHeaders(const std::string& url);

    int requestTimes = 0;
};

}  // namespace services::Corvane
