/*
 * Carries out the file work of the scripts: reading, writing, copying, clearing and unpacking
 * updates. Paths mostly pass `Required` first, and changes go through engine functions that are
 * given the data folder or a guarding folder derived from it. The plain writers all end in
 * `WriteAllBytes`. Unpacking reads its records through a `FileStream` and, when it fills the
 * resources' own folder, also brings the resource catalog up to date.
 */
#include "host/util/FileOperations.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "engine/device/Android.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"
#include "host/util/Utils.h"

namespace host::CLuaFunction {
namespace {

namespace fs = std::filesystem;
using engine::Error;

/// What the scripts write below it is reached from it without following a link.
const std::string& DataFolder() {
    return engine::The<engine::Environment>().dataFolder;
}

bool IsSameFolder(const std::string& one, const std::string& other) {
    std::error_code oneError;
    std::error_code otherError;
    // Resolves links and dots, and accepts a path whose last parts do not exist yet. If either
    // path cannot be resolved, the folders count as different.
    const fs::path first = fs::weakly_canonical(one, oneError);
    return first == fs::weakly_canonical(other, otherError) && !oneError && !otherError;
}

/// The system would cut a path at a zero byte, and so reach another file than the one named.
bool Malformed(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

const std::string& Required(const std::string& path) {
    if (Malformed(path))
        throw Error("The path is empty or malformed");
    return path;
}

std::string ReadExactly(FileStream& pack, std::int64_t length) {
    // `FileStream::Read` just returns fewer bytes at the end of the file, so a record that is cut
    // short has to be noticed here.
    if (length > pack.Length() - pack.Position())
        throw Error("The update pack ends inside a record");
    return pack.Read(length);
}

/// A length of that many hexadecimal digits.
std::int64_t ReadLength(FileStream& pack, int digits) {
    // "0000001F" gives 31. Eight digits can reach FFFFFFFF, which fits the unsigned type, but
    // anything above 7FFFFFFF is refused.
    const auto length = engine::ParseNumber<std::uint32_t>(ReadExactly(pack, digits), 16);
    if (!length || *length > INT32_MAX)
        throw Error("The update pack has an invalid length");
    return *length;
}

/// A length of that many hexadecimal digits, and then as many bytes.
std::string ReadCounted(FileStream& pack, int digits) {
    // With two digits, "05a.txt" yields "a.txt".
    return ReadExactly(pack, ReadLength(pack, digits));
}

/// UTF-16 or UTF-32, by the width of a unit.
std::string DecodeWide(std::string_view bytes, std::size_t width, bool bigEndian) {
    std::u32string text;
    // Bytes at the end that do not fill a whole unit are dropped.
    for (; bytes.size() >= width; bytes.remove_prefix(width)) {
        char32_t unit = 0;
        for (std::size_t i = 0; i < width; ++i)
            unit = unit << 8 | static_cast<unsigned char>(bytes[bigEndian ? i : width - 1 - i]);
        // Joins a surrogate pair once its second half arrives: D83D and DE00 become 10000 + (3D <<
        // 10 | 200) = 1F600, all hexadecimal.
        if (unit >> 10 == 0xDC00 >> 10 && !text.empty() && text.back() >> 10 == 0xD800 >> 10)
            text.back() = 0x10000 + ((text.back() & 0x3FF) << 10 | (unit & 0x3FF));
        else
            text += unit > 0x10FFFF ? engine::ReplacementCharacter : unit;
    }
    return engine::ToUtf8(text);
}

std::string Decode(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The UTF-32 marks must come first, because the little-endian one begins with the UTF-16 mark
    // FF FE. A mark is as long as one unit, 4 or 2 bytes, and the big-endian ones end in FF.
    for (const std::string_view mark : {"\xFF\xFE\0\0"sv, "\0\0\xFE\xFF"sv, "\xFF\xFE"sv, "\xFE\xFF"sv})
        if (bytes.starts_with(mark))
            return DecodeWide(bytes.substr(mark.size()), mark.size(), mark.ends_with('\xFF'));
    return std::string(bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0));
}

}  // namespace

// Reads record after record, for example "05a.txt00000003abc": a name of 5 bytes, then 3 bytes of
// data. Files are written as they come, while a version list for the data folder is held back
// until the loop ends.
void UnpackUpdateFile(const std::string& packPath, const std::string& targetFolder) {
    const std::string folder = Required(targetFolder) + "/";
    const std::string inside = engine::GuardingFolder(folder, DataFolder());
    FileStream pack(Required(packPath), FileStream::Mode::Open, FileStream::Access::Read);
    // Into the data folder, the maker's version list makes the files that it names count at once, as a downloaded
    // one does: the catalog vets it and takes it in place of the stored one, once the files are there.
    const engine::Ref<framework::Resources> resources = GameEntry::Resource();
    const bool intoData = resources && IsSameFolder(targetFolder, resources->ReadWriteFolder());
    std::optional<std::string> list;
    std::map<std::string, std::string> arrived;  // the SHA-256 of each file, by name
    while (pack.Position() < pack.Length()) {
        const std::string written = Utils::ByteToString(ReadCounted(pack, 2));
        // Checked before anything is written for this record, so a name that leads out of the
        // folder ends the unpacking.
        if (!engine::StaysInsideFolder(written))
            throw Error("The update pack names a file outside its folder: \"{}\"", written);
        // "./a" and "a" are one file, which the list names in one way only; and the version list, however it is
        // spelt, is vetted, and never simply written
        const std::string name = fs::path(written).lexically_normal().generic_string();
        const std::int64_t length = ReadLength(pack, 8);
        if (intoData && name == framework::VersionList::FileName) {
            if (list)
                throw Error("The update pack carries the version list twice");
            // The length is compared before the read, so an oversized list is never loaded into
            // memory.
            if (std::cmp_greater(length, framework::VersionList::LongestText))
                throw Error("The update pack's version list is longer than {} bytes",
                            framework::VersionList::LongestText);
            list = ReadExactly(pack, length);
            continue;
        }
        std::string data = ReadExactly(pack, length);
        // A name that occurs twice keeps the hash of its last record, which is also the content
        // that stays on disk.
        if (intoData)
            arrived[name] = engine::Sha256(data);
        engine::ReplaceFile(folder + name, data, inside);
    }
    // `list` is set only when `intoData` holds, so `resources` is not null below this point.
    if (!list)
        return;
    framework::ResourceCatalog& catalog = resources->Catalog();
    try {
        // An entry is noted only if this pack brought its file and the hash agrees; other entries
        // of the list are passed over.
        for (const framework::ResourceEntry& entry : catalog.TakeList(*list).resources)
            if (const auto file = arrived.find(entry.FileName()); file != arrived.end() && file->second == entry.sha256)
                catalog.NoteDownloaded(entry);
    } catch (const Error& refusal) {
        throw Error("The update pack's version list is refused: {}", refusal.what());
    }
    // Not reached when the list is refused.
    catalog.Save();
}

void InstallAPK(const std::string& path, bool) {
    using engine::AndroidObject;
    engine::LogInfo("开始安装新包");
    AndroidObject::Activity()->Call("installApk", {AndroidObject::New("java.io.File", {path})});
}

void CreateDirectory(const std::string& path) {
    engine::MakeFolders(Required(path), DataFolder());
}

void CreatFolder(const std::string& path) {
    // An empty path counts as missing here, and `CreateDirectory` then throws.
    if (!DirectoryExists(path))
        CreateDirectory(path);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ignored;
    // An empty path is simply no folder, but one with a zero byte throws.
    return !path.empty() && fs::is_directory(Required(path), ignored);
}

bool FileExists(const std::string& fileName) {
    return !fileName.empty() && engine::FileExists(Required(fileName));
}

void DeleteFile(const std::string& fileName) {
    // The test follows links, so a link to a folder is refused too.
    if (DirectoryExists(Required(fileName)))
        throw Error("{} is a folder", fileName);
    engine::RemoveFile(fileName, DataFolder());
}

std::string GetDirectoryName(const std::string& path) {
    // "saves/a.txt" gives "saves", and "a.txt" gives an empty string.
    return fs::path(path).parent_path();
}

std::vector<std::string> GetAllFiles(const std::string& path) {
    std::vector<std::string> files;
    // Links to folders are not entered, but a link to a regular file is listed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Required(path)))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // The iterator promises no order, so sorting makes the result repeatable.
    std::ranges::sort(files);
    return files;
}

std::string FileReadAllText(const std::string& fileName) {
    return Utils::ByteToString(Decode(ReadByteFile(fileName)));
}

std::string ReadByteFile(const std::string& path) {
    return engine::ReadFile(Required(path));
}

void WriteAllBytes(const std::string& path, std::string_view bytes) {
    // The folder is not created for the caller. A bare file name has no folder part and skips the
    // check.
    if (const std::string folder = GetDirectoryName(Required(path)); !folder.empty() && !DirectoryExists(folder))
        throw Error("Cannot write {}: its folder does not exist", path);
    engine::ReplaceFile(path, bytes, DataFolder());
}

void WriteAllText(const std::string& path, std::string_view contents) {
    WriteAllBytes(path, contents);
}

void WriteBytesByFileStream(const std::string& path, std::string_view bytes) {
    WriteAllBytes(path, bytes);
}

// Takes the bytes first and the path second, unlike its siblings.
void WriteByteFile(std::string_view bytes, const std::string& path) {
    WriteAllBytes(path, bytes);
}

void WriteBundle(const std::string& path, std::string_view bytes) {
    WriteAllBytes(path, bytes);
}

std::shared_ptr<FileStream> CreateFileStream(const std::string& path, FileStream::Mode mode,
                                             FileStream::Access access) {
    return std::make_shared<FileStream>(Required(path), mode, access);
}

void ChangeFileName(const std::string& source, const std::string& destination) {
    std::error_code error;  // its failures are silent, a malformed path among them
    // The malformed paths must be tested first, since `FileExists` would throw on them outside the
    // `try`.
    if (Malformed(source) || Malformed(destination) || !FileExists(source) ||
        fs::symlink_status(destination, error).type() != fs::file_type::not_found)  // a link is there, even a dead one
        return;
    try {
        if (!engine::MoveFile(source, destination, DataFolder())) {  // to another disk
            // The source is removed after the copy has been written; if that fails, the exception
            // skips the removal and the source stays.
            engine::ReplaceFile(destination, engine::ReadFile(source), DataFolder());
            engine::RemoveTree(source, DataFolder());
        }
    } catch (const std::exception&) {
    }
}

void ClearFolder(const std::string& path, std::string_view exception) {
    if (!DirectoryExists(path))
        return;
    const std::string inside = engine::GuardingFolder(path, DataFolder());
    // The entries are gathered before the first one is deleted, as an iterator need not cope with
    // a folder that changes under it. The match covers the whole path: clearing "/data/save" with
    // the exception "save" spares everything.
    for (const fs::path& entry : std::vector<fs::path>(fs::directory_iterator(Required(path)), {}))
        if (exception.empty() || !engine::Contains(entry.native(), exception))
            engine::RemoveTree(entry, inside);
}

void CopyFiles(const std::string& source, const std::string& destination) {
    const fs::path folder = Required(destination);
    const std::string inside = engine::GuardingFolder(folder, DataFolder());
    // The list is complete before the first copy is made, so a destination inside the source does
    // not feed on its own copies. Empty folders are not carried over.
    for (const std::string& file : GetAllFiles(source)) {
        // Copying "a" to "d" turns "a/b/c.txt" into "d/b/c.txt".
        const fs::path copy = folder / fs::path(file).lexically_relative(source);
        // Copies made before this point stay.
        if (fs::symlink_status(copy).type() != fs::file_type::not_found)  // a link, even one that leads nowhere
            throw Error("Cannot copy {}: {} exists", file, copy.string());
        engine::ReplaceFile(copy, engine::ReadFile(file), inside);
    }
    engine::LogWarning("Copy {0} -> {1}", source, destination);
}

}  // namespace host::CLuaFunction
