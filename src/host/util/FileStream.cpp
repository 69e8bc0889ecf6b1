/*
 * Wraps a POSIX file descriptor as a stream with a position. The constructor turns mode and access
 * into flags, opens the file and accepts nothing but a regular one; after that, the kernel keeps
 * the position, which reads and writes move along. Failed system calls become exceptions through
 * `Checked`.
 */
#include "host/util/FileStream.h"

#include <algorithm>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace host {
namespace {

using engine::Error;

int FlagsOf(FileStream::Mode mode) {
    switch (mode) {
        case FileStream::Mode::CreateNew: return O_CREAT | O_EXCL;
        case FileStream::Mode::Create: return O_CREAT | O_TRUNC;
        case FileStream::Mode::Open: return 0;
        case FileStream::Mode::OpenOrCreate:
        // The same flags as `OpenOrCreate`; the constructor tells the two apart by moving to the
        // end.
        case FileStream::Mode::Append: return O_CREAT;
        case FileStream::Mode::Truncate: return O_TRUNC;
    }
    // Reached by a number that was cast to the enumeration without being one of its values.
    throw Error("A file's mode is 1 to 6");
}

int FlagsOf(FileStream::Access access) {
    switch (access) {
        case FileStream::Access::Read: return O_RDONLY;
        case FileStream::Access::Write: return O_WRONLY;
        case FileStream::Access::ReadWrite: return O_RDWR;
    }
    throw Error("A file's access is 1 to 3");
}

}  // namespace

template <class T>
T FileStream::Checked(T result) const {
    // Must wrap the system call directly, because a later call could overwrite `errno`.
    if (result < 0)
        throw Error("{}: {}", _path, std::generic_category().message(errno));
    return result;
}

FileStream::FileStream(std::string path, Mode mode, Access access) : _path(std::move(path)) {
    // POSIX leaves open what emptying a file does when it is opened for reading only.
    if (access == Access::Read && (FlagsOf(mode) & O_TRUNC) != 0)
        throw Error("{} cannot be emptied without write access", _path);
    // Never writes through a link, at the file or among its folders, which someone may have planted where the game
    // keeps its files, and refuses a pipe or a device in the file's place without waiting on it: it would block, or
    // never end.
    const int flags = FlagsOf(mode) | FlagsOf(access) | O_NOCTTY | O_NONBLOCK;
    _descriptor = Checked(access == Access::Read
                              ? open(_path.c_str(), flags | O_CLOEXEC)
                              : engine::OpenWithoutLinks(_path, flags, engine::The<engine::Environment>().dataFolder));
    struct stat status {};
    if (fstat(_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        // A constructor that throws gets no destructor call, so the descriptor has to be closed by
        // hand.
        close(_descriptor);
        throw Error("{} is no regular file", _path);
    }
    // Happens once: a later `SetPosition` can still lead writes to an earlier place.
    if (mode == Mode::Append)
        lseek(_descriptor, 0, SEEK_END);
}

std::string FileStream::Read(std::int64_t count) {
    // With a length of 10 and a position of 8, a request for 5 bytes makes room for 2. A negative
    // count, or a position past the end, gives an empty string.
    std::string bytes(std::max<std::int64_t>(std::min(count, Length() - Position()), 0), '\0');
    bytes.resize(Checked(read(_descriptor, bytes.data(), bytes.size())));
    return bytes;
}

void FileStream::Write(std::string_view bytes) {
    // The system may take fewer bytes than offered, so the rest is offered again.
    while (!bytes.empty())
        bytes.remove_prefix(Checked(write(_descriptor, bytes.data(), bytes.size())));
}

std::int64_t FileStream::Length() const {
    struct stat status {};
    Checked(fstat(_descriptor, &status));
    return status.st_size;
}

std::int64_t FileStream::Position() const {
    return Checked(lseek(_descriptor, 0, SEEK_CUR));
}

void FileStream::SetPosition(std::int64_t position) {
    // A position past the end is accepted; writing there leaves a gap that reads as zeros.
    Checked(lseek(_descriptor, position, SEEK_SET));
}

void FileStream::Close() {
    // The -1 makes a second `Close` do nothing, and `Length` or `Position` throw afterwards.
    if (_descriptor >= 0)
        close(std::exchange(_descriptor, -1));
}

}  // namespace host
