#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/net/Web.h"

namespace engine {

/// One request on its way, shared by the routine that awaits it and the thread that carries it out.
class Transfer {
public:
    explicit Transfer(WebRequest sent) : request(std::move(sent)) {}

    /// Takes the next bytes of the answer, whose status must be known. False when no more are wanted.
    bool Receive(std::string_view bytes);
    /// Only the first failure counts.
    void Fail(WebResponse::Result result, std::string error);
    /// Hands `response` over to the main thread.
    void Finish();
    /// Once this returns, the request's file and callback are left alone.
    void Cancel();

    bool IsFinished() const { return _finished; }
    bool IsCancelled() const { return _cancelled; }

    const WebRequest request;
    WebResponse response;
    std::atomic<std::int64_t> received = 0;
    std::atomic<std::int64_t> total = -1;

private:
    void Store(std::string_view bytes);
    void WriteToFile(std::string_view bytes);

    std::mutex _mutex;
    /// Never through a link at the request's path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _file{nullptr, std::fclose};
    std::atomic<bool> _finished = false;
    std::atomic<bool> _cancelled = false;
};

/// Carries the transfer out on the network thread, which starts with the first.
void SendOverHttp(std::shared_ptr<Transfer> transfer);

}  // namespace engine
