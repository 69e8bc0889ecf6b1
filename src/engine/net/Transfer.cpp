/*
 * Stores the answer to one request in the request's callback, its file or the response body, and
 * records how it ended. `Receive` is called for each piece and `Finish` once at the end. The mutex
 * keeps storing apart from `Cancel` and from the closing of the file.
 */
#include "engine/net/Transfer.h"

#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int PartialContent = 206;

}  // namespace

bool Transfer::Receive(std::string_view bytes) {
    const std::scoped_lock lock(_mutex);
    if (_cancelled)
        return false;
    try {
        // Errors from the file or the callback stop here, since an exception must not pass through
        // libcurl's C code.
        Store(bytes);
    } catch (const std::exception& error) {
        Fail(WebResponse::Result::DataError, error.what());
        return false;
    }
    received += std::ssize(bytes);
    return true;
}

void Transfer::Store(std::string_view bytes) {
    // Only a 2xx answer reaches the callback or the file. The page of a 404 goes into the body.
    const bool isContent = response.status / 100 == 2;
    if (isContent && request.onData)
        request.onData(bytes);
    else if (isContent && !request.downloadPath.empty())
        WriteToFile(bytes);
    else if (response.body.size() + bytes.size() <= request.longestAnswer)
        response.body += bytes;
    else
        throw Error("The answer is longer than {} bytes", request.longestAnswer);
}

void Transfer::WriteToFile(std::string_view bytes) {
    const std::string& path = request.downloadPath;
    if (!_file) {
        // A server may ignore the range and answer 200 with everything, in which case the file is
        // begun anew.
        const bool resumes = response.status == PartialContent && request.rangeStart > 0;
        if (resumes && !response.Header("Content-Range").starts_with(fmt::format("bytes {}-", request.rangeStart)))
            throw Error("The answer does not continue {}", path);
        if (resumes) {
            WrittenFile kept = OpenFileToExtend(path, request.downloadInside);
            struct stat status {};
            // With a start of 100, a file of 150 bytes is cut back to 100, while one of 80 is
            // refused because it would leave a gap.
            if (fstat(fileno(kept.get()), &status) != 0 || status.st_size < request.rangeStart ||
                ftruncate(fileno(kept.get()), request.rangeStart) != 0)
                throw Error("The answer does not continue {}", path);
            _file = std::move(kept);
        } else {
            _file = CreateFileAnew(path, request.downloadInside);
        }
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, _file.get()) != 1)
        throw Error("Cannot write {}: {}", path, std::generic_category().message(errno));
}

void Transfer::Fail(WebResponse::Result result, std::string error) {
    if (!response.Succeeded())
        return;
    if (result == WebResponse::Result::DataError)
        std::string().swap(response.body);
    response.result = result;
    response.error = std::move(error);
}

void Transfer::Finish() {
    if (response.status >= 400)
        Fail(WebResponse::Result::HttpError, fmt::format("HTTP {}", response.status));
    // Stands before the lock, because `Receive` takes the same mutex, which is not recursive.
    if (response.Succeeded() && received == 0 && request.method != "HEAD")
        Receive("");  // an empty answer still makes its file
    const std::scoped_lock lock(_mutex);
    // The file is closed before the flag tells the waiting side that it may go on.
    _file.reset();
    _finished = true;
}

void Transfer::Cancel() {
    // The flag is set first, so that a later `Receive` turns away; the lock then waits for one
    // already storing.
    _cancelled = true;
    const std::scoped_lock lock(_mutex);
    _file.reset();
}

}  // namespace engine
