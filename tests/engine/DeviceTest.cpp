/*
 * Checks what the engine keeps on and asks of the device: stored preferences, opening web
 * addresses, and calls to and from the Android side. The preference tests write files into a
 * scratch folder and use Restart to force a save and a fresh load. The others read what a scripted
 * Android was asked to do, or what it sent back, and the warnings left behind.
 */
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "support/ScriptedAndroid.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

using DeviceTest = World;

TEST_F(DeviceTest, PreferencesAreSavedAtQuitAndKeepTheirTypes) {
    The<Preferences>().SetInt("level", 7);
    The<Preferences>().SetFloat("volume", 1);
    // A number that is not finite comes back as 0 instead of the fallback 5, so the key itself is
    // kept.
    The<Preferences>().SetFloat("broken", NAN);
    The<Preferences>().SetString("name", "小\"厨\"\n");
    The<Preferences>().SetInt("gone", 1);
    The<Preferences>().Remove("gone");
    Restart();

    const Preferences& stored = The<Preferences>();
    EXPECT_EQ(stored.GetInt("level"), 7);
    EXPECT_EQ(stored.GetFloat("volume"), 1);
    EXPECT_EQ(stored.GetFloat("broken", 5), 0);
    EXPECT_EQ(stored.GetString("name"), "小\"厨\"\n");
    EXPECT_FALSE(stored.Has("gone"));
    // A whole float such as 1 must not turn into an integer on its way through the file; a read
    // with the wrong type gives the fallback.
    EXPECT_EQ(stored.GetInt("volume", -1), -1);
    EXPECT_EQ(stored.GetString("level", "none"), "none");
}

TEST_F(DeviceTest, CorruptPreferencesAreSetAsideAndAHalfWrittenSaveIsIgnored) {
    ReplaceFile(scratch / "data/preferences.json", "{\"level\": 7");
    The<Preferences>().SetInt("level", 1);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("set aside")));
    Restart();
    EXPECT_EQ(ReadFile(scratch / "data/preferences.json.corrupt"), "{\"level\": 7");

    // An interrupted save leaves this neighbour file behind. The value must still come from the
    // finished file, which the restart wrote.
    ReplaceFile(scratch / "data/preferences.json.writing", "{\"lev");
    EXPECT_EQ(The<Preferences>().GetInt("level"), 1);
}

TEST_F(DeviceTest, PreferencesLongerThanAGameStoresAreSetAsideUnread) {
    // This is valid JSON, but the padding alone is as long as the limit, so level reads as 0
    // rather than 7.
    const std::string planted = R"({"level": 7, "pad": ")" + std::string(Preferences::LongestFile, ' ') + "\"}";
    ReplaceFile(scratch / "data/preferences.json", planted);
    EXPECT_EQ(The<Preferences>().GetInt("level"), 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("set aside")));
    EXPECT_EQ(std::filesystem::file_size(scratch / "data/preferences.json.corrupt"), planted.size());
}

TEST_F(DeviceTest, OnlyAWebAddressIsOpened) {
    ScriptedAndroid& android = ScriptedAndroid::Install();
    // The scheme is matched in either case but has to be complete: the first two pass, and the
    // other eight give a warning each.
    for (const char* url : {"https://a.test/?q=1;2", "HTTP://a.test", "--help", "/bin/sh", "", "-x:y",
                            "file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end", "https"})
        The<Device>().OpenUrl(url);
    EXPECT_THAT(android.TakeCalls(), ElementsAre(R"(OpenUrl["https://a.test/?q=1;2"])", R"(OpenUrl["HTTP://a.test"])"));
    EXPECT_THAT(TakeWarnings(), SizeIs(8));
}

struct Bridge : Component {
    static void Describe(TypeBuilder<Bridge>& type) { type.Base<Component>().Message<&Bridge::Answer>("Answer"); }
    void Answer(const std::string& text) { answer = text; }
    std::string answer;
};

TEST_F(DeviceTest, TheAndroidSideAnswersANamedObjectInTheNextFrame) {
    EXPECT_THAT([] { AndroidObject::Activity()->Call("Ask"); }, FailsWith("has no method Ask"));

    const Ref<Bridge> bridge = Node::Create("Bridge")->Add<Bridge>();
    // Messages wait for the next Step, so the answer is still empty right after sending. An
    // unknown receiver leads to a warning, not an error.
    AndroidSide::SendMessage("Bridge", "Answer", "yes");
    AndroidSide::SendMessage("Nobody", "Answer", "no");
    EXPECT_EQ(bridge->answer, "");
    Step();
    EXPECT_EQ(bridge->answer, "yes");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Nobody")));
}

}  // namespace
