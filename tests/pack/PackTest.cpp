/*
 * Checks the bundle format and the packer from end to end. The first tests write bundles in memory
 * and read them back through each way of opening them, damage included, or plan which bundle takes
 * which file. The later ones put sources into the scratch folder and run the packer over them,
 * either as a function or as the real program, and then read its output as the game would.
 * Signatures are checked against keys that openssl makes during the test.
 */
#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Process.h"
#include "engine/crypto/Crypto.h"
#include "engine/scene/Template.h"
#include "framework/formats/VersionList.h"
#include "pack/steps/Art.h"
#include "pack/steps/Bundles.h"
#include "pack/steps/Pack.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;

using Bundles = World;

// The promise is taken by value so that it lives in the coroutine's frame. The pointer's target
// belongs to the caller and has to outlive the wait.
Routine Await(Promise<std::shared_ptr<Bundle>> promise, std::shared_ptr<Bundle>* bundle) {
    *bundle = co_await promise;
}

TEST_F(Bundles, OpenFromMemoryAndFromAFileAtAnOffset) {
    const std::string bytes = Bundle::Write("menu", {{"UI/Menu.json", R"({"name": "Menu"})"}, {"empty.txt", ""}});
    // The prefix is exactly 8 bytes long, which is the offset given when the file is opened.
    ReplaceFile(scratch / "menu", "8 bytes!" + bytes);
    std::shared_ptr<Bundle> later;
    StartDetached(Await(Bundle::FromFileAsync(scratch / "menu", 8), &later));
    std::shared_ptr<Bundle> laterInMemory;
    StartDetached(Await(Bundle::FromMemoryAsync(bytes), &laterInMemory));
    ASSERT_TRUE(RunUntil([&] { return later && laterInMemory; }));

    for (const auto& bundle :
         {Bundle::FromMemory(bytes), Bundle::FromFile(scratch / "menu", 8), later, laterInMemory}) {
        EXPECT_EQ(bundle->Name(), "menu");
        // The order ignores case; by plain byte values the capital U would come first.
        EXPECT_THAT(bundle->Paths(), ElementsAre("empty.txt", "UI/Menu.json"));
        // Lookup ignores case and takes a name without its extension, but the next lines show that
        // both spellings give the same object and that a mere beginning of a name finds nothing.
        EXPECT_EQ(std::dynamic_pointer_cast<Template>(bundle->Find("ui/menu"))->Root().Name(), "Menu");
        EXPECT_EQ(bundle->Find("ui/menu"), bundle->Find("UI/Menu.json"));
        EXPECT_EQ(bundle->Find("ui/men"), nullptr);
    }
}

TEST_F(Bundles, AnyCutOrChangedByteIsRefused) {
    const std::string bytes = Bundle::Write("b", {{"a.txt", "some text"}});
    // One bit is flipped in every position in turn, and every shorter prefix is tried, beginning
    // with the empty one. Names and lengths are thus covered as much as the contents.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] ^= 0x10;
        EXPECT_THROW(Bundle::FromMemory(changed), Error);
        EXPECT_THROW(Bundle::FromMemory(bytes.substr(0, i)), Error);
    }
}

TEST_F(Bundles, DependenciesAreFoundAndCyclesEnd) {
    const auto plans = pack::PlanBundles(
        R"([{"name": "a", "contents": ["t/"]}, {"name": "b", "contents": [{"from": "t/b/", "to": "B/"}]}])",
        {{"t/a.json", R"({"peer": ["@B/x:Gadget"]})"}, {"t/b/x.json", "{}"}});
    EXPECT_THAT(plans[0].dependencies, ElementsAre("b"));
    EXPECT_THAT(plans[1].files, ElementsAre(testing::Key("B/x.json")));
    EXPECT_THAT([] { pack::PlanBundles("[]", {{"stray", ""}}); }, FailsWith("no bundle takes stray"));

    BundleManifest manifest;
    // a leads to b and b back to a, each time in another case. The walk must compare names without
    // case to end, and it leaves out the bundle that was asked about.
    manifest.bundles = {{"a", {"B"}}, {"b", {"c", "A"}}};
    EXPECT_THAT(manifest.AllDependencies("a"), ElementsAre("B", "c"));
}

// Noise and an atlas are included because random numbers or an unstable order would show there as
// different bytes.
TEST_F(Bundles, PackingTwiceGivesTheSameBytes) {
    const pack::Files content{
        {"settings.json", "{}"},
        {"bundles.json", R"([{"name": "builtin", "kind": "BuiltIn", "contents": ["art/", "sounds/"]}])"},
        {"art/a/emoji.json", R"({"apple": "🍎"})"},
        {"art/a/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><circle r="4"/></svg>)"},
        {"sounds/Ping.json", R"([{"pitch": "F#5", "wave": "Noise"}])"},
    };
    for (const auto& [path, bytes] : content)
        ReplaceFile(scratch / ("source/" + path), bytes);
    pack::Pack({scratch / "source", scratch / "first"});
    pack::Pack({scratch / "source", scratch / "second"});

    EXPECT_EQ(ReadFile(scratch / "first/builtin.dat"), ReadFile(scratch / "second/builtin.dat"));
    EXPECT_THAT(Bundle::FromFile(scratch / "first/builtin.dat")->Paths(),
                ElementsAre("art/a/apple.sprite", "art/a/atlas0.png", "art/a/dot.sprite", "sounds/Ping.wav"));
}

TEST_F(Bundles, ASignedPackNamesEachFileWithItsShaAndTrustsItsKey) {
    using framework::VersionList;
    ReplaceFile(scratch / "source/settings.json", R"({"debug": false})");
    ReplaceFile(scratch / "source/bundles.json", R"([{"name": "Package/Menu", "contents": ["ui/"]}])");
    ReplaceFile(scratch / "source/ui/Menu.json", R"({"name": "Menu"})");
    RunProcess({"openssl", "genpkey", "-algorithm", "ed25519", "-out", scratch / "maker.pem"});
    // Runs the built program and not the function, so that its arguments, exit code and messages
    // are tested too.
    const auto pack = [&](const std::string& key) {
        return RunProcess({ProgramFolder() + "/quillaban-pack", scratch / "source", scratch / "out",
                           "--resource-version", "4", "--signing-key", key},
                          true);
    };
    ASSERT_EQ(pack(scratch / "maker.pem").exitCode, 0);

    const std::string publicKey = PublicKeyOfEd25519(ReadFile(scratch / "maker.pem"));
    VersionList list = VersionList::Parse(ReadFile(scratch / ("out/" + std::string(VersionList::FileName))));
    EXPECT_TRUE(list.IsSignedBy(publicKey));
    EXPECT_EQ(list.version, 4);
    // The list holds the hash of the packed file as it lies on disk.
    EXPECT_EQ(list.resources.at(0).sha256, Sha256(ReadFile(scratch / "out/Package/Menu.dat")));
    // The packer writes the public half of the key into the settings, where the game finds it for
    // checking later lists.
    EXPECT_EQ(ParseJson(ReadFile(scratch / "out/settings.json"), "settings")["updatePublicKey"].ToText(),
              ToBase64(publicKey));
    // The signature stays the same while the version changes, so it must no longer fit.
    list.version = 5;
    EXPECT_FALSE(list.IsSignedBy(publicKey));
    EXPECT_FALSE(VersionList::Parse(R"({"version": 4, "resources": [{"name": "a", "length": 1, "hash": 2}]})")
                     .IsSignedBy(publicKey));

    // What the signature covers is what the game reads: a change of spelling keeps it, any other change does not.
    const std::string text = ReadFile(scratch / ("out/" + std::string(VersionList::FileName)));
    const auto replaced = [&text](std::string_view from, std::string_view to) {
        std::string changed = text;
        // If the text to be replaced is missing, find gives npos and replace throws. An alteration
        // that no longer matches the format thus fails the test and does not pass unchanged.
        return changed.replace(changed.find(from), from.size(), to);
    };
    const std::string sha = list.resources.at(0).sha256;
    const std::pair<std::string, bool> alterations[] = {
        {ToJson(ParseJson(text, "list"), 2), true},
        {replaced(R"("scrambled":false,"group":"Base")", R"("group":"Base","scrambled":false)"), true},
        {replaced(R"({"version":4,)", R"({"extra":1,"version":4,)"), false},
        {replaced(R"("version":4,"resources":)", R"("resources":)"), false},
        {replaced(sha, Sha256("another")), false},
        {replaced(R"("version":4)", R"("version":5)"), false},
        {replaced(R"("signature":")", R"("signature":"A)"), false},
        {replaced(R"(,"signature":")" + list.signature + '"', ""), false},
    };
    for (const auto& [altered, verifies] : alterations) {
        SCOPED_TRACE(altered);
        // An altered list may be refused by the parser or by the signature check. Both count as
        // refused, so an exception simply leaves this empty.
        std::optional<VersionList> parsed;
        try {
            parsed = VersionList::Parse(altered);
        } catch (const Error&) {
        }
        EXPECT_EQ(parsed && parsed->IsSignedBy(publicKey), verifies);
        if (parsed && verifies) {
            // A list that still verifies is written back exactly as the packer wrote it, whatever
            // its spacing or order was.
            EXPECT_EQ(parsed->Write(), text);
        }
    }
    // With the same key given twice, either value may win, but the signature must judge the one
    // that was kept: it holds for 4 and fails for 5.
    for (const char* twice : {R"("version":4,"version":5)", R"("version":5,"version":4)"}) {
        const VersionList parsed = VersionList::Parse(replaced(R"("version":4)", twice));
        EXPECT_EQ(parsed.IsSignedBy(publicKey), parsed.version == 4) << twice;
    }
    // Lists the same resource a second time, which the parser has to reject by itself.
    const std::string repeated =
        replaced("}]", "}," + ToJson(ParseJson(text, "list")["resources"].AsList().front()) + "]");
    EXPECT_THROW(VersionList::Parse(repeated), Error);

    // An RSA key is a valid private key of the wrong kind, so the packer must name the problem and
    // write nothing signed with it.
    RunProcess({"openssl", "genrsa", "-out", scratch / "rsa.pem", "2048"}, true);
    const ProcessResult refused = pack(scratch / "rsa.pem");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output, testing::HasSubstr("no Ed25519 private key"));
}

TEST_F(Bundles, ASpriteThatWouldLeaveMostOfItsAtlasEmptyGetsOneOfItsOwn) {
    const auto svg = [](int width, int height) {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}"><rect width="{}" )"
                           R"(height="{}" fill="#f80"/></svg>)",
                           width, height, width, height);
    };
    const auto atlasOf = [](const pack::Files& files, const std::string& sprite) {
        return ParseJson(files.at(sprite), sprite)["texture"].ToText();
    };
    struct Case {
        int width, height;
        bool apart;
    };
    // Beside a panel, a wide strip would leave most of a shared page empty; a second panel fills it well, and a strip
    // half as wide would leave too few pixels empty to be worth a page more.
    for (const auto& [width, height, apart] : {Case{2000, 40, true}, Case{600, 1000, false}, Case{1000, 20, false}}) {
        pack::Files files{{"art/t/wide.svg", svg(width, height)}, {"art/t/tall.svg", svg(700, 1000)}};
        // BakeArt is given the map and the folder, so the sources are put in both.
        for (const auto& [path, text] : files)
            ReplaceFile(scratch / path, text);
        pack::BakeArt(files, scratch.Path());
        EXPECT_EQ(atlasOf(files, "art/t/wide.sprite") != atlasOf(files, "art/t/tall.sprite"), apart) << width;
        EXPECT_EQ(files.contains("art/t/atlas1.png"), apart);
        EXPECT_FALSE(files.contains("art/t/atlas2.png"));
    }
}

}  // namespace
