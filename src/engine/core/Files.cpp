#include "engine/core/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

ReadableFile::ReadableFile(std::string path) : _path(std::move(path)) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; for a regular file the flag changes nothing.
    _descriptor = open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (_descriptor < 0)
        throw Error("Cannot read {}: {}", _path, std::strerror(errno));
    struct stat status {};
    if (fstat(_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(_descriptor);
        throw Error("Cannot read {}: it is no regular file", _path);
    }
    _size = static_cast<std::uintmax_t>(status.st_size);
}

ReadableFile::~ReadableFile() {
    close(_descriptor);
}

std::size_t ReadableFile::Read(char* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = read(_descriptor, into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error("Cannot read {}: {}", _path, std::strerror(errno));
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    _read += done;
    return done;
}

std::string ReadableFile::ReadRest() {
    std::string content(_size - std::min(_read, _size), '\0');
    content.resize(Read(content.data(), content.size()));
    return content;
}

std::string ReadFile(const std::string& path, std::size_t longest) {
    ReadableFile file(path);
    if (file.Size() > longest)
        throw Error("Cannot read {}: it is longer than {} bytes", path, longest);
    return file.ReadRest();
}

std::optional<std::string> TryReadFile(const std::string& path, std::size_t longest) {
    try {
        return ReadFile(path, longest);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void ReplaceFile(const std::string& path, std::string_view content) {
    std::error_code ignored;  // a folder that cannot be made shows when the file is opened
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

    const std::string beside = path + ".writing";
    const File file(std::fopen(beside.c_str(), "wbe"), std::fclose);
    const bool written = file && (content.empty() || std::fwrite(content.data(), content.size(), 1, file.get()) == 1) &&
                         std::fflush(file.get()) == 0 && fdatasync(fileno(file.get())) == 0;
    if (!written || std::rename(beside.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(beside.c_str());
        throw Error("Cannot write {}: {}", path, reason);
    }
    SyncFolder(std::filesystem::path(path).parent_path());  // the new content is in place whether or not this works
}

bool SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    if (descriptor >= 0)
        close(descriptor);
    return synced;
}

void MakePrivateFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(path, error);
    if (!error)
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        throw Error("Cannot make the folder {}: {}", path, error.message());
}

std::string ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

bool StaysInsideFolder(std::string_view relativePath) {
    const std::string path = ReplaceAll(relativePath, "\\", "/");
    return !path.empty() && path.front() != '/' && path.find('\0') == std::string::npos &&
           std::ranges::count(Split(path, "/"), "..") == 0;
}

}  // namespace engine
