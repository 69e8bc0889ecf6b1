/*
 * Runs web requests and file downloads as queued routines. Adding either kind draws a serial,
 * starts its Run routine as a job and returns the serial, which Cancel takes later. Run first
 * waits at the service's turnstile, so no more than the agent count work at once, and reports
 * through the callback while it still holds its turn. A web request borrows an agent and waits for
 * one outcome, which the agent's handlers or a timer settle. A download fetches into a partial
 * file, flushes it and then renames it to its target.
 */
#include "framework/services/Transfers.h"

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Promise.h"
#include "engine/core/Threads.h"
#include "engine/net/Web.h"
#include "engine/scene/TypeBuilder.h"
#include "framework/services/Core.h"

namespace framework {

using namespace engine;

namespace {

using Outcome = std::pair<bool, std::string>;

/// By the machine's clock, because a server does not hurry when frames are stepped without waiting.
Routine FailAfter(double seconds, Promise<Outcome> outcome) {
    // The steady clock does not jump when the system time is changed. It is polled once a frame,
    // so the timeout can come up to a frame late.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds))
        co_await NextFrame();
    outcome.Resolve(Outcome(false, "Timeout"));
}

}  // namespace

void WebRequests::Describe(TypeBuilder<WebRequests>& type) {
    type.Base<Service>()
        .Field("helper", &WebRequests::_helperType)
        .Field("agentCount", &WebRequests::_agentCount)
        .Field("timeout", &WebRequests::timeout);
}

int WebRequests::Add(const std::string& url, std::optional<std::string> body, TransferCallback callback) {
    TraceLoading("网络加载加入任务", url);
    const int serial = ++_serial;
    _jobs.Start(*this, serial, url, Run(url, std::move(body), std::move(callback)));
    return serial;
}

Ref<WebAgentHelper> WebRequests::TakeAgent() {
    // Idle agents are reused from the back, the latest returned first. A new one is made only when
    // none is idle, so there are no more agents than requests that have run at once.
    if (_idleAgents.empty())
        return AddHelper<WebAgentHelper>(Owner(), "Agent", _helperType);
    const Ref<WebAgentHelper> agent = _idleAgents.back();
    _idleAgents.pop_back();
    return agent;
}

Routine WebRequests::Run(std::string url, std::optional<std::string> body, TransferCallback callback) {
    // The turn comes before the agent and the timer, so the time spent waiting in the queue does
    // not count towards the timeout.
    const Turnstile::Turn turn = co_await _turnstile.Enter(_agentCount);
    const Ref<WebAgentHelper> agent = TakeAgent();
    const Promise<Outcome> outcome;
    // A timeout of zero or less starts no timer, and the request then waits for as long as its
    // agent takes.
    const RoutineHandle watch = timeout > 0 ? StartRoutine(FailAfter(timeout, outcome)) : RoutineHandle();
    // Locals are destroyed in reverse order, so the agent is reset and idle again before the turn
    // is given up, and the next routine finds it instead of making another.
    const ScopeExit release([this, agent, watch] {
        watch.Stop();
        agent->Reset();
        _idleAgents.push_back(agent);
    });

    // The handlers are set before the request starts, so an agent that answers within the call is
    // heard too. They replace those of the agent's previous request.
    agent->onComplete = [outcome](const std::string& bytes) { outcome.Resolve(Outcome(true, bytes)); };
    agent->onError = [outcome](const std::string& error) { outcome.Resolve(Outcome(false, error)); };
    // Only a missing body chooses the request without post data. An empty string is still posted.
    if (body)
        agent->Request(url, *body, {});
    else
        agent->Request(url, {});
    const Outcome answer = co_await outcome;
    if (callback)
        callback(answer.first, answer.second);
}

void Downloads::Describe(TypeBuilder<Downloads>& type) {
    type.Base<Service>().Field("agentCount", &Downloads::_agentCount).Field("timeout", &Downloads::timeout);
}

int Downloads::Add(const std::string& url, std::string path, TransferCallback callback, Progress progress) {
    // Checked before a serial is drawn, so a refused download leaves no job behind.
    if (path.empty())
        throw Error("A download needs a path");
    const int serial = ++_serial;
    _jobs.Start(*this, serial, url, Run(url, std::move(path), std::move(callback), std::move(progress)));
    return serial;
}

Routine Downloads::Run(std::string url, std::string path, TransferCallback callback, Progress progress) {
    // For the path "a/b.zip" and serial 7 this gives "a/b.zip.7.download". Lying beside its
    // target, the partial file can be renamed without crossing file systems.
    const std::string partial = fmt::format("{}.{}.download", path, _serial);
    const Turnstile::Turn turn = co_await _turnstile.Enter(_agentCount);
    const std::string inside = The<Environment>().dataFolder;
    // Runs however the routine ends. After a successful rename nothing is left under the partial
    // name. The two strings are captured by reference and must stay declared above this line.
    const ScopeExit tidy([&partial, &inside] { RemoveFile(partial, inside); });
    std::string error;
    try {
        MakeFolders(std::filesystem::path(path).parent_path(), inside);  // so that the file's folder is no link
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (!error.empty()) {
        if (callback)
            callback(false, error);
        co_return;
    }

    WebRequest request(std::move(url));
    request.stallTimeout = timeout;
    request.downloadPath = partial;
    request.downloadInside = inside;
    request.longestAnswer = WebRequest::LongestForScripts;  // what stays in memory: an error's page, never the file
    request.onProgress = std::move(progress);
    const WebResponse response = co_await Fetch(std::move(request));
    if (response.Succeeded()) {
        // On the disk before it takes its place, and its place too, so that a power cut leaves it whole or not there.
        const Promise<> written = RunInBackground([partial] {
            const int file = open(partial.c_str(), O_RDONLY | O_CLOEXEC);
            if (file >= 0) {
                fdatasync(file);
                close(file);
            }
        });
        co_await written;
        try {
            RenameInFolder(partial, path, inside);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        if (error.empty()) {
            // The folder is flushed only after the rename, since the new name is an entry in the
            // folder and not part of the file's data.
            const Promise<> settled =
                RunInBackground([folder = std::filesystem::path(path).parent_path().string()] { SyncFolder(folder); });
            co_await settled;
        }
    }
    // A failed answer is reported before a failed rename. The path is passed only when both went
    // well.
    if (callback)
        callback(response.Succeeded() && error.empty(), !response.Succeeded() ? response.error
                                                        : !error.empty()      ? error
                                                                              : path);
}

}  // namespace framework
