/*
 * Exercises the helpers that scripts use for conversion, XML, random numbers, layout, screen
 * capture and textures, and those for digests, ciphers, texts, timers, copying and logging. The
 * Toolbox tests mostly run Lua code in a state with the engine and the host bound, and compare the
 * printed results; the Misc tests call the C++ functions directly. Where a reference exists, such
 * as std::mt19937 or the openssl program, the result is checked against it.
 */
#include <filesystem>
#include <random>

#include "binding/Module.h"
#include "engine/core/Files.h"
#include "engine/core/Process.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crypto.h"
#include "engine/render/Texture.h"
#include "host/Module.h"
#include "host/util/CThread.h"
#include "host/util/GameRandom.h"
#include "host/util/LogUtils.h"
#include "host/util/MiscUtils.h"
#include "host/util/UIUtils.h"
#include "host/util/Utils.h"
#include "support/Scripts.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace host;
using namespace support;

class Toolbox : public World {
protected:
    // The state is created by its member initialiser, before this body runs. Xml loads the text
    // from LoadXmlForText as Lua source and runs it, so a wrongly quoted value would show up as
    // broken or foreign code.
    Toolbox() {
        binding::BindEngine(*lua);
        host::Bind(*lua);
        lua->DoString(
            "F = CLuaFunction function Xml(text) return assert(loadstring('return ' .. F.LoadXmlForText(text)))() end");
    }

    std::shared_ptr<binding::LuaState> lua = binding::LuaState::Create();
};

TEST_F(Toolbox, ConversionsAnswerTheScripts) {
    // Numbers are read as hex and wrap to 32 bits, so 0xFFFFFFFF gives -1. Encrypt XORs UTF-16
    // units with the low 16 bits of the key: 65537 acts as 1 and turns "ab" into "`c". With the
    // key 0xD861 the letter a becomes 0xD800, half of a surrogate pair, which has to survive the
    // way back.
    const std::pair<const char*, const char*> cases[] = {
        {"F.ConvertStrToInt10('10'), F.ConvertStrToInt10('0xFFFFFFFF')", "16 -1"},
        {"F.GetSplitResult(',a,,b', ','), #F.CreateByteArr(3), F.floatIsNaN(0/0)", R"(["","a","","b"] 3 true)"},
        {"F.StringToUnicode('a厨😀'), F.UnicodeToString('xu0061u 153a8 ud83dude00')", "u0061u53a8ud83dude00 a厨😀"},
        {"F.Encrypt('ab', 65537), F.Decrypt(F.Encrypt('a😀\\0厨', 0xD861), 0xD861) == 'a😀\\0厨'", "`c true"},
        {"F.LoadXml('missing'), F.LoadTexture('missing.png', 1, 1), F.GetImageType(), F.GetImageType(1)", "nil  "},
        {"UIUtils.VectorAngle({x = 1, y = 0}, {x = 0, y = 1}), UIUtils.VectorAngle({x = 0, y = 0}, {x = 0, y = 1})",
         "-90 0"},
        {"UIUtils.CopyWord('text') or UIUtils.GetCopyStr()", "text"},
        {"LuaUtils.SafeFind(nil, 'a'), LuaUtils.Raycast({origin = {x = 0, y = 0}, direction = {x = 1, y = "
         "0}}).distance",
         "nil 0"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Evaluate(*lua, fmt::format("return {}", code)), expected) << code;

    // Bad input must end in an error that names the CLuaFunction call, not in a wrong value. The
    // last case nests 100000 elements, which a recursive reader without a depth limit could pay
    // for with its stack.
    for (const char* code :
         {"F.ConvertStrToInt10('')", "F.ConvertStrToInt10('100000000')", "F.UnicodeToString('u12ux')",
          "F.CreateByteArr(-1)", "F.CreateByteArr(2^31 - 1)", "F.LoadTextureFromBytes('junk', 1, 1)", "Xml('<a>')",
          "Xml('<a/><b/>')", "Xml('<a/>x')", "Xml('')", "Xml('<a>R&D</a>')", "Xml('<a b=\"&nbsp;\"/>')",
          "Xml('<a b=\"<\"/>')", "Xml('<a>x&#0;y</a>')", "Xml('<a/>\\0<b/>')", "Xml('<a b=\"1\" b=\"2\"/>')",
          "Xml(('<a>'):rep(1e5) .. ('</a>'):rep(1e5))"})
        EXPECT_THAT([&] { lua->DoString(code); }, FailsWith("CLuaFunction.")) << code;
}

TEST_F(Toolbox, XmlBecomesALuaTable) {
    // The comment, the blank beside it and the line break between x and y are dropped from the
    // result, which leaves "xy" as the inner text.
    EXPECT_EQ(
        Evaluate(*lua, "return F.LoadXmlForText('<?xml version=\"1.0\"?><a k=\"v\"> <!--c--><b/>x\\ny</a>')"),
        "{\n\tName = \"a\",\n\tAttributes = { \n\t\tk = \"v\",\n\t},\n\tChildNodes = { \n\t\t[1] = { \n"
        "\t\t\t\tName = \"b\",\n\t\tAttributes = { \n\t\t},\n\t\tChildNodes = { \n\t\t}, \n\t\tInnerText = \"\",\n"
        "\t\t},\n\t}, \n\tInnerText = \"xy\",\n}\n");

    const std::pair<const char*, const char*> values[] = {
        {"&quot;, os.exit(), &quot;", "\", os.exit(), \""},
        {"a&#10;b&#x53A8;&amp;lt;", "a\nb厨&lt;"},
        {R"(\n\\\&quot;\65\x41\u{41})", "\n\\\"AAA"},
        {R"(C:\games\256\x4\u{D800}\)", R"(C:\games\256\x4\u{D800}\)"},
    };
    const binding::LuaFunction xml(lua->Global("Xml"));
    for (const auto& [written, read] : values) {
        // Neither attribute name can stand as a bare key in a Lua table, since end is a keyword
        // and x-y would be a subtraction.
        const Value table = binding::ToData(xml.Call({fmt::format(R"(<a end="{0}" x-y="{0}"/>)", written)}).at(0));
        EXPECT_EQ(table["Attributes"]["end"].ToText(), read);
        EXPECT_EQ(table["Attributes"]["x-y"].ToText(), read);
    }
    EXPECT_EQ(Evaluate(*lua, "return Xml(('<a>'):rep(90) .. ('</a>'):rep(90)).Name"), "a");
}

TEST_F(Toolbox, GameRandomIsTheMersenneTwister) {
    // Both generators start from their default seed. The twister renews its 624 words of state at
    // a time, so 2000 draws cover several renewals.
    std::mt19937 reference;
    GameRandom::Random unseeded;
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(unseeded.genrand_int32(), reference());

    // The seed lies above the largest signed 32-bit number and must arrive unchanged from Lua.
    reference.seed(4000000000u);
    // The shift leaves 31 bits, so the number is never negative before the remainder is taken.
    const auto draw = [&](int low, int width) { return low + static_cast<int>(reference() >> 1) % width; };
    // The braces fix the order of the draws from left to right. Next(0) and Next(5, 5) have a
    // single possible answer and use up no draw, so Next(10, 3) gets the first one, with its
    // bounds swapped to 3 and 10.
    const std::array expected{draw(3, 7), draw(-4, 4), draw(0, 100)};
    EXPECT_EQ(
        Evaluate(
            *lua,
            "local r = GameRandom.New(4e9) return r:Next(0), r:Next(5, 5), r:Next(10, 3), r:Next(-4), r:Random100()"),
        fmt::format("0 5 {} {} {}", expected[0], expected[1], expected[2]));
}

TEST_F(Toolbox, ScriptsArrangeAndCaptureTheScreen) {
    Build(R"({"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Red", "anchors": "bottom-left", "pivot": 0, "size": [40, 20], "components": {"Image": {"color": "#f00"}}},
        {"name": "Fill", "anchors": "stretch", "margins": 7}]})");
    EXPECT_EQ(Evaluate(*lua, R"(
        canvas = Node.FindInScene("Canvas")
        red, fill = LuaUtils.SafeFind(canvas, "Red"), canvas:Find("Fill")
        UIUtils.AttachAndReset(fill, red)
        local made = UIUtils.CreateGameObject(fill, nil, {x = 1, y = 2}, {x = 0, y = 0})
        UIUtils.SetAllChildrenLayer(red, 5)
        UIUtils.PrintScreenNextFrame(red:Get(Image), function(texture) shot = texture end,
            {x = 38, y = 0, width = 4, height = 2}, {x = 0, y = 0})
        return fill.size, fill.layer, made.layer, UIUtils.GetRectInCanvas(canvas:Get(Canvas), red),
            #LuaUtils.SafeGetComponentsInChildren(canvas, nil, Graphic), LuaUtils.SafeGetComponent(canvas, "Red", nil))"),
              R"({"x":40,"y":20} 5 0 {"height":20,"width":40,"x":-270,"y":-600} 1 nil)");
    // The capture was only requested for the next frame, so shot is not set until this step.
    Step();
    const auto shot = lua->Global("shot").AsShared<Texture>();
    // The captured area starts at x = 38 and Red is 40 wide: columns 0 and 1 of the texture are
    // red, column 2 shows what lies beside it.
    EXPECT_EQ(shot->Pixel(1, 1), Color32(255, 0, 0));
    EXPECT_NE(shot->Pixel(2, 1), Color32(255, 0, 0));
    // The shot goes through PNG and back before it is resized; the width 7.5 becomes 8 whole
    // pixels, and fill takes the size of the sprite.
    EXPECT_EQ(Evaluate(*lua, R"(
        local copy = F.LoadTextureFromBytes(shot:EncodePng(), 1, 1)
        local image = UIUtils.AddImage(fill, UIUtils.TextureToSprite(UIUtils.SizeTextureBilinear(copy, {x = 7.5, y = 3})))
        UIUtils.DestroyChildren(red)
        return F.GetImageType(copy), F.GetImageType(image.sprite), fill.size)"),
              R"(Texture2D Sprite {"x":8,"y":3})");
}

TEST_F(Toolbox, TexturesAreResampledTurnedAndMixed) {
    // Each pixel tells its own place, with 60 of red per column and 100 of green per row.
    const auto ramp = std::make_shared<Texture>(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            ramp->SetPixel(x, y, Color32(x * 60, y * 100, 0));

    EXPECT_TRUE(std::ranges::equal(UIUtils::ScaleTextureBilinear(*ramp, 1)->Pixels(), ramp->Pixels()));
    // At factor 2 the pixel (1, 1) is sampled at (0.5, 0.5), halfway between its neighbours: 30 of
    // red and 50 of green.
    EXPECT_EQ(UIUtils::ScaleTextureBilinear(*ramp, 2)->Pixel(1, 1), Color32(30, 50, 0));
    EXPECT_TRUE(std::ranges::equal(UIUtils::RotateTexture(*ramp, 0)->Pixels(), ramp->Pixels()));
    // Turned by 90 degrees, the 4 by 2 picture no longer reaches this corner, which stays
    // transparent.
    EXPECT_EQ(UIUtils::RotateTexture(*ramp, 90)->Pixel(0, 0).a, 0);
    // NAN makes every comparison false, so a mere test for too small or too large would let it
    // through.
    for (const float factor : {0.0f, -1.0f, 1e9f, NAN})
        EXPECT_THROW(UIUtils::ScaleTextureBilinear(*ramp, factor), Error);

    const auto base = std::make_shared<Texture>(6, 6);
    // The position is the corner where the picture ends: 4 by 2 pixels ending at (7, 3) start at
    // (3, 1), so base (5, 2) shows ramp (2, 1). Column 6 falls outside the base and is left out.
    binding::LuaFunction(lua->Global("F.MixImagAndQRCode")).Call({base, ramp, 7, 3});
    EXPECT_EQ(base->Pixel(5, 2), ramp->Pixel(2, 1));
    EXPECT_EQ(base->Pixel(2, 2).a, 0);
}

using Misc = World;

TEST_F(Misc, DigestsAndCiphersAgreeWithTheirReferences) {
    ReplaceFile(scratch / "abc", "abc");
    EXPECT_EQ(Utils::md5file(scratch / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MiscUtils::GetMD5HashFromFile(scratch / "abc"), MiscUtils::GetMd5Hash("abc"));
    EXPECT_EQ(MiscUtils::GetSha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(MiscUtils::EncodeBase64("foob"), "Zm9vYg==");
    // Line breaks within Base64 are skipped; a wrong length, misplaced or surplus padding and
    // foreign characters are refused below.
    EXPECT_EQ(MiscUtils::DecodeBase64(MiscUtils::Encoding::Utf8, "Zm9v\nYmE="), "fooba");
    for (const char* malformed : {"Zm9", "Z=9v", "Z===", "Zm9*"})
        EXPECT_THROW(MiscUtils::DecodeBase64ToBytes(malformed), Error) << malformed;

    std::string key;
    std::string block;
    for (int i = 0; i < 16; ++i) {  // the example of FIPS 197
        key += static_cast<char>(i);
        block += static_cast<char>(i * 0x11);
    }
    // The standard's example covers one block, so only the first 16 bytes are compared and
    // whatever padding follows is left open.
    EXPECT_THAT(ToHex(FromBase64(*MiscUtils::AesEncrypt(block, key))),
                testing::StartsWith("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_THROW(MiscUtils::AesEncrypt("text", "short key"), Error);

    RunProcess({"openssl", "genrsa", "-out", scratch / "key", "1024"}, true);
    const std::string printed = RunProcess({"openssl", "rsa", "-in", scratch / "key", "-noout", "-modulus"}).output;
    std::string modulus;
    // The output is "Modulus=", then two hex digits for each byte and a line break; the bound
    // stops before that break.
    for (std::size_t at = printed.find('=') + 1; at + 2 < printed.size(); at += 2)
        modulus += static_cast<char>(ParseNumber<int>(printed.substr(at, 2), 16).value());
    // The padding of RSA is random, so the result cannot be compared with a fixed text and is
    // decrypted with the private key instead.
    ReplaceFile(scratch / "sealed", FromBase64(*MiscUtils::RSAEncrypt("秘密", ToBase64(modulus))));
    EXPECT_EQ(
        RunProcess({"openssl", "pkeyutl", "-decrypt", "-inkey", scratch / "key", "-in", scratch / "sealed"}).output,
        "秘密");
    for (const char* malformed : {"", "AAAA", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "/////////////////////////////v7+"})
        EXPECT_THROW(MiscUtils::RSAEncrypt("text", malformed), Error) << malformed;
}

TEST_F(Misc, TextsAndTimes) {
    // Zero gives an empty text. From 10 to 19 the leading one is not spoken, but 110 keeps it, and
    // a gap of zeros is read as a single 零, as in 1001.
    for (const auto& [number, text] : {std::pair(0, ""),
                                       {10, "十"},
                                       {15, "十五"},
                                       {105, "一百零五"},
                                       {110, "一百一十"},
                                       {1001, "一千零一"},
                                       {12345, "一万二千三百四十五"}})
        EXPECT_EQ(MiscUtils::NumToString(number), text);
    EXPECT_THROW(MiscUtils::NumToString(100000), Error);
    // A Chinese character counts as 2 columns. Of the 6 allowed, the two dots take 2, and "a美"
    // fills 3 of the remaining 4, as 味 would need 5. With a limit of 1 even the dots do not fit,
    // and nothing is left.
    EXPECT_EQ(MiscUtils::ReduceStringToLength("a美味小院b", 6, ".."), "a美..");
    EXPECT_EQ(MiscUtils::ReduceStringToLength("美味", 4, ".."), "美味");
    EXPECT_EQ(MiscUtils::ReduceStringToLength("美味", 1, ".."), "");
    EXPECT_EQ(MiscUtils::DateTimeToTimestampInSeconds(MiscUtils::TimestampInMillisecondsToDateTime(2500)), 2);

    int calls = 0;
    // Game time stands still from here on. A delay of 0 runs at once, the 0.1 s timer on real time
    // fires during the run, and the one on game time never does: 1 + 100 = 101.
    The<Time>().SetScale(0);
    Component& host = *Node::Create("host")->Add<CScreenShot>();
    MiscUtils::InvokeForUnrealTime(
        host, [&] { calls += 1; }, 0);
    MiscUtils::InvokeForUnrealTime(
        host, [&] { calls += 10; }, 0.1f);
    MiscUtils::InvokeForRealTime(
        host, [&] { calls += 100; }, 0.1f);
    EXPECT_EQ(calls, 1);
    Run(0.2s);
    EXPECT_EQ(calls, 101);
}

TEST_F(Misc, FilesAreCopiedLoggedAndSaved) {
    const std::string source = scratch / "from";
    const std::string twice = source + "/" + source + "/a.txt";  // the source's own path, once more below it
    for (const std::string& path : {twice, source + "/b.txt", source + "/c.meta", source + "/d.bin"})
        ReplaceFile(path, "new");
    ReplaceFile(scratch / "to/b.txt", "old");
    // b.txt stays old because overwriting is off. c.meta matches the pattern through its t and is
    // left out all the same, while d.bin does not match.
    MiscUtils::CopyDirectory(source, scratch / "to", false, false, "*t*");
    EXPECT_EQ(ReadFile(scratch / "to/" + source + "/a.txt") + ReadFile(scratch / "to/b.txt"), "newold");
    EXPECT_FALSE(FileExists(scratch / "to/c.meta") || FileExists(scratch / "to/d.bin"));
    // Copying a folder onto itself, into the folder that holds it or from a missing source must be
    // refused before anything is changed, which the check of the file afterwards confirms.
    for (const auto& [from, to] : {std::pair(source, source + "/"), {source, scratch.Path()}, {source + "s", source}})
        EXPECT_THROW(MiscUtils::CopyDirectory(from, to, true, true, "*"), Error);
    EXPECT_TRUE(FileExists(twice));
    MiscUtils::CopyDirectory(source, scratch / "to", false, true, "*.txt");
    EXPECT_EQ(ReadFile(scratch / "to/b.txt"), "new");

    LogUtils::LogToFile("first", "its trace", LogLevel::Exception);
    LogUtils::LogToFile("ignored", "", LogLevel::Warning);
    // A file stands where a folder is needed, so the call returns false and logs the failure
    // itself; that is the second entry expected below, as the warning above is not written.
    EXPECT_FALSE(MiscUtils::CreateTextFile(source + "/b.txt/below", ""));
    const std::string log = ReadFile(std::filesystem::directory_iterator(LogUtils::LogErrorRootPath())->path());
    EXPECT_THAT(log, testing::MatchesRegex(
                         "\n[-0-9 :]+ 错误类型:Exception\nfirst\nits trace\n\n.* 错误类型:Error\n创建文件失败：.*"));

    // One MiB fills the collected text, and the next entry starts it anew instead of adding to it.
    LogUtils::AppendLog(std::string(1 << 20, 'x'));
    LogUtils::AppendLog("afresh");
    EXPECT_LT(The<LogUtils::State>().allLogStr.size(), 100u);

    CThread::StartThread(scratch / "saves", scratch / "saves/1", "data");
    // The text is written on another thread, so the test has to wait until the content is
    // complete.
    EXPECT_TRUE(RunUntil([&] { return TryReadFile(scratch / "saves/1") == "data"; }));
}

}  // namespace
