/*
 * Runs the start-up update of the game against a web server on this machine. One release is
 * installed as the package and a higher one is published, and scripts that print their release
 * number tell which of them has run. The tests change what the server sends, what the data folder
 * holds or what the settings say, then launch again and look at the log, the screen, the files and
 * the requests. The data folder outlasts a launch, so the steps of a test build on each other. The
 * later fixture brings files in through an update pack instead of downloads.
 */
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "framework/formats/Compression.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"
#include "host/util/WXPlayerPrefs.h"
#include "play/Game.h"
#include "support/HttpServer.h"

namespace {

using namespace engine;
using namespace framework;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

// The path that the game adds to the address in gameDomain. A server has to serve its release here
// to be found.
const std::string Line = "/LuaTest/Quillaban";
const std::string GameFile = "encodeLua/lua/Game.dat";

/// A release whose scripts say which one they are.
Release Numbered(int number) {
    Release release;
    release.PutScript("Game/Main", fmt::format("return {{Start = function() print('game {}') end}}", number));
    // The lines are appended to the scripts that the bundle already has, so the updater still does
    // its work and also tells its number.
    std::map<std::string, std::string>& updater = release.Bundle("encodeLua/lua/Update").files;
    updater["Assets/encodeLua/lua/Update/LuaGame.lua.bytes"] += fmt::format("print('updater {}')", number);
    updater["Assets/encodeLua/lua/Update/Update/LuaCNewUpdate.lua.bytes"] += R"(
        local show = LuaCNewUpdate.ShowUpdateProgress
        function LuaCNewUpdate.ShowUpdateProgress(progress) print("progress " .. progress) show(progress) end)";
    // This bundle belongs to a group of its own, which lets the tests tell what is fetched before
    // the game starts from what is fetched on demand.
    pack::BundlePlan& extra = release.Bundle("Package/Extra");
    extra.group = "Later";
    extra.scrambled = true;
    extra.files["extra.txt"] = fmt::format("extra {}", number);
    return release;
}

/// Gives a release a bundle of the asset manager's that says what it is given.
Release WithProbe(Release release, const std::string& text) {
    release.bundles.push_back(
        {"Managed/Probe", pack::BundleKind::Managed, "", false, {{"Assets/Probe/hello.txt", text}}});
    return release;
}

/// What the asset manager gives for the probe once it has read its manifest and its map again.
constexpr const char* ReadProbe = R"(CAssetManager.ClearAllBundle()
    CAssetManager.SetGameModule(function() print("probe:", CAssetManager.GetAsset("Probe/hello.txt").bytes) end))";

/// An update pack of these files of a packed folder.
std::string PackOf(const std::string& folder, const std::vector<std::string>& names) {
    std::string pack;
    for (const std::string& name : names) {
        const std::string data = ReadFile(folder + "/" + name);
        // A record is the name's length in two hex digits, the name, the data's length in eight
        // hex digits, and the data, with nothing in between. For managed/probe with 300 bytes it
        // starts with 0dmanaged/probe0000012c. A name of more than 255 bytes would need a third
        // digit and break the layout.
        pack += fmt::format("{:02x}{}{:08x}", name.size(), name, data.size()) + data;
    }
    return pack;
}

/// Release 1 is installed, and release 2 is on the server.
class Update : public Game {
protected:
    Update() {
        Install(Numbered(1));
        Numbered(2).Publish(published, 2);
        server.ServeFolder(Line, published);
        // The address is stored as host and port, without the scheme in front. Tests that care
        // about the scheme set a full address instead.
        environment.settings.Set("gameDomain", server.Url().substr(std::strlen("http://")));
        environment.settings.Set("debug", true);  // for the framework's log
    }

    // Waits for the download prompt and agrees to it. A failed ASSERT leaves only this method, so
    // a test goes on after it and fails again at its next wait.
    void Accept() {
        ASSERT_TRUE(Shows("下载 Download"));
        driver::Tap("Go");
    }

    // Asks the game for extra.txt and waits for its text in the log, which names the release that
    // the copy came from.
    void ExpectExtra(const std::string& text) {
        Lua("GameEntry.Resource:LoadAsset('extra.txt', function(asset) print(asset.bytes) end)");
        EXPECT_TRUE(Logs(text));
    }

    /// The resources that have been asked for since the last call.
    std::vector<std::string> Downloaded() {
        // Empties the server's list of requests, so requests for other files are forgotten too.
        // The path and the extension are cut off: a request for encodeLua/lua/Game.dat gives Game.
        // A file that is asked for twice appears twice.
        std::vector<std::string> names;
        for (const HttpRequest& request : server.TakeRequests())
            if (request.path.ends_with(".dat"))
                names.push_back(fs::path(request.path).stem());
        return names;
    }

    /// The list as the maker would publish it.
    static std::string Signed(VersionList list) {
        // The list is a copy, so the caller's own stays unsigned. A test that edits a list and
        // wants to get past the signature check has to come through here.
        list.Sign(Release::SigningKey());
        return list.Write();
    }

    /// What a release prints when its updater runs from a file that somebody has put into the data folder.
    static std::string PlantedUpdater(const std::string& folder) {
        Release planted;
        // The bundle is packed properly and would run if it were loaded. The word "planted" in the
        // log would then give it away.
        planted.Bundle("encodeLua/lua/Update").files["Assets/encodeLua/lua/Update/LuaGame.lua.bytes"] +=
            "print('updater planted')";
        planted.Publish(folder);
        return ReadFile(folder + "/encodeLua/lua/Update.dat");
    }

    /// Serves a list of the test's own, with a record that vouches for it.
    void PublishList(const std::string& text, std::optional<std::size_t> announcedLength = {}) {
        PublishList(published, text, announcedLength);
    }

    // Writes the compressed list and a version record whose lengths and hashes match it, so that
    // the game gets as far as the check a test is about. An announced length replaces only that of
    // the unpacked text, for a record that misstates it. The text goes out as given, signed or
    // not.
    static void PublishList(const std::string& folder, const std::string& text,
                            std::optional<std::size_t> announcedLength = {}) {
        const std::string packed = Compress(text);
        ReplaceFile(folder + "/" + VersionList::CompressedFileName, packed);
        // The record announces version 3, which is above the 2 that the fixture has published. It
        // also carries a field that the game does not know and has to let pass.
        ReplaceFile(folder + "/version.json",
                    ToJson(ValueMap{{"InternalResourceVersion", 3},
                                    {"VersionListLength", announcedLength.value_or(text.size())},
                                    {"VersionListHashCode", HashCode(text)},
                                    {"VersionListZipLength", packed.size()},
                                    {"VersionListZipHashCode", HashCode(packed)},
                                    {"FromANewerServer", true}}));
    }

    const std::string published = scratch / "published";
    HttpServer server;
};

// Downloads take effect at two times. The game's scripts are loaded after the update and so are
// new in the same run, while the updater is already running and changes only at the next start.
TEST_F(Update, ReplacesTheGameInThisRunAndTheUpdaterFromTheNext) {
    environment.settings.Set("unpackMode", "Google");
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    ASSERT_TRUE(Shows(" KB"));
    driver::Screenshot("update");
    // Nothing may be fetched before the player has agreed.
    EXPECT_THAT(Downloaded(), IsEmpty());
    // Records the progress values instead of showing them, and puts in place a tracker whose call
    // marks the end of the update in the log.
    Lua(R"(steps = {}
        function LuaCNewUpdate.ShowUpdateProgress(progress) steps[#steps + 1] = progress end
        LuaCLoginProcessNewTracker = {NotifyUpdateFinished = function() print("finished") end})");
    Accept();
    ASSERT_TRUE(Logs("finished"));
    ASSERT_TRUE(Logs("game 2"));
    // The bar may never move backwards, has to move in more than three steps and must end at
    // exactly 1.
    EXPECT_EQ(Lua("for i = 2, #steps do assert(steps[i] >= steps[i - 1]) end return #steps > 3, steps[#steps]"),
              "true 1");
    EXPECT_THAT(Downloaded(), UnorderedElementsAre("Game", "Update", "Extra"));
    ExpectExtra("extra 2");

    LaunchConsented();
    ASSERT_TRUE(Logs("updater 2"));
    ASSERT_TRUE(Logs("版本号对比：老的2 新的2"));
    ASSERT_TRUE(Logs("game 2"));
    // When everything is up to date, a start asks for the version record and for nothing else.
    EXPECT_THAT(server.TakeRequests(), testing::SizeIs(1));
}

// In this mode the game starts once the first group is there. The bundle of the group Later waits
// until something asks for it.
TEST_F(Update, WhilePlayingOnlyThePreloadGroupComesFirst) {
    environment.settings.Set("resourceMode", "UpdateWhilePlaying");
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    EXPECT_THAT(Downloaded(), UnorderedElementsAre("Game", "Update"));

    LaunchConsented();  // the group is ready, and the bar is full although the rest waits
    ASSERT_TRUE(Logs("progress 1"));
    ASSERT_TRUE(Logs("game 2"));
    // This load comes first and has no callback. Together with the load in ExpectExtra it may
    // cause only one download.
    Lua("GameEntry.Resource:LoadAsset('extra', nil)");
    ExpectExtra("extra 2");
    EXPECT_THAT(Downloaded(), ElementsAre("Extra"));
}

TEST_F(Update, WhilePlayingAFailedGroupIsOfferedAgain) {
    environment.settings.Set("resourceMode", "UpdateWhilePlaying");
    server.On(Line + "/" + GameFile, {.status = 503});
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Shows("HTTP 503"));
    // The failing file is requested three times before the prompt comes back with the reason.
    // Update arrived in the meantime and is kept, so the second attempt asks for Game alone.
    EXPECT_THAT(Downloaded(), UnorderedElementsAre("Update", "Game", "Game", "Game"));
    // Serving the folder again also takes back the 503 that was set for the one file.
    server.ServeFolder(Line, published);
    driver::Tap("Go");
    ASSERT_TRUE(Logs("game 2"));
    EXPECT_THAT(Downloaded(), ElementsAre("Game"));
}

// Each kind of failed download has to leave the installed game playable and the data folder
// without the file. The start after the last case then completes the update.
TEST_F(Update, ABadDownloadReplacesNothingAndTheNextStartFinishes) {
    const std::string good = ReadFile(published + "/" + GameFile);
    std::string changed = good;
    // One flipped bit keeps the length, so that only the hash can tell the difference.
    changed[changed.size() / 2] ^= 1;
    // In turn: a changed byte, one byte too few, one too many, a connection cut after 50 bytes, a
    // refusal, and good bytes that cannot be written. Each has its own warning, which shows that
    // the right check caught it.
    const std::pair<HttpReply, std::string> cases[] = {
        {{.body = changed}, "length and hash"},
        {{.body = good.substr(1)}, "length and hash"},
        {{.body = good + "x"}, "longer than announced"},
        {{.body = good, .cutAfter = 50}, "remaining"},
        {{.status = 404}, "HTTP 404"},
        {{.body = good}, "neither a file nor a link"},
    };
    for (const auto& [reply, reason] : cases) {
        SCOPED_TRACE(reason);
        server.On(Line + "/" + GameFile, reply);
        LaunchConsented();
        ASSERT_TRUE(Shows("下载 Download"));
        // This belongs to the manager of the running game, so it is set again after every launch.
        // One retry keeps a failing case short.
        host::GameEntry::Resource()->updateRetryCount = 1;
        // The tests that look for the warning of a failed download set this preference first.
        host::WXPlayerPrefs::SetString("logWarnOpenStatu", "1");
        const bool planted = reason == "neither a file nor a link";
        if (planted)  // a folder, which is never removed, stands where the download would be written
            fs::create_directories(Persistent(GameFile + ".download"));
        Accept();
        ASSERT_TRUE(Logs("game 1"));
        EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr(reason)));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The update has failed")));
        EXPECT_FALSE(fs::exists(Persistent(GameFile)));
        // A partial download has to be gone, but a folder of that name is not the updater's to
        // remove.
        EXPECT_EQ(fs::exists(Persistent(GameFile + ".download")), planted);
        fs::remove(Persistent(GameFile + ".download"));
    }
    // The last case left the right bytes on the server, and the folder that stood in the way has
    // just been removed, so this start can finish.
    LaunchConsented();
    Accept();
    EXPECT_TRUE(Logs("game 2"));
}

// Writing through a link would change a file outside the data folder. The updater has to replace
// the link itself and leave its target as it was.
TEST_F(Update, ALinkPlantedInTheDataFolderIsReplacedAndNothingOutsideIsWritten) {
    const std::string outside = scratch / "outside";
    ReplaceFile(outside, "kept");
    LaunchConsented();  // which wipes the data folder of an earlier package
    ASSERT_TRUE(Logs("updater 1"));
    Quit();
    fs::create_directories(fs::path(Persistent(GameFile)).parent_path());
    // The links stand at the names under which the game file and the version list are written
    // before they are complete.
    for (const std::string& name : {GameFile + ".download", std::string(VersionList::FileName) + ".writing"})
        fs::create_symlink(outside, Persistent(name));
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    EXPECT_EQ(ReadFile(outside), "kept");
    // symlink_status looks at the entry itself. A link to a regular file would pass a check that
    // follows links, but not this one.
    for (const std::string& name : {GameFile, std::string(VersionList::FileName)})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Persistent(name)))) << name;
}

// The first start wipes what an earlier package has left. Here the persistent folder is itself a
// link, and a wipe that followed it would delete the kept file.
TEST_F(Update, TheWipeOfAnEarlierPackagesDataEmptiesNoFolderThatALinkLeadsTo) {
    const std::string outside = scratch / "outside";
    ReplaceFile(outside + "/kept", "kept");
    // The parent of any name inside the persistent folder is the folder itself, here without a
    // trailing slash, as a link's own path has to be.
    const fs::path persistent = fs::path(Persistent("x")).parent_path();
    fs::create_directories(persistent.parent_path());
    fs::create_directory_symlink(outside, persistent);
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("persistent is not a folder but a link")));
    EXPECT_EQ(ReadFile(outside + "/kept"), "kept");
}

// The link is a folder in the middle of the path, not the file at its end. The update has to fail
// with nothing written to the other side, and the game goes on with the packaged release.
TEST_F(Update, ALinkInPlaceOfAFolderOfTheDataFolderFailsTheUpdate) {
    const std::string outside = scratch / "outside";
    fs::create_directories(outside);
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    Quit();
    fs::create_directories(Persistent("encodeLua"));
    fs::create_symlink(outside, Persistent("encodeLua/lua"));
    LaunchConsented();
    ASSERT_TRUE(Shows("下载 Download"));
    host::GameEntry::Resource()->updateRetryCount = 1;
    host::WXPlayerPrefs::SetString("logWarnOpenStatu", "1");
    driver::Tap("Go");
    ASSERT_TRUE(Logs("game 1"));
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("encodeLua/lua is not a folder")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The update has failed")));
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(Update, AKillInAnyFrameLeavesAFolderFromWhichTheUpdateFinishes) {
    // What a kill would leave is what the folder holds at that moment.
    std::set<pack::Files> leftovers;
    // Takes a copy of every regular file with its bytes. Since the copies go into a set, frames in
    // which nothing has changed add no further case.
    const auto remember = [&] {
        pack::Files files;
        for (const auto& entry : fs::recursive_directory_iterator(environment.dataFolder))
            if (entry.is_regular_file())
                files[entry.path()] = ReadFile(entry.path());
        leftovers.insert(std::move(files));
    };
    // The directory iterator throws when its folder does not exist, so the folder is made
    // beforehand.
    fs::create_directories(environment.dataFolder);
    LaunchConsented();
    // Runs in the present phase of each frame, so a state that lasts for a single frame is still
    // caught.
    Engine::Current().At(Phase::Present).Add(nullptr, remember);
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Quit();
    // Fewer distinct states would mean that the update went by almost unobserved, and the loop
    // below would prove little.
    ASSERT_GE(leftovers.size(), 5u);

    for (const pack::Files& files : leftovers) {
        // The game has to be closed first, or it could still write into the folder while its
        // contents are exchanged.
        Quit();
        fs::remove_all(environment.dataFolder);
        for (const auto& [path, bytes] : files)
            ReplaceFile(path, bytes);
        LaunchConsented();
        // No number is given, because it depends on the moment of the kill whether the old or the
        // new updater is in place.
        ASSERT_TRUE(Logs("updater"));
        // Lets the update go on without a tap. Some of the leftovers still need a download and
        // others may not, so the test cannot wait for a prompt in each case.
        Lua("function LuaCNewUpdate.RequestUpdatePkgFile() GameEntry.Event:Fire(nil, LuaEventArgs.New(-3)) end");
        ASSERT_TRUE(Logs("game 2"));
        ExpectExtra("extra 2");
    }
}

// Only one bundle of release 3 fails. The game runs with the scripts that did arrive, while the
// extra falls back to the package, because the downloaded copy is of release 2 and matches neither
// list.
TEST_F(Update, AfterAFailedUpdateTheGameGoesOnWithThePackagedCopyOfWhatNoListVouchesFor) {
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Numbered(3).Publish(published, 3);
    // The other bundles of release 3 can still be fetched, so the update fails only in part.
    server.On(Line + "/Package/Extra.dat", {.status = 503});
    LaunchConsented();
    ASSERT_TRUE(Shows("下载 Download"));
    host::GameEntry::Resource()->updateRetryCount = 1;
    host::WXPlayerPrefs::SetString("logWarnOpenStatu", "1");
    Accept();
    ASSERT_TRUE(Logs("game 3"));
    ExpectExtra("extra 1");  // the download of release 2 is named by no list that the game now holds
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("Extra.dat in the data folder is not the one")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The update has failed")));
}

// A file that cannot be read counts as one that does not match the list: the packaged copy is
// used, and the file is downloaded again.
TEST_F(Update, AFileInTheDataFolderThatCannotBeReadGivesWayToThePackagedOne) {
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Quit();
    for (const char* name : {"encodeLua/lua/Update.dat", "Package/Extra.dat"}) {
        fs::remove(Persistent(name));
        // On Linux this file can be opened, but reading it from the start fails, since nothing is
        // mapped at address 0. That gives a read error whatever the user's rights are.
        fs::create_symlink("/proc/self/mem", Persistent(name));  // a file that fails every read
    }
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    ASSERT_TRUE(Shows("下载 Download"));
    ExpectExtra("extra 1");
    EXPECT_THAT(TakeWarnings(), testing::IsSupersetOf({HasSubstr("Update.dat in the data folder is not the one"),
                                                       HasSubstr("Extra.dat in the data folder is not the one")}));
    Accept();  // the updater and the extra again
    EXPECT_TRUE(Logs("game 2"));
}

// The server offers the content of the package again. Its files need no download, and the copies
// of release 2 have to go, or they would be played instead.
TEST_F(Update, GoingBackToThePackageDeletesTheDownloads) {
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    // Release 1 is published under version 3, because a list with a number below the installed 2
    // would not be taken.
    Numbered(1).Publish(published, 3);
    LaunchConsented();
    ASSERT_TRUE(Logs("game 1"));
    EXPECT_FALSE(fs::exists(Persistent(GameFile)));
    ExpectExtra("extra 1");
}

// The version number alone does not tell the two packages apart, so the second one has to be
// recognised by its content.
TEST_F(Update, ANewPackageOfTheSameVersionIsPlayedWithoutAPrompt) {
    // This clears the server's address as well, so both starts run from the package alone.
    environment.settings = {};
    LaunchConsented();
    ASSERT_TRUE(Logs("game 1"));
    Install(Numbered(5));
    LaunchConsented();
    EXPECT_TRUE(Logs("game 5"));
}

TEST_F(Update, AFailedVersionCheckSaysWhyAndCanBeTriedAgain) {
    server.On(Line + "/version.json", {.status = 500});
    LaunchConsented();
    ASSERT_TRUE(Shows("HTTP 500"));
    driver::Screenshot("update-failed");
    // The first is not JSON, the second is JSON but not an object, and the third has a field of
    // the wrong type. All of them have to be told as malformed.
    for (const char* record : {"<html>", "[]", R"({"InternalResourceVersion": "two"})"}) {
        server.On(Line + "/version.json", {.body = record});
        // The button repeats the check within the same run, so no new launch is needed between the
        // records.
        driver::Tap("Go");
        ASSERT_TRUE(Shows("malformed"));
    }
    // Nor is a real record with more fields than any could have, which would hold the game up one by one
    ValueMap crowded = ParseJson(ReadFile(published + "/version.json"), "version.json").AsMap();
    for (int i = 0; i < 2'000; ++i)
        crowded.Set(fmt::format("Field{}", i), i);
    server.On(Line + "/version.json", {.body = ToJson(crowded)});
    driver::Tap("Go");
    ASSERT_TRUE(Shows("malformed"));
    server.ServeFolder(Line, published);
    driver::Tap("Go");
    Accept();
    EXPECT_TRUE(Logs("game 2"));
}

// Plain HTTP is accepted from the server on this machine, as the other tests use it, and refused
// from elsewhere.
TEST_F(Update, ComesOverHttpsAndNeverOverPlainHttpFromElsewhere) {
    HttpServer secure(HttpServer::Scheme::Https);
    secure.ServeFolder(Line, published);
    environment.settings.Set("gameDomain", secure.Url());
    LaunchConsented();
    ASSERT_TRUE(Shows("certificate"));
    // The server's certificate is unknown to the game until its file is named here. The refusal
    // before this line shows that certificates are really checked.
    The<WebTrust>().certificateFile = secure.CertificateFile();
    driver::Tap("Go");
    Accept();
    ASSERT_TRUE(Logs("game 2"));

    // Names under .invalid are reserved and never resolve, so no other machine can be reached even
    // if the check did not hold.
    environment.settings.Set("gameDomain", "http://content.invalid");
    LaunchConsented();
    ASSERT_TRUE(Shows("only over HTTPS"));

    // A script can hand over an address of its own by firing the event. It has to meet the same
    // rule as an address from the settings, and so the check cannot sit in the settings' path
    // alone.
    Lua(R"(local version = Utility.CustomVersion.New()
        version.ResourceUrl = "http://content.invalid"
        GameEntry.Event:Fire(nil, LuaEventArgs.New(-1, version)))");
    Step(3);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("only over HTTPS:http://content.invalid/")));
}

TEST_F(Update, ABadListIsRefusedBeforeItIsStored) {
    // Nothing of a refused list is stored, so each launch starts from the same state and one
    // refusal cannot influence the next.
    const auto expectRefusal = [&](const std::string& reason) {
        LaunchConsented();
        ASSERT_TRUE(Shows(reason));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(reason)));
        EXPECT_FALSE(fs::exists(Persistent(VersionList::FileName)));
        EXPECT_THAT(Downloaded(), IsEmpty());
    };
    // These names climb out of the folder, are absolute, are empty or collide with the list's own
    // file. The lists here are unsigned, yet the names are what is complained of, so the entries
    // are looked at before the signature.
    for (const char* name : {"../escape", "/tmp/escape", "a/../../b", "", "GameFrameworkVersion"}) {
        PublishList(VersionList{3, {{name}}}.Write());
        expectRefusal("is invalid");
    }
    // The asset manager's files go by their own names, which may not be those of the lists and the record
    for (const char* name : {"GameFrameworkVersion.dat", "GameFrameworkVersionZip.txt", "Downloads.json", "../x"}) {
        PublishList(VersionList{3, {{name, 0, 0, false, ResourceEntry::ManagedGroup}}}.Write());
        expectRefusal("is invalid");
    }
    // Ordinary resources get .dat added to their names and the asset manager's do not. Both
    // entries would therefore be stored as x.dat, and one would overwrite the other.
    PublishList(VersionList{3, {{"x"}, {"x.dat", 0, 0, false, ResourceEntry::ManagedGroup}}}.Write());
    expectRefusal("is invalid");
    PublishList("{");
    expectRefusal("malformed");
    // One MiB of spaces shrinks to very little, and the record promises 100 bytes. Unpacking has
    // to stop at the promised length.
    PublishList(std::string(1 << 20, ' '), 100);
    expectRefusal("longer than announced");
    // The record still describes the list that was published before, so one stray byte fails its
    // length and hash.
    ReplaceFile(published + "/" + VersionList::CompressedFileName, "x");
    expectRefusal("length and hash");
}

TEST_F(Update, AHugeSizeIsCappedAndAnEmptyOneGivesNoNaN) {
    const std::string listen = R"(function LuaCNewUpdate.RequestUpdatePkgFile(bytes) print("asked", bytes) end
        function LuaCNewUpdate.ShowUpdateProgress(progress) print("progress", progress) end)";
    // 5 << 30 is 5,368,709,120 bytes, which does not fit into a signed 32-bit number. The script
    // has to be given the largest one, 2,147,483,647, and not a wrapped value.
    PublishList(Signed(VersionList{3, {{"huge", std::int64_t{5} << 30}}}));
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    Lua(listen);
    ASSERT_TRUE(Logs("asked\t2147483647"));

    Quit();
    // Starts from an empty folder again, so that nothing from the huge list plays a part.
    fs::remove_all(environment.dataFolder);
    VersionList empty{3, {{"empty"}}};
    // The file has no bytes but still needs the right hash, or it would be refused before its size
    // mattered.
    empty.resources[0].sha256 = Sha256("");
    PublishList(Signed(empty));
    ReplaceFile(published + "/empty.dat", "");
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    Lua(listen);
    ASSERT_TRUE(Logs("asked\t0"));
    // With a total of 0, dividing the bytes done by it would give 0/0. The progress has to be
    // reported as 0 instead.
    Lua("GameEntry.Event:Fire(nil, LuaEventArgs.New(-3))");
    EXPECT_TRUE(Logs("progress\t0"));
}

TEST_F(Update, AListIsBoundedBeforeItIsFetchedAndALongUnsignedOneCostsLittle) {
    const std::string list = ReadFile(published + "/" + VersionList::FileName);
    // The list itself is genuine, but the record announces 64 MiB for it. The game has to refuse
    // on the record alone, which the requests below confirm: the list is never asked for.
    PublishList(list, std::size_t{64} << 20);
    LaunchConsented();
    ASSERT_TRUE(Shows("which no version list is"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("which no version list is")));
    for (const HttpRequest& request : server.TakeRequests())
        EXPECT_THAT(request.path, testing::Not(HasSubstr(VersionList::CompressedFileName)));

    // Some hundred bytes, as they travel, of a list that used to be read for minutes before its signature was looked at
    std::string empties = R"({"version":3,"resources":[{})";
    // The first entry stands in the opening text, and the loop adds 319,999 more of three
    // characters each. That makes a text of about 960,000 characters, which compresses to less
    // than 1200 bytes.
    for (int i = 1; i < 320'000; ++i)
        empties += ",{}";
    PublishList(empties + "]}");
    ASSERT_LT(ReadFile(published + "/" + VersionList::CompressedFileName).size(), 1200u);
    LaunchConsented();
    ASSERT_TRUE(Shows("is invalid"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("is invalid")));
    EXPECT_FALSE(fs::exists(Persistent(VersionList::FileName)));
}

TEST_F(Update, LongFilesPlantedInTheDataFolderAreSetAsideAtOnce) {
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Quit();
    std::string empties = "[{}";
    for (int i = 1; i < 350'000; ++i)  // 1 MiB, which used to hold each start up for minutes
        empties += ",{}";
    ReplaceFile(environment.dataFolder + "/preferences.json", empties + "]");
    ReplaceFile(Persistent("Downloads.json"), empties + "]");
    LaunchConsented();
    // The downloaded updater is of release 2, but the record that spoke for it is now unreadable.
    // The packaged updater therefore runs.
    ASSERT_TRUE(Logs("updater 1"));
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("preferences cannot be read")));
}

// A record that came over HTTPS may name another address for the files. That address has to be
// reached over HTTPS as well: a file address, a bare path, plain HTTP and a redirect to plain HTTP
// are each refused.
TEST_F(Update, TheAddressThatTheRecordGivesKeepsTheTrustOfTheRecord) {
    HttpServer secure(HttpServer::Scheme::Https);
    secure.ServeFolder(Line, published);
    environment.settings.Set("gameDomain", secure.Url());
    // Changes the address in the published record, starts the game and gets it past the
    // certificate. The certificate has to be named at each launch, after the game has first
    // refused it.
    const auto launch = [&](const std::string& resourceUrl) {
        ValueMap record = ParseJson(ReadFile(published + "/version.json"), "version.json").AsMap();
        record.Set("ResourceUrl", resourceUrl);
        ReplaceFile(published + "/version.json", ToJson(record));
        LaunchConsented();
        ASSERT_TRUE(Shows("certificate"));
        The<WebTrust>().certificateFile = secure.CertificateFile();
        driver::Tap("Go");
    };
    const std::string folder = scratch / "folder";
    Numbered(2).Publish(folder, 2);
    for (const std::string& address : {FileAddress(folder), folder, server.Url(Line)}) {
        SCOPED_TRACE(address);
        launch(address);
        ASSERT_TRUE(Shows("not reached as safely as the record"));
        // The plain server has the same release ready, so an empty list of requests proves that it
        // was not even asked.
        EXPECT_THAT(server.TakeRequests(), IsEmpty());
        EXPECT_FALSE(fs::exists(Persistent(VersionList::FileName)));
    }
    // A script that hands the folder's genuine record over itself is held to the same trust.
    std::string handOver = "local version = Utility.CustomVersion.New()\n";
    const Value folderRecord = ParseJson(ReadFile(folder + "/version.json"), "version.json");
    for (const auto& [name, value] : folderRecord.AsMap())
        if (value.IsInteger())
            handOver += fmt::format("version.{} = {}\n", name, value.AsInteger());
    // Drops the errors of the launches above, so that the check below sees only those of the
    // handed-over record.
    TakeErrors();
    Lua(handOver + fmt::format(R"(version.ResourceUrl = "{}"
        GameEntry.Event:Fire(nil, LuaEventArgs.New(-1, version)))",
                               FileAddress(folder)));
    Step(30);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not reached as safely as the record:" + FileAddress(folder))));
    EXPECT_FALSE(fs::exists(Persistent(VersionList::FileName)));

    // The redirect starts on the HTTPS server and leads to the plain one. The rule has to hold for
    // the target of a redirect and not just for the address in the record.
    secure.On("/moved/*", {.status = 302, .headers = {{"Location", server.Url(Line + "/")}}});
    launch(secure.Url("/moved"));
    ASSERT_TRUE(Shows("is not followed: " + server.Url(Line + "/")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("is not followed")));
    EXPECT_THAT(server.TakeRequests(), IsEmpty());

    launch("");
    Accept();
    EXPECT_TRUE(Logs("game 2"));
}

// Five lists fail for different reasons: signed with another key, unsigned, changed after signing,
// and two settings that hold no usable key. In each case nothing may be stored or downloaded.
TEST_F(Update, AListThatTheMakerDidNotSignIsRefusedBeforeItIsStored) {
    const std::string other = scratch / "other";
    // The maker's list with an entry changed after signing
    VersionList changed = VersionList::Parse(ReadFile(published + "/" + VersionList::FileName));
    // Parsing keeps the signature, so the changed list still carries one. It was made for the old
    // length, though, and can no longer verify.
    std::ranges::find(changed.resources, "encodeLua/lua/Game", &ResourceEntry::name)->length += 1;
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { Numbered(2).Publish(other, 2, Release::SigningKey(2)); }, "does not verify against updatePublicKey"},
        {[&] { Numbered(2).Publish(other, 2, ""); }, "is not signed"},
        {[&] {
             Numbered(2).Publish(other, 2);
             PublishList(other, changed.Write());
         },
         "does not verify"},
        {[&] {
             Numbered(2).Publish(other, 2);
             environment.settings.Set("updatePublicKey", "");
         },
         "No update is taken: the setting updatePublicKey holds no key"},
        {[&] {
             Numbered(2).Publish(other, 2);
             environment.settings.Set("updatePublicKey", "short");
         },
         "holds no key"},
    };
    for (const auto& [serve, reason] : cases) {
        SCOPED_TRACE(reason);
        // A case may have altered the folder or the key setting, so both are set back before the
        // next one is served.
        fs::remove_all(other);
        environment.settings.Set("updatePublicKey", Release::PublicKey());
        serve();
        server.ServeFolder(Line, other);
        LaunchConsented();
        ASSERT_TRUE(Shows(reason));
        EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr(reason)));
        EXPECT_FALSE(fs::exists(Persistent(VersionList::FileName)));
        EXPECT_THAT(Downloaded(), IsEmpty());
    }
}

TEST_F(Update, ASignedListIsTakenOnlyAlongTheWayItBeganAndOnlyForward) {
    // By way of another hop on this machine, too
    server.On(Line + "/" + VersionList::CompressedFileName,
              {.status = 302, .headers = {{"Location", server.Url("/hop")}}});
    // The first redirect stays on this server and the second leaves it. Each hop has to be
    // checked, and the request for /hop shows that the first was indeed followed.
    server.On("/hop", {.status = 302, .headers = {{"Location", "http://content.invalid/list"}}});
    LaunchConsented();
    ASSERT_TRUE(Shows("A redirect that leaves the trust of its origin is not followed: http://content.invalid/list"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("A redirect")));
    EXPECT_THAT(server.TakeRequests(), testing::Contains(testing::Field(&HttpRequest::path, "/hop")));
    server.On(Line + "/" + VersionList::CompressedFileName,
              {.status = 302,
               .headers = {{"Location", server.Url(std::string("/moved/") + VersionList::CompressedFileName)}}});
    // A redirect that stays on the same server is followed, and the update then runs as usual.
    server.ServeFolder("/moved", published);
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));

    // An older list is not taken, and what is installed is played on
    Numbered(1).Publish(published, 1);
    LaunchConsented();
    ASSERT_TRUE(Logs("game 2"));
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(
                    HasSubstr("The version list's resource version 1 is below the installed 2, so it is not taken")));
    Numbered(2).Publish(published, 2);
    // Forgets the requests of the earlier launches, so that the check below covers the next one
    // alone.
    server.TakeRequests();
    LaunchConsented();
    ASSERT_TRUE(Logs("game 2"));
    EXPECT_THAT(Downloaded(), IsEmpty());
}

// Replies without an end are tried in two places, first for the version list at the start and then
// for a bundle after the player has agreed. They come as an error page and as a redirect.
TEST_F(Update, AnEndlessErrorPageOrRedirectIsCutShort) {
    for (const int status : {404, 302}) {
        SCOPED_TRACE(status);
        for (const std::string& file : {std::string(VersionList::CompressedFileName), GameFile})
            server.On(Line + "/" + file, {.status = status, .body = std::string(1 << 16, 'x'), .endless = true});
        LaunchConsented();
        ASSERT_TRUE(Shows("longer than"));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("longer than 4194304 bytes")));
        Quit();
        // The proper list has to be served for a moment, or the game would never get as far as the
        // prompt. The endless replies come back afterwards, before the download starts.
        server.ServeFolder(Line, published);
        LaunchConsented();
        ASSERT_TRUE(Shows("下载 Download"));
        for (const std::string& file : {std::string(VersionList::CompressedFileName), GameFile})
            server.On(Line + "/" + file, {.status = status, .body = std::string(1 << 16, 'x'), .endless = true});
        host::GameEntry::Resource()->updateRetryCount = 1;
        Accept();
        ASSERT_TRUE(Logs("game 1"));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The update has failed")));
        Quit();
        // Without this the second status would start with the list that the first round has
        // stored.
        fs::remove_all(environment.dataFolder);
        server.ServeFolder(Line, published);
    }
    // Multiplication comes before the shift, so the limit is 128 << 20, or 134,217,728 bytes, for
    // all the rounds together.
    EXPECT_LT(server.EndlessBytesSent(), std::size_t{4} * 32 << 20);
}

TEST_F(Update, AFileWhoseShaIsNotTheListsIsNotKept) {
    VersionList list = VersionList::Parse(ReadFile(published + "/" + VersionList::FileName));
    // Only the SHA-256 is changed and the list is signed again. The signature, the length and the
    // other hash all match, so this one check has to refuse the file.
    std::ranges::find(list.resources, "encodeLua/lua/Game", &ResourceEntry::name)->sha256 = Sha256("another");
    PublishList(Signed(list));
    LaunchConsented();
    ASSERT_TRUE(Shows("下载 Download"));
    host::GameEntry::Resource()->updateRetryCount = 1;
    host::WXPlayerPrefs::SetString("logWarnOpenStatu", "1");
    Accept();
    ASSERT_TRUE(Logs("game 1"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("SHA-256 is not the one that the signed version list names")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The update has failed")));
    EXPECT_FALSE(fs::exists(Persistent(GameFile)) || fs::exists(Persistent(GameFile + ".download")));
}

TEST_F(Update, WhatIsPutIntoTheDataFolderIsNotRun) {
    const std::string planted = PlantedUpdater(scratch / "planted");
    const std::string updater = "encodeLua/lua/Update.dat";
    LaunchConsented();  // which wipes the data folder of an earlier package
    ASSERT_TRUE(Logs("updater 1"));
    Quit();
    // The file is put in by hand, without a record that it was ever downloaded.
    ReplaceFile(Persistent(updater), planted);
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("is not the one that the signed version list names")));
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    ExpectExtra("extra 2");

    // Files that have been changed since they arrived, and a record that vouches for them
    Quit();
    server.TakeRequests();
    ReplaceFile(Persistent(updater), planted);
    std::string extra = ReadFile(Persistent("Package/Extra.dat"));
    // One flipped bit leaves the length as it was. The record still speaks for this file, so its
    // content has to be compared.
    extra[extra.size() / 2] ^= 1;
    ReplaceFile(Persistent("Package/Extra.dat"), extra);
    LaunchConsented();
    ASSERT_TRUE(Logs("updater 1"));
    Accept();  // the updater again, which the record no longer vouches for
    ASSERT_TRUE(Logs("game 2"));
    // The extra is not downloaded again in this run although its bytes have changed. What the game
    // then gets is the packaged copy.
    EXPECT_THAT(Downloaded(), ElementsAre("Update"));
    ExpectExtra("extra 1");  // the packaged copy
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Update.dat in the data folder is not the one"),
                                            HasSubstr("Extra.dat in the data folder is not the one")));
    for (const std::string& line : TakeLog())
        EXPECT_THAT(line, testing::Not(HasSubstr("planted")));
}

TEST_F(Update, AListBelowThePackageOrWhatWasInstalledIsNotTakenThoughItIsStored) {
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Quit();
    // The maker's list of version 2, its files, and a record that ties them to whatever package is installed
    std::map<std::string, std::string> planted;
    for (const auto& entry : fs::recursive_directory_iterator(environment.PersistentFolder()))
        if (entry.is_regular_file())
            planted[entry.path()] = ReadFile(entry.path());
    // Restores the folder as release 2 left it, whatever has been installed since. The record must
    // name the present package by the hash of its list; otherwise the folder would pass for that
    // of an earlier package and be wiped before the version check.
    const auto plant = [&] {
        Quit();
        fs::remove_all(environment.PersistentFolder());
        for (const auto& [path, bytes] : planted)
            ReplaceFile(path, bytes);
        const std::string record = Persistent(VersionList::RecordFileName);
        ValueMap downloads = ParseJson(ReadFile(record), record).AsMap();
        downloads.Set("version", HashCode(ReadFile(environment.contentFolder + "/" + VersionList::FileName)));
        ReplaceFile(record, ToJson(downloads));
    };
    const auto expectRefusal = [&](const std::string& packaged, const std::string& installed) {
        LaunchConsented();
        ASSERT_TRUE(Logs("updater " + packaged));
        // Nor is the server's list of the same version, and the package's content is played on
        ASSERT_TRUE(Logs("game " + packaged));
        const std::string below = "The version list's resource version 2 is below the installed " + installed;
        // Two warnings are due, one for the list stored in the folder and one for the same version
        // on the server.
        EXPECT_THAT(
            TakeWarnings(),
            testing::IsSupersetOf(
                {HasSubstr("The stored version list is not taken, so the package's content is played: " + below),
                 HasSubstr(below + ", so it is not taken")}));
        EXPECT_THAT(TakeErrors(), IsEmpty());
    };

    // A newer package
    Numbered(5).Publish(environment.contentFolder, 5);
    plant();
    expectRefusal("5", "5");

    // A newer update that this data folder has installed
    Install(Numbered(1));
    Numbered(3).Publish(published, 3);
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 3"));
    Numbered(2).Publish(published, 2);
    plant();
    // The planting has replaced the whole persistent folder, yet version 3 still counts as
    // installed. That number therefore has to be remembered outside that folder.
    expectRefusal("1", "3");
}

// Offers update packs to the script function that unpacks them. The three folders hold the same
// content and differ in one respect each: one is right, one is signed with another key, and one
// has version 0, below the installed 1. A refusal so has a single cause.
class UpdatePack : public Game {
protected:
    UpdatePack() {
        Bare("two").Publish(two, 2);
        Bare("two").Publish(stranger, 2, Release::SigningKey(2));
        Bare("two").Publish(older, 0);
    }

    /// What `PlayBare` plays, with a probe.
    static Release Bare(const std::string& probe) {
        return WithProbe(Release(), probe).PutScript("Game/Main", BareMain);
    }

    /// Unpacks the pack into the data folder as the scripts would, and answers what the call returned.
    std::string Unpack(const std::string& pack) {
        ReplaceFile(scratch / "update.pack", pack);
        return UnpackWritten();
    }

    // pcall turns a refusal into return values, so the answer is "true" or "false" followed by the
    // message. This is apart from Unpack for a test that builds its pack on disk.
    std::string UnpackWritten() {
        return Lua(fmt::format("return pcall(CLuaFunction.UnpackUpdateFile, '{}', Engine.persistentFolder)",
                               std::string(scratch / "update.pack")));
    }

    /// The next start, with release 2 on the server, gives the probe of the pack and has nothing left to download.
    void StartsAgainWithTwo() {
        // The server ends with this method, while gameDomain goes on naming it. A test that
        // launches again afterwards has to change the setting first.
        HttpServer server;
        server.ServeFolder(Line, two);
        environment.settings.Set("gameDomain", server.Url().substr(std::strlen("http://")));
        LaunchConsented();
        ASSERT_TRUE(Logs("scripts took over"));
        Lua(ReadProbe);
        EXPECT_TRUE(Logs("probe:\ttwo"));
        EXPECT_THAT(server.TakeRequests(), testing::SizeIs(1));  // the version
    }

    const std::string two = scratch / "two";
    const std::string stranger = scratch / "stranger";
    const std::string older = scratch / "older";
};

TEST_F(UpdatePack, CountsAsSoonAsItIsUnpackedWithTheMakersListOfItsFiles) {
    const std::vector<std::string> copies = {"managed/probe", "StreamingAssets", "AssetRelateData.txt"};
    std::vector<std::string> listed = copies;
    listed.emplace_back(VersionList::FileName);
    // Files without a list are unpacked but not used, since the list in force does not name them.
    // A list that is refused leaves them equally without effect, and only the last case brings the
    // probe of release 2. It has to stay last, because the starts below use the folder that it
    // leaves.
    const struct {
        std::string folder;
        std::vector<std::string> files;
        std::string unpacked;
        std::string probe;
    } cases[] = {
        {two, {}, "true", "one"},
        {two, copies, "true", "one"},
        {stranger, listed,
         "false CLuaFunction.UnpackUpdateFile: The update pack's version list is refused: The "
         "version list's signature does not verify against updatePublicKey",
         "one"},
        {older, listed,
         "false CLuaFunction.UnpackUpdateFile: The update pack's version list is refused: The "
         "version list's resource version 0 is below the installed 1",
         "one"},
        {two, listed, "true", "two"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.folder + " " + Join(each.files, " "));
        Quit();
        fs::remove_all(environment.dataFolder);
        PlayBare(Bare("one"));
        // The case without files is the baseline: no pack is unpacked, and the packaged probe
        // answers without a warning.
        if (!each.files.empty()) {
            EXPECT_EQ(Unpack(PackOf(each.folder, each.files)), each.unpacked);
        }
        Lua(ReadProbe);
        EXPECT_TRUE(Logs("probe:\t" + each.probe));
        // The warning is due only when the pack left a copy that no accepted list names. Both the
        // baseline and the accepted pack have to be quiet.
        if (each.probe == "one" && !each.files.empty()) {
            EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("managed/probe in the data folder is not the one")));
        } else {
            EXPECT_THAT(TakeWarnings(), IsEmpty());
        }
    }

    // From the next start on too, as downloads would
    StartsAgainWithTwo();

    // And without a server, where the only list there is to fetch is the package's older one
    environment.settings.Set("gameDomain", "");
    LaunchConsented();
    ASSERT_TRUE(Logs("scripts took over"));
    Lua(ReadProbe);
    EXPECT_TRUE(Logs("probe:\ttwo"));
    EXPECT_THAT(TakeWarnings(),
                ElementsAre(HasSubstr("resource version 1 is below the installed 2, so it is not taken")));
}

// A leading ./ means the same file on disk. Names have to be brought to one form before they are
// compared, or the list would slip by unvetted and the files would not be found in it.
TEST_F(UpdatePack, ARecordMeansItsFileHoweverItsNameIsSpelt) {
    PlayBare(Bare("one"));
    const std::string list = std::string("./") + VersionList::FileName;
    ASSERT_EQ(Unpack(PackOf(two, {"./managed/probe", "StreamingAssets", "AssetRelateData.txt", list})), "true");
    Lua(ReadProbe);
    ASSERT_TRUE(Logs("probe:\ttwo"));
    // A stranger's list so spelt is refused too, and leaves the list that was taken in its place
    EXPECT_THAT(Unpack(PackOf(stranger, {list})), HasSubstr("The update pack's version list is refused"));
    StartsAgainWithTwo();
}

TEST_F(UpdatePack, ItsVersionListIsVettedHoweverItIsNamedOnceAndWithinBounds) {
    const std::string list = VersionList::FileName;
    PlayBare(Bare("one"));
    ASSERT_EQ(Unpack(PackOf(two, {"managed/probe", "StreamingAssets", "AssetRelateData.txt", list})), "true");
    // The hash of the accepted list is the measure for all that follows: after each refusal the
    // stored list still has to have it.
    const std::string taken = Sha256(ReadFile(Persistent(list)));
    const std::string refused = "false CLuaFunction.UnpackUpdateFile: The update pack";
    const std::string stranger = refused + "'s version list is refused: The version list's signature does not verify";
    // Two spellings try to pass a foreign list off as an ordinary file. A pack with two lists is
    // refused in either order, so it does not matter whether the first or the last one would have
    // won.
    const struct {
        std::string pack;
        std::string unpacked;
    } cases[] = {
        {PackOf(this->stranger, {"./" + list}), stranger},
        {PackOf(this->stranger, {".//" + list}), stranger},
        {PackOf(two, {list}) + PackOf(this->stranger, {list}), refused + " carries the version list twice"},
        {PackOf(this->stranger, {list}) + PackOf(two, {list}), refused + " carries the version list twice"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(Unpack(each.pack), testing::StartsWith(each.unpacked));
        EXPECT_EQ(Sha256(ReadFile(Persistent(list))), taken);
    }

    // A record as long as it says, but of nothing that a list could be, is not read
    const std::string header = fmt::format("{:02x}{}{:08x}", list.size(), list, VersionList::LongestText + 1);
    ReplaceFile(scratch / "update.pack", header);
    // Lengthens the file with zero bytes to the size that the header promises, without building
    // such a text in memory. The list is then one byte over the limit, and its record is not cut
    // short.
    fs::resize_file(scratch / "update.pack", header.size() + VersionList::LongestText + 1);
    EXPECT_EQ(UnpackWritten(),
              fmt::format("{}'s version list is longer than {} bytes", refused, VersionList::LongestText));
    EXPECT_EQ(Sha256(ReadFile(Persistent(list))), taken);

    Lua(ReadProbe);
    EXPECT_TRUE(Logs("probe:\ttwo"));
}

// The stored copy is compared with the list each time it is loaded, not only when it is unpacked.
// A copy that has changed since gives way to the packaged one.
TEST_F(UpdatePack, ACopyChangedAfterItWasVouchedForGivesWayToThePackagedOne) {
    PlayBare(Bare("one"));
    ASSERT_EQ(Unpack(PackOf(two, {"managed/probe", "StreamingAssets", "AssetRelateData.txt", VersionList::FileName})),
              "true");
    Lua(ReadProbe);
    ASSERT_TRUE(Logs("probe:\ttwo"));
    // The same length, so that only its bytes can tell
    std::string changed = ReadFile(Persistent("managed/probe"));
    changed[changed.size() / 2] ^= 1;
    ReplaceFile(Persistent("managed/probe"), changed);
    // Unloading makes the next call read the bundle again, as an asset in memory would hide the
    // change.
    Lua("CAssetManager.UnloadAsset('Probe/hello.txt')");
    EXPECT_EQ(Lua("return CAssetManager.GetAsset('Probe/hello.txt').bytes"), "one");
    Lua("CAssetManager.UnloadAsset('Probe/hello.txt')");
    // Loading in the background takes another way through the code and has to make the same check.
    // Each of the two loads gives its own warning.
    Lua("CAssetManager.LoadResAsync('Probe/hello.txt', function(asset) print('later:', asset.bytes) end)");
    EXPECT_TRUE(Logs("later:\tone"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("managed/probe in the data folder is not the one"),
                                            HasSubstr("managed/probe in the data folder is not the one")));

    // The map, read as a web address, too: this one would send the probe to a bundle that is not there
    std::string map = ReadFile(Persistent("AssetRelateData.txt"));
    const std::size_t home = map.find("|managed/probe");
    ASSERT_NE(home, std::string::npos);
    // The replacement has the same length, so the map keeps its size and only its content has
    // changed. The bundle it now names does not exist.
    map.replace(home, std::strlen("|managed/probe"), "|managed/probf");
    ReplaceFile(Persistent("AssetRelateData.txt"), map);
    // Both files in the data folder are now refused. The packaged map leads to the probe, whose
    // changed copy gives way in turn, and so the packaged text comes out.
    Lua(ReadProbe);
    EXPECT_TRUE(Logs("probe:\tone"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("AssetRelateData.txt in the data folder is not the one"),
                                            HasSubstr("managed/probe in the data folder is not the one")));
}

TEST_F(Update, TheAssetManagersFilesComeWithTheUpdate) {
    // Takes the place of what the fixture has installed and published, with the asset manager's
    // bundle added to both releases. This has to happen before the first launch.
    Install(WithProbe(Numbered(1), "one"));
    WithProbe(Numbered(2), "two").Publish(published, 2);
    LaunchConsented();
    Accept();
    ASSERT_TRUE(Logs("game 2"));
    Lua(ReadProbe);
    EXPECT_TRUE(Logs("probe:\ttwo"));

    server.TakeRequests();
    LaunchConsented();
    ASSERT_TRUE(Logs("game 2"));
    Lua(ReadProbe);
    EXPECT_TRUE(Logs("probe:\ttwo"));
    EXPECT_THAT(server.TakeRequests(), testing::SizeIs(1));  // the version, and nothing to download
}

}  // namespace
