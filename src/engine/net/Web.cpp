/*
 * Carries out web requests as routines that look once a frame whether their answer is complete. A
 * request is first checked for line breaks, then read from disk when its address names a path, and
 * otherwise sent over HTTP. The routine and the worker share one Transfer, which holds the
 * request, the progress and the response. Every way through the file branch must end in Finish,
 * because the waiting loop has no other exit.
 */
#include "engine/net/Web.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/net/Transfer.h"
#include "engine/net/Url.h"

namespace engine {
namespace {

/// Reading this much, and hashing and writing it as a download does, takes about half a millisecond: less time than
/// waking a thread and waiting for it, and no noticeable part of a frame even for several at once.
constexpr std::uintmax_t SmallFile = std::uintmax_t{256} << 10;

// A plain count that Fetch raises and its scope guard lowers; it covers file reads as well as
// HTTP.
struct WebTraffic {
    int requests = 0;
};

// Expects `total` to be set already, since the length header is made from it. A HEAD request gets
// that header but no content, and `rangeStart` is not consulted: the status is 200 and the whole
// file is read.
void CarryFile(Transfer& transfer, ReadableFile& file) {
    transfer.response.status = 200;
    transfer.response.headers.emplace_back("Content-Length", std::to_string(transfer.total));
    try {
        if (transfer.request.method != "HEAD")
            file.ReadPieces([&](std::string_view piece) { return transfer.Receive(piece); });
    } catch (const Error& error) {
        transfer.Fail(WebResponse::Result::ConnectionError, error.what());
    }
    transfer.Finish();
}

void Refuse(Transfer& transfer, std::string reason) {
    transfer.Fail(WebResponse::Result::ConnectionError, std::move(reason));
    transfer.Finish();
}

void SendToFile(const std::shared_ptr<Transfer>& transfer, const std::string& path) {
    std::shared_ptr<ReadableFile> file;
    try {
        file = std::make_shared<ReadableFile>(path);
    } catch (const Error& error) {
        return Refuse(*transfer, error.what());
    }
    const WebRequest& request = transfer->request;
    // The limit holds only for an answer that stays in memory. A file of exactly `longestAnswer`
    // bytes still passes.
    const bool kept = request.downloadPath.empty() && !request.onData;
    if (kept && file->Size() > request.longestAnswer)
        return Refuse(*transfer, fmt::format("{} is longer than {} bytes", path, request.longestAnswer));
    transfer->total = static_cast<std::int64_t>(file->Size());
    // Up to 262144 bytes are read right here, so the transfer has finished before Send returns. A
    // larger file goes to a pool thread, and the captured pointers keep both objects alive there
    // even if the routine has ended.
    if (file->Size() <= SmallFile)
        CarryFile(*transfer, *file);
    else
        PostToThreadPool([transfer, file] { CarryFile(*transfer, *file); });
}

void Send(const std::shared_ptr<Transfer>& transfer) {
    const WebRequest& request = transfer->request;
    // The length of 3 is given because the null character would otherwise end the literal. A value
    // such as "a\r\nX: b" could add a header line of its own.
    const auto breaksLine = [](std::string_view text) { return text.find_first_of({"\r\n\0", 3}) != text.npos; };
    const auto isBroken = [&](const auto& header) { return breaksLine(header.first) || breaksLine(header.second); };
    if (breaksLine(request.url) || breaksLine(request.method) || std::ranges::any_of(request.headers, isBroken))
        Refuse(*transfer, "The request holds a line break");
    else if (const std::optional<std::string> path = PathOfAddress(request.url))
        SendToFile(transfer, *path);
    else
        SendOverHttp(transfer);
}

}  // namespace

WebRequest WebRequest::Post(std::string address, std::string content, std::string contentType, std::string headerName) {
    WebRequest request(std::move(address));
    request.method = "POST";
    request.body = std::move(content);
    request.headers.emplace_back(std::move(headerName), std::move(contentType));
    return request;
}

// When a name occurs more than once, the first one counts.
std::string WebResponse::Header(std::string_view name) const {
    const auto found =
        std::ranges::find(headers, ToLower(name), [](const auto& header) { return ToLower(header.first); });
    return found == headers.end() ? "" : found->second;
}

Task<WebResponse> Fetch(WebRequest request) {
    // The callback may hold script values, which must not end on the network thread.
    const auto onProgress = std::exchange(request.onProgress, nullptr);
    const auto transfer = std::make_shared<Transfer>(std::move(request));
    ++The<WebTraffic>().requests;
    // Runs after a normal end and also when the routine is destroyed while it waits, so the count
    // always comes down again.
    const ScopeExit end([&transfer] {
        transfer->Cancel();
        --The<WebTraffic>().requests;
    });
    Send(transfer);

    std::int64_t reported = 0;
    for (bool finished = false; !finished;) {
        co_await NextFrame();
        // Read before the byte count: if the transfer ended between the two reads in the other
        // order, the last bytes would go unreported.
        finished = transfer->IsFinished();
        if (const std::int64_t received = transfer->received; onProgress && received != reported)
            onProgress(reported = received, transfer->total);
    }
    co_return std::move(transfer->response);
}

bool IsWebBusy() {
    return The<WebTraffic>().requests > 0;
}

}  // namespace engine
