/*
 * Exercises the lower layer of the host: singleton lookup, addresses built from settings, the
 * switched script log, time stamps, the notification hub and two kinds of encryption. Much of this
 * code reads shared state, such as the settings of The<Environment>() or the clock of The<Time>(),
 * so a test sets that state before the call that depends on it.
 */
#include "engine/core/Time.h"
#include "framework/formats/Encryption.h"
#include "host/base/ProjectSetting.h"
#include "host/base/ScriptLog.h"
#include "host/script/NotifyCenter.h"
#include "host/util/WXPlayerPrefs.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace host;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

using HostBase = World;

struct Manager : MonoSingleton<Manager> {
    static constexpr const char* FullName = "Some.Manager";
    void Init() override { ++inits; }
    int inits = 0;
};

TEST_F(HostBase, ASingleInstanceIsAdoptedFoundOrMade) {
    const Ref<Manager> first = Node::Create("First")->Add<Manager>();
    const Ref<Manager> second = Node::Create("Second")->Add<Manager>();
    EXPECT_EQ(first, &Manager::instance());
    DestroyNow(first->Owner());
    EXPECT_EQ(second, &Manager::instance());
    // Init goes with making an instance, not with adopting one: the component found on a node
    // still counts 0, the one made once none is left counts 1.
    EXPECT_EQ(second->inits, 0);
    DestroyNow(second->Owner());
    EXPECT_EQ(Manager::instance().Owner().Name(), "Singleton of Some.Manager");
    EXPECT_EQ(Manager::instance().inits, 1);
}

TEST_F(HostBase, TheAddressesAreDerivedFromTheSettings) {
    The<Environment>().settings = {{"gameDomain", "cdn.test"}, {"gameVer", 2}};
    EXPECT_EQ(ProjectSetting::instance().fontURL, "cdn.test/LuaGame/Quillaban/Font/ximaiti.ttf");
}

TEST_F(HostBase, TheScriptLogNeedsItsSwitches) {
    CLuaFunction::LogError("unseen");
    ProjectSetting::instance().debug = true;
    CLuaFunction::Log(nullptr);
    // Debug is on, but the stored switch is not yet "1", so this warning is dropped.
    CLuaFunction::LogWarning("unseen");
    WXPlayerPrefs::SetString("logWarnOpenStatu", "1");
    CLuaFunction::LogWarning("{} seen", 1);
    EXPECT_THAT(TakeLog(), ElementsAre(MatchesRegex(R"(  时间:[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\.[0-9]{3})")));
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::StartsWith("1 seen  时间:")));
}

TEST_F(HostBase, TimeStampsRoundHalvesToEven) {
    for (const int milliseconds : {1500, 2500}) {
        // 1.5 s and 2.5 s both give 2; rounding halves up would turn the second into 3.
        The<Time>().wallClock = [=] { return std::chrono::system_clock::time_point(milliseconds * 1ms); };
        EXPECT_EQ(CLuaFunction::CurrentTimeStamp(false), 2);
        EXPECT_EQ(CLuaFunction::CurrentTimeStamp(true), milliseconds);
    }
}

TEST_F(HostBase, TheHubCallsTheListThatTheSendBeganWith) {
    using Hub = NotifyCenter<int, int>;
    Hub hub;
    std::string calls;
    const Hub::Callback a = Hub::MakeCallback([&](int) { calls += 'a'; });
    const Hub::Callback b = Hub::MakeCallback([&](int) {
        calls += 'b';
        hub.RemoveNotify(1, a);
    });
    // The list starts as a, b, a. The first send calls all three although b removes an a
    // meanwhile; that takes out the last one, so the second send gives "ab" and the third "b".
    for (const Hub::Callback& callback : {a, b, a, Hub::Callback()})
        hub.Register(1, callback);
    for (int i = 0; i < 3; ++i, calls += ' ')
        hub.Send(1, 0);
    EXPECT_EQ(calls, "aba ab b ");
    EXPECT_TRUE(hub.HasRegister(1, a));
    hub.RemoveNotify(1, b);
    EXPECT_THAT(hub.Keys(), IsEmpty());
}

TEST_F(HostBase, TheScrambleCoversOnlyTheBeginning) {
    using namespace framework::Encryption;
    // Over zero bytes the XOR leaves the key itself, so the tail shows -2 in little-endian order,
    // and the one byte past the scrambled length stays zero.
    std::string bytes(ScrambledLength + 1, '\0');
    GetQuickSelfXorBytes(bytes, KeyOf(-2));
    EXPECT_EQ(bytes.substr(ScrambledLength - 4), std::string("\xFE\xFF\xFF\xFF\0", 5));
    EXPECT_THAT([&] { GetQuickXorBytes(bytes, std::nullopt); }, FailsWith("Code is invalid."));
    EXPECT_THAT([&] { GetQuickXorBytes(bytes, ""); }, FailsWith("Code length is invalid."));
}

TEST_F(HostBase, TextEncryptionAgreesWithOpenSsl) {
    using namespace framework::Encryption;
    EXPECT_THAT([] { Encrypt("x"); }, FailsWith("is empty"));
    // The three-byte key is filled up with zeros to the 16 bytes of AES-128, as in the command
    // below.
    The<Environment>().settings = {{"EncryptionKey", "key"}, {"EncryptionIV", "0123456789abcdef"}};
    // printf 小院 | openssl enc -aes-128-cbc -K 6b657900000000000000000000000000 -iv 30313233343536373839616263646566
    // -a
    EXPECT_EQ(Encrypt("小院"), "zLg3NT6u+PXqShYVv4F7mw==");
    EXPECT_EQ(AESDecryp2("7a4c67334e5436752b50587153685956763446376d773d3d"), "小院");
}

}  // namespace
