#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/WebTrust.h"

namespace engine {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

/// An HTTP or HTTPS request, or the reading of a "file://" address.
struct WebRequest {
    /// Anything longer belongs in a file.
    static constexpr std::size_t LongestBody = std::size_t{512} << 20;
    /// What a script or the backend may be answered with.
    static constexpr std::size_t LongestForScripts = std::size_t{4} << 20;

    explicit WebRequest(std::string address, double timeoutSeconds = 0)
        : url(std::move(address)), timeout(timeoutSeconds) {}
    /// `headerName` is sent as written: some peers expect it in lower case.
    static WebRequest Post(std::string address, std::string content, std::string contentType,
                           std::string headerName = "Content-Type");

    std::string url;
    std::string method = "GET";
    /// A line break in a name or a value fails the request.
    WebHeaders headers;
    std::string body;
    /// In real seconds, for the whole request; 0 is no limit.
    double timeout = 0;
    /// For how many real seconds the answer may come slower than `slowestSpeed`; 0 is no limit.
    int stallTimeout = 0;
    /// Bytes a second. A body that trickles in slower than this has stalled as surely as one that has stopped.
    int slowestSpeed = 1024;
    /// Never from HTTPS to HTTP. When off, a redirect is a success that has a `redirectUrl`.
    bool followRedirects = true;
    /// Beyond this many bytes an answer that is kept in `body` fails, and what has come is let go.
    std::size_t longestAnswer = LongestBody;
    /// Asks for the content from this byte on. A server that does so answers 206, and any other sends it all.
    std::int64_t rangeStart = 0;

    /// Writes a successful answer to this file in place of `body`. With status 206 the first `rangeStart` bytes stay.
    std::string downloadPath;
    /// A folder that `downloadPath` lies in, such as the data folder, below which no link is followed to the file
    /// when it is opened (see `CreateFileAnew`).
    std::string downloadInside;
    /// Takes a successful answer piece by piece in place of `body`. It runs on another thread, but never once the
    /// request has ended. An exception fails the request.
    std::function<void(std::string_view bytes)> onData;
    /// At most once a frame, with the bytes of this answer so far, and its length or -1.
    std::function<void(std::int64_t received, std::int64_t total)> onProgress;
};

struct WebResponse {
    enum class Result {
        Success,
        ConnectionError,  ///< no whole answer came: a bad address or certificate, a time-out, a dropped connection
        HttpError,        ///< a status of 400 or more; `body` is the error page
        DataError,        ///< the answer could not be stored
    };

    bool Succeeded() const { return result == Result::Success; }
    /// Whatever the case of the name; empty when there is none.
    std::string Header(std::string_view name) const;

    Result result = Result::Success;
    int status = 0;
    std::string error;
    WebHeaders headers;
    std::string body;
    std::string redirectUrl;
};

/// Sends a request and answers in a later frame; failures are answers too. Stopping the routine that awaits it cancels
/// the request.
Task<WebResponse> Fetch(WebRequest request);

/// Whether a request is on its way.
bool IsWebBusy();

}  // namespace engine
