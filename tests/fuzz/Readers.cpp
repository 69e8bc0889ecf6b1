// One libFuzzer harness over every reader of bytes from the outside. The environment's READER picks one; without it
// the program lists their names. A reader may throw where its callers expect it; anything else that goes wrong is a
// finding.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

#include "app/Modules.h"
#include "binding/LuaState.h"
#include "binding/LuaValue.h"
#include "binding/Protobuf.h"
#include "engine/assets/Bundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Logger.h"
#include "engine/crypto/Crypto.h"
#include "engine/device/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "framework/formats/Compression.h"
#include "framework/formats/Encryption.h"
#include "framework/formats/VersionList.h"
#include "host/assets/AssetMap.h"
#include "host/script/LuaXml.h"
#include "host/util/FileOperations.h"
#include "services/net/ByteBuffer.h"
#include "services/net/Framing.h"
#include "services/sdk/Backend.h"
#include "services/sdk/Results.h"
#include "services/sdk/ShopRecords.h"
#include "widgets/ui/RichText.h"

namespace {

using namespace engine;
using Bytes = const std::string&;

void ReadBundle(Bytes bytes) {
    // With the right checksum, or no changed input would get any further.
    std::string sealed = "QBN1";
    for (int shift = 0; shift < 32; shift += 8)
        sealed += static_cast<char>(framework::HashCode(bytes) >> shift);
    Bundle bundle(sealed + bytes);
    for (const std::string& path : bundle.Paths())
        Guarded(nullptr, [&] { bundle.Find(path); });
}

void ReadVersionList(Bytes bytes) {
    framework::VersionList::Parse(framework::Decompress(bytes, 1 << 20).value_or(bytes)).Write();
}

void ReadUpdatePack(Bytes bytes) {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("quillaban-fuzz-{}", getpid());
    std::filesystem::create_directories(folder);
    const ScopeExit check([&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != "pack" && entry.path().filename() != "out")
                std::abort();
        std::filesystem::remove_all(folder);
    });
    std::ofstream(folder / "pack") << bytes;
    host::CLuaFunction::UnpackUpdateFile(folder / "pack", folder / "out");
}

void ReadScene(Bytes bytes) {
    MemorySource files;
    files.Put("scene.json", bytes);
    if (const auto scene = std::dynamic_pointer_cast<Template>(files.Find("scene.json")))
        scene->Create();
    Engine::Current().Step(0.1f);
}

void ReadXml(Bytes bytes) {
    static const auto lua = binding::LuaState::Create();
    static const binding::LuaFunction isData(lua->DoString(R"(return function(text)
        local chunk = loadstring("return " .. text)
        return chunk ~= nil and type(setfenv(chunk, setmetatable({}, {__index = error}))().Name) == "string"
    end)")[0]);
    const std::string text = host::LuaXml::ToLuaText(bytes);
    if (!Guarded(nullptr, [&] { isData.Call({text})[0].AsBool() ? void() : std::abort(); }))
        std::abort();
}

/// The first byte picks the kind of file that the rest is, as a bundle would hold it.
constexpr std::array FileKinds{".wav", ".ogg", ".png", ".jpg", ".ttf", ".sprite"};

void ReadAssetFile(Bytes bytes) {
    if (bytes.empty())
        return;
    MemorySource files;
    files.Put("t.png", Texture(4, 2, {1, 2, 3, 4}).EncodePng());
    const std::string path = fmt::format("file{}", FileKinds[static_cast<unsigned char>(bytes[0]) % FileKinds.size()]);
    files.Put(path, bytes.substr(1));
    const std::shared_ptr<Asset> asset = files.Find(path);
    if (const auto font = std::dynamic_pointer_cast<Font>(asset)) {
        font->Ascent();
        for (const char32_t character : U"a字😀") {
            const Font::Glyph glyph = font->GlyphFor(character);
            font->Draw(glyph.index, {.size = 40, .outline = 2, .bold = true, .italic = true});
        }
    } else if (const auto texture = std::dynamic_pointer_cast<Texture>(asset)) {
        texture->Sample({0.5f, 0.5f});
    }
}

/// Preferences that the player has edited, whatever they hold: they are read, and written back so that they read again.
void ReadPreferences(Bytes bytes) {
    const std::string folder = The<Environment>().dataFolder;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ReplaceFile(folder + "/preferences.json", bytes);
    {
        Preferences read;
        read.GetInt("a");
        read.GetFloat("b");
        read.GetString("c");
        read.SetInt("written", 1);
    }
    if (Preferences().GetInt("written") != 1)
        std::abort();
}

/// Decodes a message of the game server, in which every kind of field is, and encodes what it decoded into. Without
/// an argument, it gives an example.
const binding::LuaFunction& MessageCodec() {
    static const binding::LuaFunction codec = [] {
        static const auto lua = binding::LuaState::Create();
        binding::OpenProtobuf(*lua);
        const std::string folder = The<Environment>().dataFolder;
        std::filesystem::create_directories(folder);
        ReplaceFile(folder + "/fuzz.proto", R"(syntax = "proto3"; package fuzz;
            enum Kind { NONE = 0; ONE = 1; }
            message Inner { sint32 id = 1; repeated Inner more = 2; }
            message All { int32 a = 1; int64 b = 2; uint32 c = 3; uint64 d = 4; sint64 e = 5; fixed32 f = 6;
                          double g = 7; float h = 8; bool i = 9; string j = 10; bytes k = 11; Kind l = 12; Inner m = 13;
                          repeated Inner n = 14; map<string, Inner> o = 15; map<int32, string> p = 16;
                          repeated double q = 17; oneof r { string s = 18; Inner t = 19; } repeated Kind u = 20; })");
        if (std::system(fmt::format("protoc -I '{0}' -o '{0}/fuzz.pb' fuzz.proto", folder).c_str()) != 0)
            std::abort();
        binding::LuaFunction(lua->DoString("return require('pb').load")[0]).Call({ReadFile(folder + "/fuzz.pb")});
        return binding::LuaFunction(lua->DoString(R"(local pb = require("pb")
            local function walk(value)
                if type(value) == "table" then for k, v in pairs(value) do walk(k) walk(v) end end
                return tostring(value)
            end
            return function(bytes)
                if bytes == nil then
                    return pb.encode("fuzz.All", {a = -1, b = -2LL, c = 3, d = 4ULL, e = -5, f = 6, g = 0.5, h = 1.5,
                        i = true, j = "字", k = "\0\255", l = "ONE", m = {id = -7, more = {{id = 8}}}, n = {{id = 9}},
                        o = {x = {id = 10}}, p = {[11] = "y"}, q = {1, 2}, t = {id = 12}, u = {"ONE", 0}})
                end
                local ok, message = pcall(pb.decode, "fuzz.All", bytes)
                if ok then
                    walk(message)
                    pb.encode("fuzz.All", message)
                end
            end)")[0]);
    }();
    return codec;
}

void ReadMessage(Bytes bytes) {
    if (!Guarded(nullptr, [&] { MessageCodec().Call({bytes}); }))
        std::abort();
}

/// Markup, however it is written, costs about what plain text of its length does: a reading that takes much longer is
/// a finding too, long before the fuzzer's time-out.
void ReadRichText(Bytes bytes) {
    using Clock = std::chrono::steady_clock;
    const Ref<Node> canvas = Node::Create("Canvas");
    canvas->Add<Canvas>();
    const Ref<widgets::RichText> text = Node::CreateRect("Text", canvas)->Add<widgets::RichText>();
    const auto read = [&](const std::string& words) {
        const Clock::time_point start = Clock::now();
        text->SetText(words);
        Engine::Current().Step(0.1f);
        return Clock::now() - start;
    };
    // The first reading draws the text's glyphs into the shared atlas: a glyph made large by its markup takes long to
    // draw the first time, however the markup was read.
    read(bytes);
    const Clock::duration plain = read(std::string(bytes.size(), 'x'));
    const Clock::duration markup = read(bytes);
    constexpr auto Slack = std::chrono::milliseconds(50);
    if (markup > 10 * plain + Slack) {
        std::fprintf(stderr, "Rich text of %zu bytes took %lld us, and plain text %lld us\n", bytes.size(),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(markup).count()),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(plain).count()));
        std::abort();
    }
}

/// What a script reads from a message: its id, then a body of a text, a number and bytes.
void ReadMessageAsScripts(std::optional<std::string> bytes) {
    services::ByteBuffer message(std::move(bytes));
    message.ReadInt();
    services::ByteBuffer body(message.ReadBytes());
    body.ReadString();
    body.ReadDouble();
    body.ReadBytes();
}

/// The same bytes as the websocket gives a frame, from its id on, and as a TCP stream that arrives in two pieces.
void ReadFrame(Bytes bytes) {
    Guarded(nullptr, [&] { ReadMessageAsScripts(services::framing::ToMessage(bytes)); });
    std::string stream = bytes.substr(0, bytes.size() / 2);
    std::vector<std::string> messages = services::framing::TakeFrames(stream);
    stream += bytes.substr(bytes.size() / 2);
    std::ranges::move(services::framing::TakeFrames(stream), std::back_inserter(messages));
    for (std::string& message : messages)
        Guarded(nullptr, [&] { ReadMessageAsScripts(std::move(message)); });
}

/// Sealed text that scripts open, as Base64 or hexadecimal. What opens, seals again to the same.
void ReadSealed(Bytes bytes) {
    constexpr std::string_view Key = "0123456789abcdef";
    std::string plain;
    try {
        plain = AesDecrypt(FromBase64(bytes), Key, Key);
    } catch (const Error&) {
        plain = AesDecrypt(framework::Encryption::ParseHexStr2Str(bytes), Key, Key);
    }
    if (AesDecrypt(AesEncrypt(plain, Key, Key), Key, Key) != plain)
        std::abort();
}

/// Reading a reply never throws: a reply that is no such record reads as nothing.
void ReadReply(Bytes bytes) {
    using namespace services::Corvane;
    const auto all = [&] {
        const Reply reply = Reply::Read(true, bytes);
        reply.Refuses();
        reply.Envelope<engine::Value>();
        reply.Envelope<int>();
        reply.Envelope<std::optional<LoginData>>();
        reply.Envelope<std::vector<ShareContent>>();
        reply.Envelope<std::vector<IAP::ShopProductInfo>>();
        reply.Envelope<IAP::PendingOrderData>();
        reply.Envelope<IAP::RespConfirmPurchase>();
        reply.Envelope<IAP::PlaceOrderResult<engine::Value>>();
    };
    if (!Guarded(nullptr, all))
        std::abort();
}

struct Reader {
    void (*read)(Bytes);
    /// Valid inputs to start from, by file name. Called once the engine runs.
    std::function<std::map<std::string, std::string>()> examples;
};

/// A wave of 8-bit or 16-bit samples.
std::string Wave(int bits, int channels) {
    const auto little = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i));
        return out;
    };
    const std::string samples = "\1\2\3\4\5\6\7\10";
    const std::string format = little(1, 2) + little(channels, 2) + little(8000, 4) +
                               little(8000 * channels * bits / 8, 4) + little(channels * bits / 8, 2) + little(bits, 2);
    const std::string chunks =
        "fmt " + little(format.size(), 4) + format + "data" + little(samples.size(), 4) + samples;
    return "RIFF" + little(chunks.size() + 4, 4) + "WAVE" + chunks;
}

/// The JSON files of the shipped content: scenes, templates of every kind and data assets.
std::map<std::string, std::string> ContentExamples() {
    std::map<std::string, std::string> examples;
    for (const char* folder : {"scenes", "templates", "skeletons"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(CONTENT_FOLDER) + "/" + folder))
            if (entry.path().extension() == ".json")
                examples["content-" + entry.path().stem().string()] = engine::ReadFile(entry.path().string());
    return examples;
}

std::map<std::string, Reader> Readers() {
    const std::string scene = R"({"name": "a", "anchors": "stretch", "margins": 2, "components": {"Canvas": {},
        "GridLayout": {}, "Button": {"onClick": [{"target": "b", "method": "SetText", "argument": "y"}]}},
        "children": [{"name": "b", "size": 9, "scale": [1, 2], "components": {"Text": {"text": "<b>x</b>", "fontSize": 20}, "Shadow": {}}}]})";
    const auto one = [](std::string example) {
        return [example] { return std::map<std::string, std::string>{{"example", example}}; };
    };
    return {
        {"bundle",
         {ReadBundle,
          [scene] {
              const std::string png = Texture(2, 3, {1, 2, 3, 4}).EncodePng();
              return std::map<std::string, std::string>{
                  {"example",
                   Bundle::Write("b", {{"a.json", scene}, {"b.png", png}, {"c.wav", Wave(16, 1)}}).substr(8)}};
          }}},
        {"version-list",
         {ReadVersionList, one(framework::VersionList{1, {{"a/b", 3, 4, true, "g", {}, {"asset"}}}}.Write())}},
        {"update-pack", {ReadUpdatePack, one("03a/b00000002hi05c/d/e00000001x")}},
        {"asset-map", {[](Bytes bytes) { host::ParseAssetMap(bytes); }, one("assets/a,assets/b|one\nassets/c|two")}},
        {"scene",
         {ReadScene,
          [scene] {
              std::map<std::string, std::string> examples = ContentExamples();
              examples["example"] = scene;
              return examples;
          }}},
        {"files",
         {ReadAssetFile,
          [] {
              const auto kind = [](std::string_view suffix) {
                  return std::string(1, static_cast<char>(std::ranges::find(FileKinds, suffix) - FileKinds.begin()));
              };
              const Texture picture(3, 2, {200, 100, 50, 128});
              return std::map<std::string, std::string>{
                  {"wav-8", kind(".wav") + Wave(8, 1)},
                  {"wav-16", kind(".wav") + Wave(16, 2)},
                  {"png", kind(".png") + picture.EncodePng()},
                  {"jpg", kind(".jpg") + picture.EncodeJpeg()},
                  {"sprite", kind(".sprite") + R"({"texture": "t.png", "rect": [1, 0, 2, 2], "border": [1, 0, 0, 1],
                                                  "pivot": [0.5, 0], "density": 2})"},
              };
          }}},
        {"preferences", {ReadPreferences, one(R"({"a": 1, "b": 0.5, "c": "字", "Setting.x": "[1, {\"y\": null}]"})")}},
        {"pb-messages",
         {ReadMessage,
          [] {
              return std::map<std::string, std::string>{{"example", MessageCodec().Call({})[0].AsString()}};
          }}},
        {"xml", {ReadXml, one(R"(<a b="\65&quot;\u{41}"><!--c--><d>e\z</d><![CDATA[f]]><?g h?></a>)")}},
        {"rich-text",
         {ReadRichText,
          one("<color=#f00><size=30>字 <a=x><uline=color=#00f>link</uline></a></size></color><quad size=9 width=1/>"
              "<#a/b^3^0.5>\n😀")}},
        {"frames",
         {ReadFrame,
          [] {
              const std::string frame = services::framing::EncodeFrame(std::string("\2\0hi12345678\1\0\0\0x", 17), 7);
              return std::map<std::string, std::string>{{"websocket", frame.substr(2)},
                                                        {"stream", frame + frame + frame.substr(0, 9)}};
          }}},
        {"sealed",
         {ReadSealed,
          [] {
              const std::string sealed = AesEncrypt("字 text", "0123456789abcdef", "0123456789abcdef");
              return std::map<std::string, std::string>{{"base64", ToBase64(sealed)}, {"hex", ToHex(sealed)}};
          }}},
        {"replies",
         {ReadReply, one(R"({"code":0,"msg":"","data":[{"productId":"a","price":1,"itemList":[{"itemNum":2}]}]})")}},
    };
}

/// A scene for each component, and a file for each data asset, in which every field that takes a plain value, a
/// record or a list of records has one for the fuzzer to change.
void WriteSceneExamples() {
    for (const auto& [name, type] : The<TypeRegistry>().All()) {
        const auto documentWith = [&name = name, type = type](const ValueMap& fields) {
            if (!type->isComponent) {
                ValueMap asset = fields;
                asset.Set("type", std::string(name));
                return ToJson(asset);
            }
            return fmt::format(
                R"({{"name": "a", "components": {{"Canvas": {{}}}}, "children": [{{"name": "b", "size": [90, 50],
                "components": {{"Text": {{"text": "ab c"}}, "{}#2": {}}}, "children": [{{"name": "c", "size": 9}}]}}]}})",
                name, ToJson(fields));
        };
        ValueMap fields;
        for (const TypeInfo* level = type; level; level = level->base) {
            for (const auto& field : level->fields) {
                for (const Value& candidate :
                     ValueList{12.5, 12, 1, true, "c", ValueList{1, 1, 1, 1}, ValueMap{}, ValueList{ValueMap{}}}) {
                    MemorySource files;
                    files.Put("scene.json", documentWith({{std::string(field->name), candidate}}));
                    if (Guarded(nullptr, [&] { files.Find("scene.json"); })) {
                        fields.Set(field->name, candidate);
                        break;
                    }
                }
            }
        }
        std::ofstream(fmt::format("scene/{}", name)) << documentWith(fields);
    }
}

void (*chosen)(Bytes) = nullptr;

void DestroyTheScene() {
    for (int i = 0; i < The<Scene>().RootCount(); ++i)
        Destroy(The<Scene>().RootAt(i));
    Engine::Current().Step(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("READER");
    if (!name) {
        for (const auto& reader : Readers())
            std::puts(reader.first.c_str());
        std::exit(0);
    }
    const Reader reader = Readers().at(name);
    chosen = reader.read;

    // Never destroyed: the fuzzer ends the process in the middle of whatever it does. The data folder lies beside the
    // corpus, which the fuzzer reads with all its subfolders.
    new Engine({.dataFolder = std::filesystem::absolute(std::string(name) + "-data")});
    The<Logger>().printing = false;
    app::RegisterModules();
    if (chosen == ReadScene) {  // so that the shipped scenes find what they refer to
        for (const auto& file : std::filesystem::recursive_directory_iterator(ProgramFolder() + "/../content"))
            if (file.is_regular_file())
                if (const std::string bytes = engine::ReadFile(file.path().string()); Bundle::LooksLikeOne(bytes))
                    The<Assets>().Mount(Bundle::FromMemory(bytes));
    }
    // Reading each example once also makes the readers' statics.
    for (const auto& [file, bytes] : reader.examples()) {
        std::ofstream(fmt::format("{}/{}", name, file), std::ios::binary) << bytes;
        try {
            chosen(bytes);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "The example %s is refused: %s\n", file.c_str(), error.what());
        }
        DestroyTheScene();
    }
    if (chosen == ReadScene)
        WriteSceneExamples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        chosen(std::string(data, data + size));
    } catch (const std::exception&) {
    }
    DestroyTheScene();
    return 0;
}
