/*
 * Carries out web requests with libcurl, either many at once on a shared thread or one at a time
 * on the caller's. Both ways wrap a `Transfer` in an `Exchange`, which sets up an easy handle and
 * passes headers and body on from libcurl's callbacks. `NetworkThread` takes new exchanges through
 * a locked list and is otherwise the only one to drive its multi handle while it runs.
 * `BlockingFetch::Run` drives a multi handle of its own until the transfer is finished. In both,
 * `Exchange::Finish` settles the result.
 */
#include <algorithm>
#include <list>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Strings.h"
#include "engine/net/BlockingFetch.h"
#include "engine/net/Curl.h"
#include "engine/net/Transfer.h"
#include "engine/net/Url.h"

namespace engine {
namespace {

/// A transfer in the shape that libcurl takes.
class Exchange {
public:
    // libcurl keeps `this` and the address of `_error`, so an exchange must stay where it was
    // built. The lists of `NetworkThread` see to that, as their nodes do not move.
    Exchange(std::shared_ptr<Transfer> transfer, const std::string& certificateFile) : _transfer(std::move(transfer)) {
        const WebRequest& request = _transfer->request;
        Set(CURLOPT_URL, request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_FOLLOWLOCATION, long{request.followRedirects});
        Set(CURLOPT_PREREQFUNCTION, OnRequest);
        Set(CURLOPT_PREREQDATA, this);
        Set(CURLOPT_MAXREDIRS, 16L);
        // Without this, libcurl may use signals for its time-outs, which does not go with several
        // threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        // Rounded up, because 0 means no limit to libcurl: 0.0002 seconds become 1 ms and not 0. A
        // negative time-out also becomes no limit.
        Set(CURLOPT_TIMEOUT_MS, long{std::max(CeilToInt(request.timeout * 1000), 0)});
        Set(CURLOPT_BUFFERSIZE, 256L * 1024);
        Set(CURLOPT_ERRORBUFFER, _error.data());
        Set(CURLOPT_HEADERFUNCTION, OnHeader);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, OnBody);
        Set(CURLOPT_WRITEDATA, this);
        if (request.stallTimeout > 0) {
            Set(CURLOPT_CONNECTTIMEOUT, long{request.stallTimeout});
            Set(CURLOPT_LOW_SPEED_TIME, long{request.stallTimeout});
            // At least 1 byte per second, so that a connection that has gone silent counts as too
            // slow.
            Set(CURLOPT_LOW_SPEED_LIMIT, long{std::max(request.slowestSpeed, 1)});
        }
        // A start of 100 asks for "100-", which is everything from byte 100 on.
        if (request.rangeStart > 0)
            Set(CURLOPT_RANGE, fmt::format("{}-", request.rangeStart).c_str());
        if (!certificateFile.empty())
            Set(CURLOPT_CAINFO, certificateFile.c_str());
        if (IsLoopback(request.url))
            Set(CURLOPT_PROXY, "");
        SetMethod(request);
        SetHeaders(request.headers);
    }

    CURL* Handle() const { return _handle.get(); }
    bool IsCancelled() const { return _transfer->IsCancelled(); }

    void Finish(CURLcode code) {
        // The refused hop comes first, since libcurl itself would only report an aborted callback.
        if (!_refusedHop.empty())
            _transfer->Fail(WebResponse::Result::ConnectionError,
                            "A redirect that leaves the trust of its origin is not followed: " + _refusedHop);
        else if (code != CURLE_OK)
            _transfer->Fail(WebResponse::Result::ConnectionError,
                            _error[0] ? _error.data() : TheCurl().easy_strerror(code));
        // Set when a redirect was not followed. It has to be stored before `Finish`, after which
        // the response belongs to the waiting side.
        if (const char* next = Info<char*>(CURLINFO_REDIRECT_URL))
            _transfer->response.redirectUrl = next;
        _transfer->Finish();
    }

private:
    // `easy_setopt` is variadic and converts nothing, so a number must arrive as exactly the type
    // the option expects. Hence the `L` suffixes and `long{...}` at the calls.
    template <class T>
    void Set(CURLoption option, T value) {
        TheCurl().easy_setopt(Handle(), option, value);
    }

    template <class T>
    T Info(CURLINFO info) const {
        T value{};
        TheCurl().easy_getinfo(Handle(), info, &value);
        return value;
    }

    void SetMethod(const WebRequest& request) {
        if (request.method == "HEAD") {
            Set(CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            // The explicit size lets a body contain zero bytes. libcurl does not copy the body; it
            // stays valid because the transfer holds the request unchanged.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            Set(CURLOPT_POSTFIELDS, request.body.data());
            if (request.method != "POST")
                Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    }

    void SetHeaders(const WebHeaders& headers) {
        // A name without a value removes a header of libcurl's own. `Expect` would make a large
        // upload wait for the server's go-ahead.
        curl_slist* lines = TheCurl().slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : headers)  // "name:" would drop the header, so an empty one is "name;"
            lines = TheCurl().slist_append(
                lines, (Trim(value).empty() ? name + ";" : fmt::format("{}: {}", name, value)).c_str());
        // libcurl does not copy the list either, so `_headers` keeps it until the handle is gone.
        _headers.reset(lines);
        Set(CURLOPT_HTTPHEADER, lines);
    }

    /// Runs before each request goes out, the first and every redirect's, so each hop is judged by the one before.
    static int OnRequest(void* self, char*, char*, int, int) {
        Exchange& exchange = *static_cast<Exchange*>(self);
        const char* address = exchange.Info<char*>(CURLINFO_EFFECTIVE_URL);
        const std::string hop = address ? address : "";
        if (!exchange._lastHop.empty() && !KeepsTrust(exchange._lastHop, hop)) {
            exchange._refusedHop = hop;
            return CURL_PREREQFUNC_ABORT;
        }
        exchange._lastHop = hop;
        return CURL_PREREQFUNC_OK;
    }

    static std::size_t OnHeader(char* data, std::size_t, std::size_t length, void* self) {
        const Exchange& exchange = *static_cast<Exchange*>(self);
        WebResponse& response = exchange._transfer->response;
        const std::string_view line(data, length);
        if (line.starts_with("HTTP/"))  // each redirect begins another answer
            response.headers.clear();
        else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos)
            response.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        // Renewed with each header line, so the status is known before the first byte of the body,
        // as `Transfer::Receive` requires.
        response.status = static_cast<int>(exchange.Info<long>(CURLINFO_RESPONSE_CODE));
        return length;
    }

    static std::size_t OnBody(char* data, std::size_t, std::size_t length, void* self) {
        const Exchange& exchange = *static_cast<Exchange*>(self);
        // -1 when the server does not give a length.
        exchange._transfer->total = exchange.Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        return exchange._transfer->Receive({data, length}) ? length : CURL_WRITEFUNC_ERROR;
    }

    std::shared_ptr<Transfer> _transfer;
    std::array<char, CURL_ERROR_SIZE> _error{};
    std::string _lastHop;
    std::string _refusedHop;
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> _headers{nullptr, TheCurl().slist_free_all};
    // Declared last and so destroyed first, while the header list and the error buffer that the
    // handle points to still exist.
    std::unique_ptr<CURL, void (*)(CURL*)> _handle{TheCurl().easy_init(), TheCurl().easy_cleanup};
};

/// Drives all exchanges at once, so that they share their connections.
class NetworkThread {
public:
    NetworkThread() {
        _multi = TheCurl().multi_init();
        _thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }

    // The thread may be sleeping in `multi_poll` for up to a minute, so it is woken before the
    // join. Only then may this thread touch the multi handle, whose easy handles must be taken out
    // before it is cleaned up.
    ~NetworkThread() {
        _thread.request_stop();
        TheCurl().multi_wakeup(_multi);
        _thread.join();
        Drop([](const Exchange&) { return true; });
        TheCurl().multi_cleanup(_multi);
    }

    // The caller's thread only queues and wakes. `multi_wakeup` may be called from another thread,
    // but adding to the multi handle is left to `Admit`.
    void Add(std::shared_ptr<Transfer> transfer) {
        const std::scoped_lock lock(_mutex);
        _arrivals.emplace_back(std::move(transfer), The<WebTrust>().certificateFile);
        TheCurl().multi_wakeup(_multi);
    }

private:
    void Serve(const std::stop_token& stop) {
        // A new transfer wakes the poll, but a cancelled one does not, so while anything runs the
        // thread looks again at least every 100 ms.
        constexpr int CancelCheckMs = 100;
        constexpr int IdleMs = 60'000;
        while (!stop.stop_requested()) {
            Admit();
            Drop([](const Exchange& exchange) { return exchange.IsCancelled(); });
            int count = 0;
            TheCurl().multi_perform(_multi, &count);
            while (const CURLMsg* done = TheCurl().multi_info_read(_multi, &count)) {
                const auto exchange = std::ranges::find(_running, done->easy_handle, &Exchange::Handle);
                // The message is used up before `Drop`, because removing the handle makes `done`
                // invalid.
                exchange->Finish(done->data.result);
                Drop([ended = &*exchange](const Exchange& each) { return &each == ended; });
            }
            TheCurl().multi_poll(_multi, nullptr, 0, _running.empty() ? IdleMs : CancelCheckMs, nullptr);
        }
    }

    void Admit() {
        const std::scoped_lock lock(_mutex);
        for (const Exchange& exchange : _arrivals)
            TheCurl().multi_add_handle(_multi, exchange.Handle());
        // Splicing hands over the nodes themselves, so the pointers that libcurl holds remain
        // valid.
        _running.splice(_running.end(), _arrivals);
    }

    template <class Predicate>
    void Drop(Predicate doomed) {
        // Each handle leaves the multi handle before its exchange is destroyed. If libcurl refuses
        // to let go, the exchange stays in the list.
        _running.remove_if([&](const Exchange& exchange) {
            return doomed(exchange) && TheCurl().multi_remove_handle(_multi, exchange.Handle()) == CURLM_OK;
        });
    }

    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::list<Exchange> _arrivals;
    std::list<Exchange> _running;
    std::jthread _thread;
};

}  // namespace

WebResponse BlockingFetch::Run(const std::stop_token& stop) const {
    std::shared_ptr<Transfer> transfer;
    WebRequest sent = request;
    // The callback refers to the variable `transfer`, which is filled two statements later, well
    // before any bytes arrive.
    if (onData)
        sent.onData = [&](std::string_view bytes) { onData(transfer->response, bytes); };
    transfer = std::make_shared<Transfer>(std::move(sent));

    Exchange exchange(transfer, trust.certificateFile);
    const std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(TheCurl().multi_init(), TheCurl().multi_cleanup);
    // Runs on the thread that requests the stop, and ends the poll below early. It is destroyed
    // before `multi`, so it cannot wake a handle that is gone.
    const std::stop_callback wake(stop, [&] { TheCurl().multi_wakeup(multi.get()); });
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    TheCurl().multi_add_handle(multi.get(), exchange.Handle());
    for (int count = 0; !transfer->IsFinished();) {
        TheCurl().multi_perform(multi.get(), &count);
        // The status is 0 until the first header line. From then on the deadline no longer counts,
        // however long the body takes.
        const bool unanswered = answerTimeout.count() > 0 && transfer->response.status == 0;
        // A finished transfer is looked for first, so an answer that is complete is kept even if a
        // stop or the deadline comes at the same moment.
        if (const CURLMsg* done = TheCurl().multi_info_read(multi.get(), &count))
            exchange.Finish(done->data.result);
        else if (stop.stop_requested())
            exchange.Finish(CURLE_ABORTED_BY_CALLBACK);
        else if (unanswered && std::chrono::steady_clock::now() > deadline)
            exchange.Finish(CURLE_OPERATION_TIMEDOUT);
        else
            TheCurl().multi_poll(multi.get(), nullptr, 0, unanswered ? 20 : 1000, nullptr);
    }
    // Has to happen before `multi` is cleaned up, which comes before the exchange's own end.
    TheCurl().multi_remove_handle(multi.get(), exchange.Handle());
    return std::move(transfer->response);
}

void SendOverHttp(std::shared_ptr<Transfer> transfer) {
    The<NetworkThread>().Add(std::move(transfer));
}

}  // namespace engine
