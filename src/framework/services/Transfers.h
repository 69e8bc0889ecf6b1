#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/Jobs.h"
#include "framework/services/Service.h"
#include "framework/services/Turnstile.h"

namespace framework {

/// How a web request ends for its caller: with success, the answer; otherwise why there is none.
using TransferCallback = std::function<void(bool success, const std::string& text)>;

/// Carries out one web request at a time for `WebRequests`, and tells the outcome to one of its two handlers.
class WebAgentHelper : public engine::Component {
public:
    virtual void Request(const std::string& address, const engine::Value& userData) = 0;
    virtual void Request(const std::string& address, const std::string& postData, const engine::Value& userData) = 0;
    /// Lets go of the request.
    virtual void Reset() = 0;

    std::function<void(const std::string& bytes)> onComplete;
    std::function<void(const std::string& error)> onError;
};

/// Queues web requests for a few agents.
class WebRequests final : public Service {
public:
    static void Describe(engine::TypeBuilder<WebRequests>& type);

    /// Each answers a serial id for `Cancel`.
    int Get(const std::string& url, TransferCallback callback) { return Add(url, {}, std::move(callback)); }
    int Post(const std::string& url, std::string body, TransferCallback callback) {
        return Add(url, std::move(body), std::move(callback));
    }
    bool Cancel(int serial) { return _jobs.Cancel(serial); }

    /// In real seconds.
    float timeout = 30;

private:
    int Add(const std::string& url, std::optional<std::string> body, TransferCallback callback);
    engine::Routine Run(std::string url, std::optional<std::string> body, TransferCallback callback);
    engine::Ref<WebAgentHelper> TakeAgent();

    std::string _helperType;
    int _agentCount = 4;
    std::vector<engine::Ref<WebAgentHelper>> _idleAgents;
    Turnstile _turnstile;
    Jobs _jobs;
    int _serial = 0;
};

/// Queues downloads into files. A file is replaced only by a whole answer.
class Downloads final : public Service {
public:
    using Progress = std::function<void(std::int64_t received, std::int64_t total)>;

    static void Describe(engine::TypeBuilder<Downloads>& type);

    /// Answers a serial id for `Cancel`. With success the callback gets the path.
    int Add(const std::string& url, std::string path, TransferCallback callback, Progress progress = {});
    bool Cancel(int serial) { return _jobs.Cancel(serial); }

    /// For how many real seconds nothing may arrive.
    int timeout = 30;

private:
    engine::Routine Run(std::string url, std::string path, TransferCallback callback, Progress progress);

    int _agentCount = 3;
    Turnstile _turnstile;
    Jobs _jobs;
    int _serial = 0;
};

}  // namespace framework
