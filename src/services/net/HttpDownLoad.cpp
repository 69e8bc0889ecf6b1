/*
 * Downloads a URL into a file on a separate thread, resuming after the bytes that the file already
 * holds. `DownLoad` stores the settings and starts the thread; `Download` turns the outcome of
 * `FetchRest` into flags or the error callback. `FetchRest` compares the file's size with the
 * total, requests the rest and appends what arrives. `isStop` connects the two sides: `Clear` sets
 * it, the data handler checks it, and the thread sets it when it ends.
 */
#include "services/net/HttpDownLoad.h"

#include <filesystem>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Math.h"
#include "engine/core/Strings.h"

namespace services {
namespace {

using namespace engine;

// The HTTP status of an answer that holds just the requested range. With any other status the body
// is taken to begin at byte 0.
constexpr int PartialContent = 206;

/// The download whose thread this is.
thread_local const HttpDownLoad* running = nullptr;

/// -1 when the server does not tell.
std::int64_t ContentLength(const WebResponse& response) {
    return ParseNumber<std::int64_t>(response.Header("Content-Length")).value_or(-1);
}

}  // namespace

void HttpDownLoad::DownLoad(std::string url, std::string savePath, std::int64_t total, int newTimeOut,
                            int newReadWriteTimeOut) {
    // `Clear` does not reset this, so a cleared object cannot be started again.
    if (std::exchange(_used, true))
        throw Error("An HttpDownLoad serves one download");
    m_url = std::move(url);
    m_strSavePath = std::move(savePath);
    totalLeng = total;
    timeOut = newTimeOut;
    readWriteTimeOut = newReadWriteTimeOut;
    // Copied before the thread starts, so that it reads these members and not the engine's shared
    // objects.
    _trust = The<WebTrust>();
    _inside = The<Environment>().dataFolder;
    // Must come before the thread, which drops its result when it finds this true.
    isStop = false;
    thread = std::jthread(std::bind_front(&HttpDownLoad::Download, this));
}

void HttpDownLoad::Clear() {
    isStop = true;
    if (running == this)  // from a callback, which can neither wait for its own thread nor be dropped while it runs
        return;
    // Assigning an empty `jthread` requests a stop and joins. Only then may the callbacks and
    // strings below be cleared, since the thread uses them until it ends.
    thread = {};
    isDone = false;
    m_progressCallBack = nullptr;
    m_downloadErrorCallBack = nullptr;
    m_url.clear();
    m_strSavePath.clear();
}

BlockingFetch HttpDownLoad::NewFetch(const std::string& url) const {
    BlockingFetch fetch{WebRequest(url), _trust, std::chrono::milliseconds(timeOut)};
    // Whole seconds, rounded up: 1500 ms gives 2, and 0 falls back to the default of 30.
    fetch.request.stallTimeout = CeilToInt((readWriteTimeOut > 0 ? readWriteTimeOut : DefaultStall) / 1000.0);
    return fetch;
}

std::int64_t HttpDownLoad::GetLength(const std::string& url, const std::stop_token& stop) const {
    BlockingFetch fetch = NewFetch(url);
    fetch.request.method = "HEAD";
    const WebResponse response = fetch.Run(stop);
    const std::int64_t length = ContentLength(response);
    if (!response.Succeeded() || length < 0)
        throw Error(response.Succeeded() ? "the length is unknown" : response.error);
    return length;
}

void HttpDownLoad::Download(const std::stop_token& stop) {
    running = this;
    try {
        // A stop that arrives after the last byte still counts as a stop, and `isDone` stays
        // false.
        if (FetchRest(stop) && !isStop) {
            progress = 1;
            isDone = true;
        }
    } catch (const std::exception& error) {
        // After a stop the exception is the expected way out of the fetch, so no error is
        // reported.
        if (!isStop)
            Guarded(nullptr, [&] { OnDownloadError(error.what()); });
    }
    // Comes after `isDone`, so a poller that sees the run end finds its result already set.
    isStop = true;
}

bool HttpDownLoad::FetchRest(const std::stop_token& stop) {
    const std::string path = std::filesystem::absolute(m_strSavePath);
    const WrittenFile file = OpenFileToExtend(path, _inside);
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0)
        throw Error("cannot open {}", m_strSavePath);
    // The size of the file is also the position at which the request resumes.
    std::int64_t offset = status.st_size;
    const auto startAgain = [&] {
        // The assignment inside the call resets `offset` together with the file, so the two stay
        // equal.
        if (ftruncate(fileno(file.get()), offset = 0) != 0)
            throw Error("cannot write {}", m_strSavePath);
    };

    const std::int64_t total = totalLeng != 0 ? totalLeng : GetLength(m_url, stop);
    if (total < 0)
        throw Error("the length is unknown");
    // For a total of 1000, a file of 1200 bytes is emptied and fetched from 0, one of 1000 is
    // finished without a request for data, and one of 400 resumes at byte 400.
    if (offset > total)
        startAgain();
    if (offset == total)
        return true;
    // What has come stays until the file is whole, so the rest must fit beside what else the disk holds.
    struct statvfs disk {};
    if (fstatvfs(fileno(file.get()), &disk) == 0 &&
        static_cast<double>(total - offset) > static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize))
        throw Error("{} bytes do not fit the {} that the disk can spare", total - offset,
                    static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize);

    // Subtracts instead of adding, so a huge `count` cannot overflow. With 400 of 1000 bytes
    // present, 600 more pass and 601 throw; an unknown length of -1 passes, and the pieces are
    // then checked one by one.
    const auto requireRoom = [total](std::int64_t from, std::int64_t count) {
        if (count > total - from)
            throw Error("the answer is longer than {} bytes", total);
    };
    BlockingFetch fetch = NewFetch(m_url);
    fetch.request.rangeStart = offset;
    fetch.onData = [&, first = true](const WebResponse& head, std::string_view bytes) mutable {
        if (isStop)
            throw Error("stopped");
        // The head is judged once, at the first piece. A partial answer to a request from 400 must
        // say `bytes 400-`, or its bytes would land at the wrong place.
        if (std::exchange(first, false)) {
            const bool continues = head.status == PartialContent;
            if (continues && !head.Header("Content-Range").starts_with(fmt::format("bytes {}-", offset)))
                throw Error("the answer does not continue the file");
            // Before the file is touched, or a later download would take another content's bytes for its own.
            requireRoom(continues ? offset : 0, ContentLength(head));
            if (!continues)
                startAgain();
        }
        requireRoom(offset, std::ssize(bytes));
        if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1)
            throw Error("cannot write {}", m_strSavePath);
        offset += std::ssize(bytes);
        progress = static_cast<float>(static_cast<double>(offset) / static_cast<double>(total));
        if (!bytes.empty())
            OnDownLoadProgress(offset);
    };
    if (const WebResponse response = fetch.Run(stop); !response.Succeeded())
        throw Error(response.error);
    return offset == total;
}

void HttpDownLoad::OnDownLoadProgress(std::int64_t bytes) {
    m_nDownLoadBytes = ToInt(static_cast<double>(bytes));
    if (m_progressCallBack)
        m_progressCallBack(m_nDownLoadBytes);
}

void HttpDownLoad::OnDownloadError(const std::string& failure) {
    if (failure.empty())
        return;
    LogInfo("下载失败{}", failure);
    if (m_downloadErrorCallBack)
        m_downloadErrorCallBack();
}

}  // namespace services
