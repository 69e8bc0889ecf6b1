/*
 * Reads a JSON version list into checked entries and writes it back in the one form that
 * signatures are made over. `Parse` refuses a bad text before building anything costly from it.
 * `Text` serves both `Write` and `SignedText`, so signing and checking work on the fields and not
 * on the text as it came. Whatever changes a field, `AddHashesToNames` included, must come before
 * `Sign`.
 */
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

// The keys repeat those of `ResourceEntry::Describe` and have to stay equal to them. They are part
// of the signed text too, so a renamed or added key makes existing signatures fail.
ValueMap ValueOf(const ResourceEntry& entry) {
    return {{"name", entry.name},
            {"length", entry.length},
            {"hash", entry.hash},
            {"scrambled", entry.scrambled},
            {"group", entry.group},
            {"dependencies", ListOf(entry.dependencies)},
            {"assets", ListOf(entry.assets)},
            {"sha256", entry.sha256}};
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
    // Names are compared before the entries are made, so that a million empty ones cost no more than their values.
    std::set<std::string_view> names;
    if (const Value& entries = (*json)["resources"]; entries.IsList())
        for (const Value& entry : entries.AsList())
            if (const Value& name = entry["name"]; !name.IsString() || !names.insert(name.AsString()).second)
                throw Error("The version list's entry \"{}\" is invalid", name.ToText());
    auto list = FromValue<VersionList>(*json);
    std::set<std::string> files{FileName, CompressedFileName, RecordFileName};
    // Different names can still meet in one file: "a" in an ordinary group and "a.dat" in the
    // managed one are both stored as "a.dat", so file names are compared as well. A text of at
    // most 2^22 bytes holds fewer than 2^22 entries of at most 2^36 bytes each, which keeps a sum
    // of lengths below 2^58.
    for (const ResourceEntry& entry : list.resources)
        if (!StaysInsideFolder(entry.name) || !files.insert(entry.FileName()).second || entry.length < 0 ||
            entry.length > LongestResource)
            throw Error("The version list's entry \"{}\" is invalid", entry.name);
    return list;
}

std::string VersionList::Write() const {
    return Text(true);
}

std::string VersionList::SignedText() const {
    return Text(false);
}

void VersionList::Sign(std::string_view privateKeyPem) {
    signature = ToBase64(SignEd25519(SignedText(), privateKeyPem));
}

// Spacing and the order of keys in the received text do not matter here, since the signed text is
// written anew from the fields.
bool VersionList::IsSignedBy(std::string_view publicKey) const {
    try {
        return !signature.empty() && VerifyEd25519(SignedText(), FromBase64(signature), publicKey);
    } catch (const Error&) {  // a signature that is no Base64
        return false;
    }
}

std::string VersionList::Text(bool withSignature) const {
    // An entry at a time, so that a long list never stands in memory whole as values. The frame comes from the same
    // writer, with the entries put into its empty list, the first "[]" since the version is a number.
    ValueMap frame{{"version", version}, {"resources", ValueList()}};
    if (withSignature && !signature.empty())
        frame.Set("signature", signature);
    std::string text = ToJson(frame);
    std::string entries;
    for (const ResourceEntry& entry : resources)
        entries.append(entries.empty() ? "" : ",").append(ToJson(ValueOf(entry)));
    // With entries A and B the frame's `[]` becomes `[A,B]`; with none, the insertion is empty and
    // leaves it as it is.
    return text.insert(text.find("[]") + 1, entries);
}

void VersionList::AddHashesToNames() {
    std::map<std::string, std::string> renamed;
    for (ResourceEntry& entry : resources) {
        std::string& name = renamed[entry.name];
        // "ui" with the hash 255 becomes "ui.000000ff"; the cast makes -1 come out as "ffffffff"
        // and not with a minus sign.
        entry.name = name = fmt::format("{0}.{1:08x}", entry.name, static_cast<unsigned>(entry.hash));
    }
    // A second pass, because an entry may depend on one that stands later in the list.
    for (ResourceEntry& entry : resources)
        for (std::string& dependency : entry.dependencies)
            dependency = renamed[dependency];
}

}  // namespace framework
