#include "play/Release.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "framework/formats/Encryption.h"
#include "framework/formats/VersionList.h"
#include "pack/steps/Publish.h"
#include "support/World.h"

namespace support {

using namespace engine;
using namespace framework;
using pack::BundleKind;

namespace {

pack::BundlePlan Unpack(const std::string& name, BundleKind kind) {
    std::string bytes = ReadFile(PackedContentFolder() + "/" + name + ".dat");
    if (kind == BundleKind::StartUp)
        Encryption::GetQuickSelfXorBytes(bytes, Encryption::KeyOf(Encryption::GetDefaultHashCode()));
    pack::BundlePlan plan{name, kind, pack::PreloadGroup};
    engine::Bundle bundle(std::move(bytes));
    for (const std::string& path : bundle.Paths())
        plan.files[path] = bundle.Bytes(path);
    return plan;
}

}  // namespace

Release::Release() : bundles{Unpack("builtin", BundleKind::BuiltIn)} {
    const VersionList list = VersionList::Parse(ReadFile(PackedContentFolder() + "/" + VersionList::FileName));
    for (const ResourceEntry& entry : list.resources) {
        bundles.push_back(Unpack(entry.name, entry.assets.empty() ? BundleKind::StartUp : BundleKind::Resource));
        bundles.back().group = entry.group;
        bundles.back().dependencies = {entry.dependencies.begin(), entry.dependencies.end()};
    }
}

pack::BundlePlan& Release::Bundle(const std::string& name) {
    const auto found = std::ranges::find(bundles, name, &pack::BundlePlan::name);
    return found != bundles.end()
               ? *found
               : bundles.emplace_back(pack::BundlePlan{name, BundleKind::Resource, pack::PreloadGroup});
}

Release& Release::PutScript(const std::string& module, std::string code) {
    Bundle("encodeLua/lua/" + module.substr(0, module.find('/')))
        .files["Assets/encodeLua/lua/" + module + ".lua.bytes"] = std::move(code);
    return *this;
}

void Release::Publish(const std::string& folder, int version) const {
    ReplaceFile(folder + "/settings.json", ReadFile(PackedContentFolder() + "/settings.json"));
    pack::Publish(bundles, {.out = folder, .resourceVersion = version});
}

}  // namespace support
