// One libFuzzer harness over every reader of bytes from the outside. The environment's READER picks one; without it
// the program lists their names. A reader may throw; anything else that goes wrong is a finding.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "app/Modules.h"
#include "binding/LuaState.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Json.h"
#include "engine/core/Logger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "framework/formats/Compression.h"
#include "framework/formats/VersionList.h"
#include "host/assets/AssetMap.h"
#include "host/script/LuaXml.h"
#include "host/util/FileOperations.h"
#include "services/net/ByteBuffer.h"
#include "services/net/Framing.h"
#include "services/sdk/Backend.h"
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
        bundle.Find(path);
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

void ReadRichText(Bytes bytes) {
    const Ref<Node> canvas = Node::Create("Canvas");
    canvas->Add<Canvas>();
    Node::CreateRect("Text", canvas)->Add<widgets::RichText>()->SetText(bytes);
    Engine::Current().Step(0.1f);
}

void ReadFrame(Bytes bytes) {
    services::ByteBuffer message(services::framing::ToMessage(bytes));
    message.ReadInt();
    services::ByteBuffer body(message.ReadBytes());
    body.ReadString();
    body.ReadDouble();
    body.ReadBytes();
}

void ReadReply(Bytes bytes) {
    using namespace services::Corvane;
    ReadEnvelope<LoginData>(bytes);
    ReadEnvelope<std::vector<IAP::ShopProductInfo>>(bytes);
    ReadEnvelope<IAP::PendingOrderData>(bytes);
}

struct Reader {
    void (*read)(Bytes);
    std::string example;
};

std::map<std::string, Reader> Readers() {
    const std::string scene = R"({"name": "a", "anchors": "stretch", "margins": 2, "components": {"Canvas": {},
        "GridLayout": {}, "Button": {"onClick": [{"target": "b", "method": "x"}]}}, "children": [{"name": "b", "size": 9,
        "scale": [1, 2], "components": {"Text": {"text": "<b>x</b>", "fontSize": 20}, "Shadow": {}}}]})";
    return {
        {"bundle", {ReadBundle, Bundle::Write("b", {{"a.json", scene}, {"b.png", "x"}, {"c.wav", "RIFF"}}).substr(8)}},
        {"version-list",
         {ReadVersionList, framework::VersionList{1, {{"a/b", 3, 4, true, "g", {}, {"asset"}}}}.Write()}},
        {"update-pack", {ReadUpdatePack, "03a/b00000002hi04../c00000000"}},
        {"asset-map", {[](Bytes bytes) { host::ParseAssetMap(bytes); }, "assets/a,assets/b|one\nassets/c|two"}},
        {"scene", {ReadScene, scene}},
        {"xml", {ReadXml, R"(<a b="\65&quot;\u{41}"><!--c--><d>e\z</d><![CDATA[f]]><?g h?></a>)"}},
        {"rich-text",
         {ReadRichText,
          "<color=#f00><size=30>字 <a=x><uline=color=#00f>link</uline></a></size></color><quad size=9 width=1/>"
          "<#a/b^3^0.5>\n😀"}},
        {"frames",
         {ReadFrame, services::framing::EncodeFrame(std::string("\2\0hi12345678\1\0\0\0x", 17), 7).substr(2)}},
        {"replies",
         {ReadReply, R"({"code":0,"msg":"","data":[{"productId":"a","price":1,"itemList":[{"itemNum":2}]}]})"}},
    };
}

/// A scene for each component, in which every field that takes a plain value has one for the fuzzer to change.
void WriteSceneExamples() {
    for (const auto& [name, type] : The<TypeRegistry>().All()) {
        const auto sceneWith = [&name = name](const ValueMap& fields) {
            return fmt::format(
                R"({{"name": "a", "components": {{"Canvas": {{}}}}, "children": [{{"name": "b", "size": [90, 50],
                "components": {{"Text": {{"text": "ab c"}}, "{}#2": {}}}, "children": [{{"name": "c", "size": 9}}]}}]}})",
                name, ToJson(fields));
        };
        ValueMap fields;
        for (const TypeInfo* level = type; level && type->isComponent; level = level->base) {
            for (const auto& field : level->fields) {
                for (const Value& candidate : ValueList{12.5, 12, 1, true, "c", ValueList{1, 1, 1, 1}}) {
                    MemorySource files;
                    files.Put("scene.json", sceneWith({{std::string(field->name), candidate}}));
                    if (Guarded(nullptr, [&] { files.Find("scene.json"); })) {
                        fields.Set(field->name, candidate);
                        break;
                    }
                }
            }
        }
        std::ofstream(fmt::format("scene/{}", name)) << sceneWith(fields);
    }
}

void (*chosen)(Bytes) = nullptr;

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
    std::ofstream(std::string(name) + "/example") << reader.example;

    // Never destroyed: the fuzzer ends the process in the middle of whatever it does.
    new Engine({.dataFolder = std::filesystem::absolute("data")});
    The<Logger>().printing = false;
    app::RegisterModules();
    if (chosen == ReadScene)
        WriteSceneExamples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        chosen(std::string(data, data + size));
    } catch (const std::exception&) {
    }
    for (int i = 0; i < The<Scene>().RootCount(); ++i)
        Destroy(The<Scene>().RootAt(i));
    Engine::Current().Step(0);
    return 0;
}
