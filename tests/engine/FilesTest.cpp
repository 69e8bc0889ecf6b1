/*
 * Plants symbolic links, a hard link and a pipe where the file functions are about to write, then
 * checks where the text ended up. The fixture sets up a data folder and the outside targets afresh
 * for each test. The folder given as the last argument marks where the checking starts: a link in
 * place of a folder below it stops the write, while that folder itself may be a link.
 */
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "support/ScratchFolder.h"
#include "support/World.h"

namespace {

using namespace engine;
using support::FailsWith;
namespace fs = std::filesystem;

/// A data folder, and beside it a file and a folder that someone wants the game to overwrite.
class PlantedLinks : public testing::Test {
protected:
    PlantedLinks() {
        ReplaceFile(outside, "kept");
        fs::create_directories(outsideFolder);
        fs::create_directories(data);
    }

    // The link check matters because reading through a surviving link could also give the expected
    // text. A missing data file counts as not being a link, so tests that write none can call this
    // too.
    bool OutsideIsUntouched() const {
        return ReadFile(outside) == "kept" && fs::is_empty(outsideFolder) && !fs::is_symlink(data + "/file");
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    support::ScratchFolder scratch;
    std::string outside = scratch / "outside";
    std::string outsideFolder = scratch / "outside folder";
    std::string data = scratch / "data";
};

TEST_F(PlantedLinks, AtTheFileOrBesideItAreReplacedByTheNewFile) {
    // Each suffix says where the link is planted relative to the target: "" is the target itself,
    // ".writing" and ".download" are names beside it.
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"", [&](const std::string& path) { ReplaceFile(path, "new", data); }},
        {".writing", [&](const std::string& path) { ReplaceFile(path, "new", data); }},
        {"", [&](const std::string& path) { std::fputs("new", CreateFileAnew(path, data).get()); }},
        {".download",
         [&](const std::string& path) {
             // The file handle is a temporary that ends with this statement, so it is gone before
             // the rename.
             std::fputs("new", CreateFileAnew(path + ".download", data).get());
             RenameInFolder(path + ".download", path, data);
         }},
    };
    for (const auto& [suffix, write] : writers) {
        SCOPED_TRACE(suffix);
        // Clears the last round's result, since a symlink cannot be created over an existing name.
        // In the first round there is nothing to remove, which is no error.
        fs::remove(data + "/file");
        fs::create_symlink(outside, data + "/file" + suffix);
        write(data + "/file");
        EXPECT_EQ(ReadFile(data + "/file"), "new");
        EXPECT_TRUE(OutsideIsUntouched());
        if (*suffix != '\0') {
            // Looks at the name without following it, so a link left behind would count even if
            // its target were gone.
            EXPECT_FALSE(fs::exists(fs::symlink_status(data + "/file" + suffix)));
        }
    }
}

TEST_F(PlantedLinks, InPlaceOfAFolderStopTheWrite) {
    fs::create_directories(data + "/a");
    fs::create_symlink(outsideFolder, data + "/a/b");
    // The folder "c" does not exist, so a writer that followed the link would create it outside
    // and the folder there would no longer be empty.
    const std::string path = data + "/a/b/c/file";
    EXPECT_THAT([&] { ReplaceFile(path, "new", data); }, FailsWith("a/b is not a folder"));
    EXPECT_THAT([&] { CreateFileAnew(path, data); }, FailsWith("not a folder"));
    EXPECT_THAT([&] { OpenFileToExtend(path, data); }, FailsWith("not a folder"));
    EXPECT_THAT([&] { MakeFolders(data + "/a/b/c", data); }, FailsWith("not a folder"));
    EXPECT_TRUE(OutsideIsUntouched());

    // The data folder itself may be a link, as may the folders above it, and one that the path does not lie in.
    fs::create_symlink(data + "/a", scratch / "data link");
    ReplaceFile(scratch / "data link/x/file", "new", scratch / "data link");
    // The path does not lie in "elsewhere", so the link at a/b is followed and the file lands in
    // the outside folder. The check that the outside is untouched therefore has to come before
    // this.
    ReplaceFile(data + "/a/b/file", "new", scratch / "elsewhere");
    EXPECT_EQ(ReadFile(data + "/a/x/file"), "new");
    EXPECT_EQ(ReadFile(outsideFolder + "/file"), "new");
}

TEST_F(PlantedLinks, AreNeverExtendedAndNothingButAFileIsRemoved) {
    fs::create_symlink(outside, data + "/file");
    EXPECT_THAT([&] { OpenFileToExtend(data + "/file"); }, FailsWith("Cannot write"));
    fs::remove(data + "/file");
    // A hard link is no symlink but a second name for the same file, so appending here would
    // change the outside file.
    fs::create_hard_link(outside, data + "/file");
    EXPECT_THAT([&] { OpenFileToExtend(data + "/file"); }, FailsWith("not a plain file of its own"));
    EXPECT_EQ(ReadFile(outside), "kept");

    // A plain blocking open of a pipe for writing waits for a reader, and there is none here: the
    // calls below must fail rather than hang.
    ASSERT_EQ(mkfifo((data + "/pipe").c_str(), 0600), 0);
    EXPECT_THAT([&] { CreateFileAnew(data + "/pipe"); }, FailsWith("neither a file nor a link"));
    EXPECT_THAT([&] { OpenFileToExtend(data + "/pipe"); }, FailsWith("Cannot write"));
    EXPECT_TRUE(fs::is_fifo(data + "/pipe"));

    const WrittenFile extended = OpenFileToExtend(data + "/new/file", data);
    std::fputs("more", extended.get());
    // The handle is still open, so the text has to be flushed before it can be read back.
    std::fflush(extended.get());
    EXPECT_EQ(ReadFile(data + "/new/file"), "more");
}

}  // namespace
