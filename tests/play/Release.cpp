#include "play/Release.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/crypto/Crypto.h"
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
        if (entry.group == ResourceEntry::ManagedGroup)
            continue;  // the asset manager's files, which `Publish` makes anew from its bundles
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

void Release::Publish(const std::string& folder, int version, const std::string& signingKey) const {
    // Like the packer, a release that is signed trusts its own key.
    ValueMap settings = ParseJson(ReadFile(PackedContentFolder() + "/settings.json"), "settings.json").AsMap();
    settings.Set("updatePublicKey", signingKey.empty() ? "" : ToBase64(PublicKeyOfEd25519(signingKey)));
    ReplaceFile(folder + "/settings.json", ToJson(settings, 2));
    pack::Publish(bundles, {.out = folder, .resourceVersion = version, .signingKey = signingKey});
}

std::string Release::SigningKey(char seed) {
    // The DER of a PKCS#8 Ed25519 key is this prefix and the 32 bytes of the seed.
    constexpr std::string_view Prefix("\x30\x2e\x02\x01\x00\x30\x05\x06\x03\x2b\x65\x70\x04\x22\x04\x20", 16);
    const std::string der = std::string(Prefix) + std::string(32, seed);
    return "-----BEGIN PRIVATE KEY-----\n" + ToBase64(der) + "\n-----END PRIVATE KEY-----\n";
}

std::string Release::PublicKey(char seed) {
    return ToBase64(PublicKeyOfEd25519(SigningKey(seed)));
}

}  // namespace support
