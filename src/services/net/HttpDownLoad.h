#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/BlockingFetch.h"

namespace services {

/// Downloads one URL into one file on a thread of its own, going on where an earlier download of that file stopped.
/// One object serves one download. Set the callbacks first: both are called on that thread.
class HttpDownLoad {
public:
    ~HttpDownLoad() { Destroy(); }

    void SetDownloadProgressCallBack(std::function<void(int bytes)> callback) {
        m_progressCallBack = std::move(callback);
    }
    void SetDownloadExceptionCallBack(std::function<void()> callback) { m_downloadErrorCallBack = std::move(callback); }

    /// A total of 0 is asked of the server. The time-outs are milliseconds, and none when 0 or less.
    void DownLoad(std::string url, std::string savePath, std::int64_t total, int timeOut, int readWriteTimeOut);
    /// Stops the download, keeping what the file holds, and forgets the callbacks.
    void Clear();
    void Destroy() { Clear(); }

    /// Throws when the server does not tell.
    std::int64_t GetLength(const std::string& url, const std::stop_token& stop = {}) const;
    void OnDownLoadProgress(std::int64_t bytes);
    /// An empty failure stands for success, and is ignored.
    void OnDownloadError(const std::string& failure);

    /// Milliseconds of the read/write time-out when it is 0 or less. Slower than `engine::WebRequest::slowestSpeed`
    /// for that long, the download has stalled and fails.
    static constexpr int DefaultStall = 30'000;

    std::atomic<float> progress = 0;
    std::atomic<bool> isDone = false;
    /// False only while the download runs.
    std::atomic<bool> isStop = true;

private:
    void Download(const std::stop_token& stop);
    /// True when the file is whole afterwards.
    bool FetchRest(const std::stop_token& stop);
    engine::BlockingFetch NewFetch(const std::string& url) const;

    std::string m_url;
    std::string m_strSavePath;
    /// No link is followed below it: the data folder.
    std::string _inside;
    std::int64_t totalLeng = 0;
    int timeOut = 0;
    int readWriteTimeOut = 0;
    engine::WebTrust _trust;
    std::atomic<int> m_nDownLoadBytes = 0;
    std::function<void(int)> m_progressCallBack;
    std::function<void()> m_downloadErrorCallBack;
    bool _used = false;
    std::jthread thread;
};

}  // namespace services
