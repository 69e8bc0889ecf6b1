#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file reading and writing, from any thread. Failures are exceptions that name the file.
namespace engine {

bool FileExists(const std::string& path);

/// No bound on a file's length other than its own.
constexpr std::size_t AnyLength = std::numeric_limits<std::size_t>::max();

/// A regular file open for reading. Anything else that a path can name is refused, without waiting on it: a pipe would
/// block, and a device such as /dev/zero would never end. Whoever could put a file where the game looks could put
/// those there too.
class ReadableFile {
public:
    /// Throws when the file is missing, cannot be opened or is no regular file.
    explicit ReadableFile(std::string path);
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    /// When it was opened.
    std::uintmax_t Size() const { return _size; }
    /// Up to `count` bytes into `into`; fewer only at the end of the file. Throws on an error.
    std::size_t Read(char* into, std::size_t count);
    /// The rest, but never more than `Size` bytes in all, so that a file that grows while it is read still ends.
    std::string ReadRest();
    /// The rest in pieces of up to 64 KiB, as `ReadRest` bounds it, until `take` answers false.
    void ReadPieces(const std::function<bool(std::string_view)>& take);
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    int _descriptor = -1;
    std::uintmax_t _size = 0;
    std::uintmax_t _read = 0;
};

/// A regular file whole. Throws, naming the file, when it is missing, no regular file, or longer than `longest`.
std::string ReadFile(const std::string& path, std::size_t longest = AnyLength);
/// Nothing in the same cases.
std::optional<std::string> TryReadFile(const std::string& path, std::size_t longest = AnyLength);

/// A file open for writing; closing it may fail, so a writer that must know flushes it first.
using WrittenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// What the game writes is never written through a link that someone has planted where it keeps its data. Each of
// these finds the file's folder from `inside` one folder at a time, refusing a link in place of a folder and making
// the folders that are missing, and then never follows a link at the file's own name. `inside` is a folder that the
// path lies in, such as the data folder, and it is taken as it is, link or not; when it is empty or the path does not
// lie in it, only the file's own folder is taken as it is.

/// Writes beside the file and renames, so that a kill leaves the old content or the new, and then flushes the folder,
/// so that the new content stays after a power cut too. Makes missing folders.
void ReplaceFile(const std::string& path, std::string_view content, const std::string& inside = {});
/// Removes the file or link that stands at the path, and makes a new, empty file there. Anything else there, a folder
/// or a device, fails it.
WrittenFile CreateFileAnew(const std::string& path, const std::string& inside = {});
/// The file that is there, or a new one, to write at its end. It must be a plain file that has no other name, and is
/// never a link.
WrittenFile OpenFileToExtend(const std::string& path, const std::string& inside = {});
/// Gives a file of a folder another name in the same folder, replacing what had that name.
void RenameInFolder(const std::string& from, const std::string& to, const std::string& inside = {});
/// Gives a file another name, in its own folder or in another; neither folder is made. False when the two lie on
/// different disks, between which a file cannot be moved.
bool MoveFile(const std::string& from, const std::string& to, const std::string& inside = {});
/// Makes the folder and the missing ones above it, as the writers do.
void MakeFolders(const std::string& path, const std::string& inside = {});
/// Removes the file or link at the path, which may be missing, and never a folder. False when there was none.
bool RemoveFile(const std::string& path, const std::string& inside = {});
/// Removes a file, a link or a folder with all that it holds. A link is removed and never followed, at the path or
/// anywhere below it.
void RemoveTree(const std::string& path, const std::string& inside = {});
/// Opens the file as open(2) does with `flags`, its folder reached as the writers reach it, but never made, and never
/// through a link at its own name. The descriptor is the caller's to close; -1 with `errno` set when the file cannot
/// be opened, and an exception when its folder cannot be reached.
int OpenWithoutLinks(const std::string& path, int flags, const std::string& inside = {});
/// What to pass as `inside` for what is written below `folder`: the data folder when `folder` lies in it, so that a
/// link planted in place of `folder` leads nowhere, and otherwise `folder` itself.
std::string GuardingFolder(const std::string& folder, const std::string& dataFolder);
/// Makes the renames into a folder last. False when the folder cannot be flushed, as on some file systems.
bool SyncFolder(const std::string& folder);

/// Makes the folder and any missing parents, and lets only its owner reach into it. Throws when it cannot.
void MakePrivateFolder(const std::string& path);

/// The folder that holds the running program.
std::string ProgramFolder();

/// Whether a name from the outside, joined to a folder, stays inside that folder.
bool StaysInsideFolder(std::string_view relativePath);

}  // namespace engine
