/*
 * Sends HTTP requests from a scene component and answers each through a callback. `Post`,
 * `Exchange` and `Get` differ in the request they build and all start `Send`, which gets the
 * backend's headers, fetches the response and turns it into a `Reply`. The token from a login
 * response is stored in `The<Information>()`; from then on `BackendHeaders` signs requests instead
 * of naming the app alone.
 */
#include "services/sdk/HttpRestful.h"

#include "engine/collation/Collation.h"
#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/net/Url.h"
#include "engine/scene/Node.h"
#include "services/Settings.h"
#include "services/sdk/Backend.h"
#include "services/sdk/Information.h"
#include "services/sdk/Utils.h"

namespace services::Corvane {
namespace {

using namespace engine;

// Sixteen redirects are followed, which makes up to seventeen fetches; a further redirect ends in
// an error.
constexpr int MostRedirects = 16;

struct Transport {
    Ref<HttpRestful> _instance;
};

/// Whether the way to an address keeps what is sent from being read on it.
bool IsPrivateWay(const std::string& url) {
    return ToLower(url).starts_with("https://") || IsLoopback(url);
}

/// Follows redirects itself, so that `hostHeaders` reach no other host than the request's own, and none by a way on
/// which they could be read.
Task<WebResponse> FetchWithHostHeaders(WebRequest request, WebHeaders hostHeaders) {
    // Taken once, before the loop, because `request.url` changes with each hop.
    const std::string host = HostOf(request.url);
    request.followRedirects = false;
    for (int hop = 0;; ++hop) {
        const bool ownHost = HostOf(request.url) == host;
        if (ownHost && !hostHeaders.empty() && !IsPrivateWay(request.url)) {
            WebResponse refusal;
            refusal.result = WebResponse::Result::ConnectionError;
            refusal.error = "The backend is reached only over HTTPS";
            co_return refusal;
        }
        // The host headers go into a copy made for this hop, so `request` itself does not carry
        // them on to the next one. A chain that returns to the first host gets them again.
        WebRequest sent = request;
        if (ownHost)
            sent.headers.insert(sent.headers.end(), hostHeaders.begin(), hostHeaders.end());
        WebResponse response = co_await Fetch(std::move(sent));
        // Another host's headers are dropped, so `Send` cannot take a login token from them.
        if (!ownHost)
            response.headers.clear();
        if (!response.Succeeded() || response.redirectUrl.empty())
            co_return response;

        const std::string next = ToLower(response.redirectUrl);
        // A redirect may go from HTTP to HTTPS or stay on the same scheme, but not from HTTPS down
        // to HTTP. An address with any other beginning is refused.
        const bool allowed =
            next.starts_with("https:") || (next.starts_with("http:") && ToLower(request.url).starts_with("http:"));
        if (hop == MostRedirects || !allowed) {
            response.result = WebResponse::Result::ConnectionError;
            response.error = "A redirect cannot be followed";
            co_return response;
        }
        // In HTTP, 307 and 308 ask for the same method again. After others, such as 302, a POST
        // goes on as a GET, without the content type that described its body.
        const bool repeats = response.status == 307 || response.status == 308;
        if (!repeats) {
            request.method = "GET";
            request.headers.clear();
        }
        request.url = response.redirectUrl;
    }
}

/// A setting in seconds, or its default.
int Seconds(std::string_view name, int fallback) {
    // A fraction is cut off, so 2.9 gives 2, and -5 gives 0. A setting that is no number gives the
    // default.
    const Value& value = The<Environment>().settings[name];
    return value.IsNumber() ? std::max(0, static_cast<int>(value.AsNumber())) : fallback;
}

}  // namespace

HttpRestful& HttpRestful::Instance() {
    Ref<HttpRestful>& instance = The<Transport>()._instance;
    // A new node is made when the old component is gone or its owner is inactive, so callers
    // should ask for the instance each time rather than keep the reference.
    if (!instance || !instance->Owner().IsActive())
        instance = Node::Create("HttpRestful")->Add<HttpRestful>();
    return *instance;
}

std::string HttpRestful::BackendUrl(std::string_view path) {
    std::string base = Setting("BackendBaseUrl");
    // An empty base is returned without the path, because `Send` recognises a missing backend by
    // the empty address. No separator is added, so the path must bring its own slash, as
    // `LoginPath` does.
    return base.empty() ? base : base.append(path);
}

void HttpRestful::Post(std::string url, std::string data, Callback actionResult) {
    Exchange(std::move(url), std::move(data), [actionResult = std::move(actionResult)](const Reply& reply) {
        if (actionResult)
            actionResult(reply.delivered, reply.text);
    });
}

void HttpRestful::Exchange(std::string url, std::string data, std::function<void(Reply)> onReply) {
    WebRequest request =
        WebRequest::Post(std::move(url), std::move(data), "application/json;charset=utf-8", "content-type");
    StartRoutine(Send(std::move(request), std::move(onReply)));
}

void HttpRestful::Get(std::string url, Callback actionResult) {
    StartRoutine(Send(WebRequest(std::move(url)), [actionResult = std::move(actionResult)](const Reply& reply) {
        if (actionResult)
            actionResult(reply.delivered, reply.text);
    }));
}

Routine HttpRestful::Send(WebRequest request, std::function<void(Reply)> onReply) {
    // This first value is what the caller hears if the routine is destroyed while it waits; later
    // steps overwrite it.
    Reply reply{false, request.url.empty() ? "No backend is configured" : "The request was cancelled"};
    // Answers on every way out, including the early returns. It must be declared after `reply`,
    // which it uses by reference, so that it is destroyed first.
    const ScopeExit answer([&] {
        if (onReply)
            onReply(std::move(reply));
    });
    if (request.url.empty())
        co_return;

    request.timeout = Seconds("BackendTimeout", DefaultTimeout);
    request.stallTimeout = Seconds("BackendStallTimeout", DefaultStallTimeout);
    request.longestAnswer = WebRequest::LongestForScripts;
    const bool posts = request.method == "POST";
    // The fetch works on its own copy and follows redirects there, so `request.url` still holds
    // the original address for the login comparison below.
    WebResponse response = co_await FetchWithHostHeaders(request, BackendHeaders(request.url));
    if (const std::string token = response.Header("flq_token");
        posts && request.url == BackendUrl(LoginPath) && !token.empty())
        The<Information>().FalqenToken = token;
    if (!response.Succeeded()) {
        reply = {false, std::move(response.error)};
        co_return;
    }
    // A reply may be megabytes of JSON, which is read on the thread pool rather than in a frame. The promise has a
    // name because g++ 12 destroys a lambda twice when it is a temporary of a `co_await`.
    Promise<Reply> reading =
        RunInBackground([body = std::move(response.body)]() mutable { return Reply::Read(true, std::move(body)); });
    reply = co_await reading;
    // The transport itself looks only at replies that begin as an envelope does; the operations judge the rest.
    reply.delivered = !posts || !reply.text.starts_with(R"({"code":)") || !reply.Refuses();
}

WebHeaders HttpRestful::BackendHeaders(const std::string& url) {
    const std::string domain = ToLower(Setting("BackendDomain"));
    // The leading dot demands a subdomain: with the domain "d.test", "api.d.test" matches, but
    // "d.test" itself and "xd.test" do not.
    if (domain.empty() || !HostOf(url).ends_with("." + domain))
        return {};
    // Advances for each request to the domain, signed or not, so that two requests with the same
    // timestamp still get different nonces.
    ++requestTimes;
    const Information& login = The<Information>();
    if (login.FalqenToken.empty())
        return {{"appid", login.AppId}};

    const std::string ts = std::to_string(Utils::now());
    const std::string nonce = Utils::GetMD5Hash(Setting("NoncePrefix") + std::to_string(requestTimes));
    // The app key and the token enter only the hash and are not sent as headers here. `ts` and
    // `nonce` must be the very strings sent beside it, or the signature could not be worked out
    // again from the headers.
    std::vector<std::string> signedTexts{login.AppId, login.OpenId, ts, nonce, login.AppKey, login.FalqenToken};
    SortAlphabetically(signedTexts);
    return {{"appid", login.AppId},
            {"openid", login.OpenId},
            {"timestamp", ts},
            {"nonce", nonce},
            {"sign", Utils::GetMD5Hash(Join(signedTexts, ""))}};
}

}  // namespace services::Corvane
