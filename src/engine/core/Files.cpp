/*
 * Reads whole regular files and writes, moves and removes files without following links below a
 * given folder. The writers split a path into its folder, which `OpenFolder` walks to and holds
 * open, and its last name, checked by `NameOf`; they then act on that name relative to the open
 * descriptor, so that swapping a folder on the way no longer redirects them. Reading goes through
 * `ReadableFile`, bounded by the size found at opening. Failed system calls on the writing side
 * mostly end in `FailToWrite`, which reads `errno` and so must come before anything that could
 * change it.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor() {
        if (_descriptor >= 0)
            close(_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    // Swapping leaves the old descriptor to `other`, which closes it on its own end. In
    // `OpenFolder` this closes each parent folder once the next one is reached.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }

    int Get() const { return _descriptor; }
    int Release() { return std::exchange(_descriptor, -1); }

private:
    int _descriptor;
};

// The default argument is evaluated at each call, so it picks up the `errno` of that moment.
[[noreturn]] void FailToWrite(const std::string& path, int error = errno) {
    throw Error("Cannot write {}: {}", path, std::strerror(error));
}

/// The last part of a path, which must name a file.
std::string NameOf(const std::string& path) {
    // A path such as "saves/" has an empty last part and is refused.
    const std::string name = fs::path(path).filename();
    if (name.empty() || name == "." || name == "..")
        throw Error("Cannot write {}: it names no file", path);
    return name;
}

/// The way from `folder` down to `path`, "." for the folder itself, as their names tell; nothing when `path` lies
/// elsewhere.
std::optional<fs::path> WayDown(const fs::path& folder, const fs::path& path) {
    // Compares whole names without asking the disk: from "/data", "/data/a/b" gives "a/b", while
    // "/database/a" gives "../database/a" and so nothing.
    fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative;
}

/// `folder`, reached from `inside` one folder at a time without following a link, and made where it is missing unless
/// `make` is false.
Descriptor OpenFolder(const fs::path& folder, const std::string& inside, const std::string& path, bool make = true) {
    // Unless `inside` contains the folder, the folder itself is the start and no steps remain
    // below it.
    fs::path start = folder.empty() ? fs::path(".") : folder;
    fs::path below;
    if (fs::path root = fs::path(inside).lexically_normal(); !inside.empty()) {
        if (!root.has_filename() && root.has_parent_path())
            root = root.parent_path();  // the trailing "/"
        // With `inside` "/data" and `folder` "/data/a/b", the start is "/data" and the steps are
        // "a" and "b".
        if (std::optional<fs::path> way = WayDown(root, folder))
            std::tie(start, below) = std::pair(root, *std::move(way));
    }
    std::error_code ignored;  // a folder that cannot be made shows when it is opened
    if (make)
        fs::create_directories(start, ignored);
    // Opened without O_NOFOLLOW: the starting folder may itself be a link, the steps below it may
    // not.
    Descriptor current(open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        FailToWrite(path);
    fs::path reached = start;
    for (const fs::path& step : below) {
        if (step.empty() || step == ".")
            continue;
        reached /= step;
        // EEXIST is no failure here, as the folder is usually there already; if a file or link has
        // the name instead, the open below finds out.
        if (step == ".." || (make && mkdirat(current.Get(), step.c_str(), 0777) != 0 && errno != EEXIST))
            FailToWrite(path);
        Descriptor next(openat(current.Get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0 && (errno == ELOOP || errno == ENOTDIR))
            throw Error("Cannot write {}: {} is not a folder but a link or a file", path, reached.string());
        if (next.Get() < 0)
            FailToWrite(path);
        current = std::move(next);
    }
    return current;
}

Descriptor OpenFolderOf(const std::string& path, const std::string& inside, bool make = true) {
    return OpenFolder(fs::path(path).parent_path(), inside, path, make);
}

/// The names in a folder, but for "." and "..".
std::vector<std::string> NamesIn(const Descriptor& folder, const std::string& path) {
    // `closedir` also closes the descriptor it was given, so it gets a duplicate and `folder`
    // stays usable.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(dup(folder.Get())), closedir);
    if (!listing)
        FailToWrite(path);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing.get()))
        if (std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    return names;
}

/// Removes what has the name in the folder, and all that it holds when it is a folder. A link is removed, never
/// followed, and a folder that turns into a link meanwhile fails it.
void RemoveIn(const Descriptor& folder, const std::string& name, const std::string& path) {
    struct stat status {};
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // A name that is already gone counts as removed, here and at the final `unlinkat`.
        if (errno == ENOENT)
            return;
        FailToWrite(path);
    }
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder) {
        const Descriptor inner(openat(folder.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.Get() < 0)
            FailToWrite(path);
        // The contents go first, because AT_REMOVEDIR takes only an empty folder. The names were
        // all collected beforehand, so removing does not disturb the listing.
        for (const std::string& held : NamesIn(inner, path))
            RemoveIn(inner, held, path + "/" + held);
    }
    if (unlinkat(folder.Get(), name.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        FailToWrite(path);
}

WrittenFile AsStream(Descriptor file, const char* mode, const std::string& path) {
    if (file.Get() < 0)
        FailToWrite(path);
    WrittenFile stream(fdopen(file.Get(), mode), std::fclose);
    if (!stream)
        FailToWrite(path);
    // From here the stream closes the descriptor; without the release it would be closed twice.
    // Had `fdopen` failed, `file` would still own it.
    file.Release();
    std::setbuf(stream.get(), nullptr);  // what is written goes straight to the file, as the writers expect
    return stream;
}

WrittenFile CreateIn(const Descriptor& folder, const std::string& name, const std::string& path) {
    // A file or a link gives way; anything else, a device say, is never removed.
    struct stat status {};
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
            throw Error("Cannot write {}: it is neither a file nor a link", path);
        // Unlinking instead of truncating leaves the content intact under any other name the file
        // has, and leaves a link's target alone.
        if (unlinkat(folder.Get(), name.c_str(), 0) != 0 && errno != ENOENT)
            FailToWrite(path);
    }
    // Should another file stand there by now, this fails rather than write into it.
    return AsStream(
        Descriptor(openat(folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)),
        "wb", path);
}

}  // namespace

WrittenFile CreateFileAnew(const std::string& path, const std::string& inside) {
    // The name is checked before the folder is opened, so a path that names no file makes no
    // folders.
    const std::string name = NameOf(path);
    return CreateIn(OpenFolderOf(path, inside), name, path);
}

WrittenFile OpenFileToExtend(const std::string& path, const std::string& inside) {
    const std::string name = NameOf(path);
    const Descriptor folder = OpenFolderOf(path, inside);
    // O_NONBLOCK keeps a pipe without a reader from blocking the open; one that does open is
    // turned down by the check below.
    Descriptor file(
        openat(folder.Get(), name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat status {};
    // A link count other than 1 means the file has another name, under which the appended text
    // would show up too.
    if (file.Get() >= 0 && fstat(file.Get(), &status) == 0 && (!S_ISREG(status.st_mode) || status.st_nlink != 1))
        throw Error("Cannot write {}: it is not a plain file of its own", path);
    return AsStream(std::move(file), "ab", path);
}

void RenameInFolder(const std::string& from, const std::string& to, const std::string& inside) {
    // The folders are compared as written, so "a/x" and "./a/y" count as different.
    if (fs::path(from).parent_path() != fs::path(to).parent_path())
        throw Error("Cannot rename {} to {}: they are in different folders", from, to);
    const std::string fromName = NameOf(from);
    const std::string toName = NameOf(to);
    const Descriptor folder = OpenFolderOf(to, inside);
    if (renameat(folder.Get(), fromName.c_str(), folder.Get(), toName.c_str()) != 0)
        FailToWrite(to);
}

bool MoveFile(const std::string& from, const std::string& to, const std::string& inside) {
    const std::string fromName = NameOf(from);
    const std::string toName = NameOf(to);
    const Descriptor source = OpenFolderOf(from, inside, false);
    const Descriptor target = OpenFolderOf(to, inside, false);
    if (renameat(source.Get(), fromName.c_str(), target.Get(), toName.c_str()) == 0)
        return true;
    // EXDEV is the one failure a caller can handle, by copying instead, so it is answered rather
    // than thrown.
    if (errno == EXDEV)
        return false;
    FailToWrite(to);
}

bool RemoveFile(const std::string& path, const std::string& inside) {
    std::error_code ignored;
    // Looks at the link itself, so a dangling link still counts as present. Returning early also
    // spares a missing folder from raising an exception in `OpenFolderOf`.
    if (fs::symlink_status(path, ignored).type() == fs::file_type::not_found)
        return false;
    const std::string name = NameOf(path);
    if (unlinkat(OpenFolderOf(path, inside, false).Get(), name.c_str(), 0) == 0)
        return true;
    // ENOENT means that the file vanished after the check above, which is the same as never having
    // been there.
    if (errno != ENOENT)
        FailToWrite(path);
    return false;
}

void RemoveTree(const std::string& path, const std::string& inside) {
    // The path itself may be missing, but the folder that holds it must exist.
    RemoveIn(OpenFolderOf(path, inside, false), NameOf(path), path);
}

int OpenWithoutLinks(const std::string& path, int flags, const std::string& inside) {
    const std::string name = NameOf(path);
    // The mode matters only when `flags` has the file created.
    return openat(OpenFolderOf(path, inside, false).Get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

std::string GuardingFolder(const std::string& folder, const std::string& dataFolder) {
    // With data folder "/data", "/data/saves" gives "/data" and "/other" gives "/other".
    return !dataFolder.empty() && WayDown(dataFolder, folder) ? dataFolder : folder;
}

void MakeFolders(const std::string& path, const std::string& inside) {
    OpenFolder(path, inside, path);
}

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
        // A destructor does not run for an object whose constructor throws, so the descriptor is
        // closed by hand.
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
    // One `read` may deliver less than asked or be interrupted by a signal, so it is repeated
    // until the count is reached or 0 bytes mark the end.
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
    // With 30 of 100 bytes read, 70 remain. `Read` may have gone past `_size` in a file that grew,
    // and `min` then keeps the subtraction from wrapping around.
    std::string content(_size - std::min(_read, _size), '\0');
    // Trims the string when the file has become shorter since it was opened.
    content.resize(Read(content.data(), content.size()));
    return content;
}

void ReadableFile::ReadPieces(const std::function<bool(std::string_view)>& take) {
    std::string piece(std::size_t{64} << 10, '\0');
    while (_read < _size) {
        // A file of 150 KiB comes in pieces of 64, 64 and 22. Each piece reuses the same buffer,
        // so `take` must copy what it wants to keep.
        const std::size_t got = Read(piece.data(), std::min<std::uintmax_t>(_size - _read, piece.size()));
        if (got == 0 || !take({piece.data(), got}))
            return;
    }
}

std::string ReadFile(const std::string& path, std::size_t longest) {
    ReadableFile file(path);
    // Checked before any memory is set aside for the content.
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

void ReplaceFile(const std::string& path, std::string_view content, const std::string& inside) {
    const std::string name = NameOf(path);
    const std::string beside = name + ".writing";
    const Descriptor folder = OpenFolderOf(path, inside);
    const WrittenFile file = CreateIn(folder, beside, path);
    // Writing one item of the full size returns 1 only when all of it was written; empty content
    // would return 0 and is skipped. The data is flushed to disk before the rename, or a power cut
    // could leave the new name on incomplete content.
    const bool written = (content.empty() || std::fwrite(content.data(), content.size(), 1, file.get()) == 1) &&
                         std::fflush(file.get()) == 0 && fdatasync(fileno(file.get())) == 0;
    if (!written || renameat(folder.Get(), beside.c_str(), folder.Get(), name.c_str()) != 0) {
        // Saved first, since `unlinkat` may overwrite it.
        const int error = errno;
        unlinkat(folder.Get(), beside.c_str(), 0);
        FailToWrite(path, error);
    }
    fsync(folder.Get());  // the new content is in place whether or not this works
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
    // Sets the permissions of a folder that already existed as well.
    if (!error)
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        throw Error("Cannot make the folder {}: {}", path, error.message());
}

std::string ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

bool StaysInsideFolder(std::string_view relativePath) {
    // Backslashes count as separators, so "a\..\b" is refused like "a/../b", and "\a" like "/a".
    // Only a whole part ".." is refused; "a..b" passes.
    const std::string path = ReplaceAll(relativePath, "\\", "/");
    // System calls end a path at a zero character, so what they open would differ from the name
    // checked here.
    return !path.empty() && path.front() != '/' && path.find('\0') == std::string::npos &&
           std::ranges::count(Split(path, "/"), "..") == 0;
}

}  // namespace engine
