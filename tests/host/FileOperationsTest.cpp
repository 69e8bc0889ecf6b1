/*
 * Exercises the file functions offered to scripts: unpacking update packs, copying, clearing,
 * renaming, reading text and opening streams, mostly on real files in the scratch folder of World.
 * Much of it concerns hostile surroundings, such as links, pipes, devices, zero bytes in paths and
 * damaged packs, where an operation has to fail or do nothing without touching files elsewhere.
 * Such tests therefore look at the disk after the call as well as at the exception. Installing a
 * package is checked against a scripted Android, by the calls it receives.
 */
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "engine/core/Files.h"
#include "engine/device/Android.h"
#include "host/util/FileOperations.h"
#include "host/util/Utils.h"
#include "support/ScriptedAndroid.h"
#include "support/World.h"

namespace {

using namespace host::CLuaFunction;
using namespace std::string_literals;
using namespace support;
using engine::ReplaceFile;
using host::FileStream;
using testing::ElementsAre;
namespace fs = std::filesystem;

class FileOperations : public World {
protected:
    /// The files below a folder of the scratch folder, each as "name=content".
    std::vector<std::string> Listing(const std::string& folder) {
        // GetAllFiles returns paths that still begin with the folder; the extra 1 in the cut below
        // removes the slash after it. The content is read through the full path before the entry
        // is overwritten.
        std::vector<std::string> files = GetAllFiles(scratch / folder);
        for (std::string& file : files)
            file = file.substr((scratch / folder).size() + 1) + "=" + ReadByteFile(file);
        return files;
    }

    // The pack is replaced on each call, but the out folder is not emptied, so files from an
    // earlier call in the same test remain.
    void Unpack(const std::string& pack) {
        ReplaceFile(scratch / "pack", pack);
        UnpackUpdateFile(scratch / "pack", scratch / "out");
    }
};

TEST_F(FileOperations, AnUpdatePackIsWrittenInRecordOrder) {
    // A pack without records is valid and does not even create the target folder.
    Unpack("");
    EXPECT_FALSE(DirectoryExists(scratch / "out"));
    // A record is a name length in two hex digits, the name, a content length in eight hex digits
    // and the content. Here 0A announces the ten characters of a/b/c.text and 0000000b the eleven
    // that follow it. The last record names x again with length 0, so the later, empty content
    // replaces "old".
    Unpack(
        "01x00000003old"
        "0Aa/b/c.text0000000b0123456789!"
        "01x00000000");
    EXPECT_THAT(Listing("out"), ElementsAre("a/b/c.text=0123456789!", "x="));
}

TEST_F(FileOperations, ABadRecordStopsTheUnpackingAndWritesNothing) {
    // The cases cut a record short in each of its parts, promise more content than is left, give
    // lengths that are no hex number, have a sign or reach 80000000, and use names that climb out
    // with "..", start at the root, are empty or contain a zero byte. The s suffix matters for the
    // last one, as a plain literal would end at that zero.
    for (const std::string& record :
         {"0"s, "zzx"s, "05ab"s, "01y0000"s, "01y00000005abc"s, "01y7fffffffabc"s, "01y80000000"s, "01y-0000001a"s,
          "04../y00000001a"s, "02/y00000001a"s, "0000000001a"s, "03y\0z00000001a"s}) {
        EXPECT_THROW(Unpack("01x00000001a" + record), engine::Error) << record;
        // The good record in front of the bad one has been written by then and stays: a failure
        // ends the unpacking but does not undo it.
        EXPECT_THAT(Listing("out"), ElementsAre("x=a"));
        EXPECT_FALSE(FileExists(scratch / "y"));
    }
}

TEST_F(FileOperations, WritesLeadThroughNoLinkPlantedInTheirFolder) {
    ReplaceFile(scratch / "outside/file", "kept");
    fs::create_directories(scratch / "out");
    fs::create_symlink(scratch / "outside", scratch / "out/folder");
    fs::create_symlink(scratch / "outside/file", scratch / "out/file");
    // The two links are treated differently. A link in the file's own place is replaced by a plain
    // file, so the first record succeeds; a link in place of a folder on the way is refused, so
    // the second record throws.
    EXPECT_THAT([&] { Unpack("04file00000001a0Bfolder/file00000001b"); }, FailsWith("folder is not a folder"));
    EXPECT_EQ(ReadByteFile(scratch / "outside/file"), "kept");
    EXPECT_EQ(ReadByteFile(scratch / "out/file"), "a");
    EXPECT_FALSE(fs::is_symlink(scratch / "out/file"));

    // Under the data folder, as the scripts write and copy
    fs::create_directories(scratch / "data/persistent");
    fs::create_symlink(scratch / "outside", scratch / "data/persistent/save");
    EXPECT_THAT([&] { WriteAllText(scratch / "data/persistent/save/file", "x"); }, FailsWith("not a folder"));
    fs::create_symlink(scratch / "outside/file", scratch / "in-copy");
    ReplaceFile(scratch / "in/in-copy", "x");
    EXPECT_THAT([&] { CopyFiles(scratch / "in", scratch.Path()); }, FailsWith("exists"));
    fs::remove(scratch / "in-copy");
    // An existence check that follows links would report this name as free, and the copy would
    // then create the missing file outside.
    fs::create_symlink(scratch / "outside/missing", scratch / "in-copy");  // a link that leads nowhere
    EXPECT_THAT([&] { CopyFiles(scratch / "in", scratch.Path()); }, FailsWith("exists"));
    // Renaming onto a taken name does nothing and raises no error, even when the name is a link
    // without a target; the source stays where it was.
    ChangeFileName(scratch / "in/in-copy", scratch / "in-copy");
    EXPECT_TRUE(FileExists(scratch / "in/in-copy"));
    fs::create_symlink(scratch / "outside/file", scratch / "out/stream");
    // "Too many levels" is the system's message for a link met by an open call that must not
    // follow one.
    EXPECT_THAT([&] { CreateFileStream(scratch / "out/stream", FileStream::Mode::Create, FileStream::Access::Write); },
                FailsWith("Too many levels"));
    EXPECT_EQ(ReadByteFile(scratch / "outside/file"), "kept");
    EXPECT_FALSE(fs::exists(scratch / "outside/missing"));
}

// A folder of the data folder that someone has replaced with a link leads no operation of the scripts out of it:
// nothing outside is made, written, moved or deleted.
TEST_F(FileOperations, AFolderLinkPlantedInTheDataFolderLeadsNowhere) {
    const std::string data = scratch / "data/persistent";
    fs::create_directories(data);
    // The link's target does not exist yet. A link stores only a path, so it leads to the folder
    // that the loop below makes anew for every operation.
    fs::create_symlink(scratch / "outside", data + "/cache");
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"ClearFolder", [&] { ClearFolder(data + "/cache", ""); }},
        {"CreateDirectory", [&] { CreateDirectory(data + "/cache/made"); }},
        {"CreateFileStream",
         [&] { CreateFileStream(data + "/cache/new", FileStream::Mode::Create, FileStream::Access::Write); }},
        {"CreateFileStream of a file there",
         [&] {
             CreateFileStream(data + "/cache/file", FileStream::Mode::Open, FileStream::Access::Write)->Write("x");
         }},
        {"DeleteFile", [&] { DeleteFile(data + "/cache/file"); }},
        {"ChangeFileName into it", [&] { ChangeFileName(data + "/mine", data + "/cache/moved"); }},
        {"ChangeFileName out of it", [&] { ChangeFileName(data + "/cache/file", data + "/taken"); }},
        {"UnpackUpdateFile",
         [&] {
             ReplaceFile(scratch / "pack", "03new00000001a");
             UnpackUpdateFile(scratch / "pack", data + "/cache");
         }},
        {"CopyFiles",
         [&] {
             ReplaceFile(scratch / "in/copied", "c");
             CopyFiles(scratch / "in", data + "/cache");
         }},
    };
    for (const auto& [name, operation] : operations) {
        fs::remove_all(scratch / "outside");
        ReplaceFile(scratch / "outside/file", "kept");
        ReplaceFile(data + "/mine", "game");
        // Whether an operation throws or quietly does nothing is left open here; what counts is
        // the state of the disk afterwards.
        try {
            operation();
        } catch (const std::exception&) {
        }
        EXPECT_THAT(GetAllFiles(scratch / "outside"), ElementsAre(scratch / "outside/file")) << name;
        EXPECT_EQ(engine::TryReadFile(scratch / "outside/file"), "kept") << name;
        // GetAllFiles lists files only, so an empty folder made outside would escape the check
        // above and needs its own.
        EXPECT_FALSE(fs::exists(scratch / "outside/made")) << name;
        // A rename into the linked folder must not cost the source file either.
        EXPECT_EQ(engine::TryReadFile(data + "/mine"), "game") << name;
    }

    // The wipe of the persistent folder, when it is the link
    fs::remove_all(data);
    fs::create_directory_symlink(scratch / "outside", data);
    EXPECT_THAT([&] { ClearFolder(data, ""); }, FailsWith("is not a folder but a link"));
    EXPECT_EQ(engine::TryReadFile(scratch / "outside/file"), "kept");
}

TEST_F(FileOperations, AnEmptyPathIsNoFolder) {
    ReplaceFile(scratch / "from/pack", "01x00000001a");
    // Joined with a slash and the name x, an empty folder would mean /x at the root of the file
    // system.
    EXPECT_THROW(UnpackUpdateFile(scratch / "from/pack", ""), engine::Error);
    EXPECT_THROW(CopyFiles(scratch / "from", ""), engine::Error);
    EXPECT_THROW(GetAllFiles(""), engine::Error);
    EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(FileOperations, APathCutAtAZeroByteReachesNoFile) {
    ReplaceFile(scratch / "a", "kept");
    // The system's file calls end a path at the first zero byte, so this one would be taken for
    // the existing file a. Queries and reads throw, while the renames below leave everything as it
    // was, whichever of the two paths is cut.
    const std::string cut = scratch / "a\0.tmp"s;
    EXPECT_THROW(FileExists(cut), engine::Error);
    EXPECT_THROW(DirectoryExists(scratch / "\0x"s), engine::Error);
    EXPECT_THROW(ReadByteFile(cut), engine::Error);
    ChangeFileName(cut, scratch / "b");
    ChangeFileName(scratch / "a", scratch / "b\0"s);
    EXPECT_EQ(ReadByteFile(scratch / "a"), "kept");
    EXPECT_FALSE(FileExists(scratch / "b"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileOperations, FoldersAreClearedAndCopied) {
    for (const char* name : {"in/keep/a", "in/sub/keep", "in/b"})
        ReplaceFile(scratch / name, "1");
    CopyFiles(scratch / "in/", scratch / "copy");
    EXPECT_EQ(Listing("copy"), Listing("in"));
    // The files are there from the first copy, and CopyFiles does not overwrite.
    EXPECT_ANY_THROW(CopyFiles(scratch / "in", scratch / "copy"));
    EXPECT_THAT(TakeWarnings(), testing::SizeIs(1));

    // The name to keep counts only directly below the cleared folder: in/keep survives with its
    // content, while in/sub/keep goes together with sub.
    ClearFolder(scratch / "in", "keep");
    EXPECT_THAT(Listing("in"), ElementsAre("keep/a=1"));
    ClearFolder(scratch / "missing");

    WriteAllText(scratch / "in/c", "2");
    // The target exists, so c stays in place and can still be moved to d by the next line.
    ChangeFileName(scratch / "in/c", scratch / "in/keep/a");
    ChangeFileName(scratch / "in/c", scratch / "in/d");
    DeleteFile(scratch / "in/missing");
    EXPECT_THAT(Listing("in"), ElementsAre("d=2", "keep/a=1"));
    // Writing text does not create the folder on the way, unlike ReplaceFile in the set-up.
    EXPECT_ANY_THROW(WriteAllText(scratch / "missing/file", ""));
}

TEST_F(FileOperations, TextFollowsItsByteOrderMark) {
    // The same text comes as UTF-8 without and with a mark, UTF-16 in both byte orders and UTF-32.
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be
    // tried first. The literals are split after the mark because a following "a" would be read as
    // one more hex digit.
    for (const std::string& bytes : {"a🍎"s,
                                     "\xEF\xBB\xBF"
                                     "a🍎"s,
                                     "\xFF\xFE"
                                     "a\0\x3C\xD8\x4E\xDF"s,
                                     "\xFE\xFF\0a\xD8\x3C\xDF\x4E"s, "\xFF\xFE\0\0a\0\0\0\x4E\xF3\x01\0"s}) {
        WriteByteFile(bytes, scratch / "text");
        EXPECT_EQ(FileReadAllText(scratch / "text"), "a🍎");
    }
}

TEST_F(FileOperations, APipeOrADeviceInAFilesPlaceIsRefusedWithoutWaiting) {
    namespace fs = std::filesystem;
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // function that did not check the kind of file would hang here instead of failing.
    ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", scratch / "endless");
    for (const char* name : {"pipe", "endless"}) {
        EXPECT_THROW(UnpackUpdateFile(scratch / name, scratch / "out"), engine::Error) << name;
        for (const FileStream::Access access : {FileStream::Access::Read, FileStream::Access::Write})
            EXPECT_THROW(CreateFileStream(scratch / name, FileStream::Mode::Open, access), engine::Error) << name;
        EXPECT_THROW(ReadByteFile(scratch / name), engine::Error) << name;
        EXPECT_THROW(host::Utils::md5file(scratch / name), engine::Error) << name;
    }
    EXPECT_FALSE(DirectoryExists(scratch / "out"));
}

TEST_F(FileOperations, StreamsKeepToTheirModeAndAccess) {
    using enum FileStream::Mode;
    using enum FileStream::Access;
    const std::string path = scratch / "stream";
    EXPECT_ANY_THROW(CreateFileStream(path, Open, Read));
    // The stream is a temporary and is gone at the end of the statement, so the next open finds
    // "ab" in the file.
    CreateFileStream(path, CreateNew, Write)->Write("ab");
    EXPECT_ANY_THROW(CreateFileStream(path, CreateNew, Write));
    EXPECT_ANY_THROW(CreateFileStream(path, Truncate, Read));
    EXPECT_ANY_THROW(CreateFileStream(path, FileStream::Mode(7), Read));
    CreateFileStream(path, Append, Write)->Write("c");

    const auto reader = CreateFileStream(path, OpenOrCreate, Read);
    // The count is an upper limit: the read returns the three bytes there are and must not reserve
    // memory for the number asked.
    EXPECT_EQ(reader->Read(INT64_MAX), "abc");
    EXPECT_ANY_THROW(reader->Write("x"));
    reader->Close();
    EXPECT_ANY_THROW(reader->Read(1));
}

TEST_F(FileOperations, APackageGoesToTheActivitysInstaller) {
    ScriptedAndroid& android = ScriptedAndroid::Install();
    // The scripted constructor has to return an object, which InstallAPK then passes on; the calls
    // are expected in that order.
    android.answers["<init>"] = [](auto&) { return engine::AndroidObject::Class("java.io.File"); };
    InstallAPK("/new.apk", false);
    EXPECT_THAT(android.TakeCalls(), ElementsAre(R"(<init>["/new.apk"])", testing::StartsWith("installApk[")));
}

}  // namespace
