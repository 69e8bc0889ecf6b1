#include "framework/formats/VersionList.h"

#include <map>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/crypto/Crypto.h"
#include "engine/scene/TypeBuilder.h"

namespace framework {

using namespace engine;

namespace {

/// Keeps every sum of lengths far from overflowing.
constexpr std::int64_t LongestResource = std::int64_t{1} << 36;

ValueList ListOf(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

void ResourceEntry::Describe(TypeBuilder<ResourceEntry>& type) {
    type.Field("name", &ResourceEntry::name)
        .Field("length", &ResourceEntry::length)
        .Field("hash", &ResourceEntry::hash)
        .Field("scrambled", &ResourceEntry::scrambled)
        .Field("group", &ResourceEntry::group)
        .Field("dependencies", &ResourceEntry::dependencies)
        .Field("assets", &ResourceEntry::assets)
        .Field("sha256", &ResourceEntry::sha256);
}

void VersionList::Describe(TypeBuilder<VersionList>& type) {
    type.Field("version", &VersionList::version)
        .Field("resources", &VersionList::resources)
        .Field("signature", &VersionList::signature);
}

VersionList VersionList::Parse(std::string_view text) {
    if (text.size() > LongestText)
        throw Error("The version list is longer than {} bytes", LongestText);
    const std::optional<Value> json = TryParseJson(text);
    if (!json)
        throw Error("The version list is malformed");
    auto list = FromValue<VersionList>(*json);
    std::set<std::string> files{FileName};
    for (const ResourceEntry& entry : list.resources)
        if (!StaysInsideFolder(entry.name) || !files.insert(entry.FileName()).second || entry.length < 0 ||
            entry.length > LongestResource)
            throw Error("The version list's entry \"{}\" is invalid", entry.name);
    return list;
}

std::string VersionList::Write() const {
    ValueMap list = ToValue();
    if (!signature.empty())
        list.Set("signature", signature);
    return ToJson(list);
}

std::string VersionList::SignedText() const {
    return ToJson(ToValue());
}

void VersionList::Sign(std::string_view privateKeyPem) {
    signature = ToBase64(SignEd25519(SignedText(), privateKeyPem));
}

bool VersionList::IsSignedBy(std::string_view publicKey) const {
    try {
        return !signature.empty() && VerifyEd25519(SignedText(), FromBase64(signature), publicKey);
    } catch (const Error&) {  // a signature that is no Base64
        return false;
    }
}

ValueMap VersionList::ToValue() const {
    ValueList entries;
    for (const ResourceEntry& entry : resources)
        entries.emplace_back(ValueMap{{"name", entry.name},
                                      {"length", entry.length},
                                      {"hash", entry.hash},
                                      {"scrambled", entry.scrambled},
                                      {"group", entry.group},
                                      {"dependencies", ListOf(entry.dependencies)},
                                      {"assets", ListOf(entry.assets)},
                                      {"sha256", entry.sha256}});
    return {{"version", version}, {"resources", std::move(entries)}};
}

void VersionList::AddHashesToNames() {
    std::map<std::string, std::string> renamed;
    for (ResourceEntry& entry : resources) {
        std::string& name = renamed[entry.name];
        entry.name = name = fmt::format("{0}.{1:08x}", entry.name, static_cast<unsigned>(entry.hash));
    }
    for (ResourceEntry& entry : resources)
        for (std::string& dependency : entry.dependencies)
            dependency = renamed[dependency];
}

}  // namespace framework
