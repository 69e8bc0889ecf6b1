/*
 * Deals the content files out to bundles and works out which bundles need which others.
 * PlanBundles reads the rules, gives each file to the rule that matches it best, and records its
 * new path and bundle. Only then does a second pass over the bundles correct the texture paths in
 * sprites and search the JSON files for the names of assets held elsewhere.
 */
#include "pack/steps/Bundles.h"

#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "framework/formats/VersionList.h"
#include "pack/steps/Document.h"

namespace pack {
namespace {

using namespace engine;

/// Takes the files whose paths begin with `from`, and gives them `to` in its place and `suffix` at the end.
struct Rule {
    // A plain string, or an object without "to", leaves the beginning of the path as it is.
    void Read(const Value& json, FieldReader&) {
        from = (json.IsString() ? json : json["from"]).AsString();
        to = json["to"].IsNull() ? from : json["to"].AsString();
        suffix = json["suffix"].ToText();
    }

    std::string from;
    std::string to;
    std::string suffix;
};

struct BundleRules {
    static void Describe(TypeBuilder<BundleRules>& type) {
        type.Field("name", &BundleRules::name)
            .Field("kind", &BundleRules::kind)
            .Field("group", &BundleRules::group)
            .Field("scrambled", &BundleRules::scrambled)
            .Field("contents", &BundleRules::contents);
    }

    std::string name;
    BundleKind kind = BundleKind::Resource;
    std::string group = PreloadGroup;
    bool scrambled = false;
    std::vector<Rule> contents;
};

/// The bundle of every asset, by its lower-case path with and without the extension.
using Homes = std::map<std::string, std::string>;

// Walks the whole JSON tree. Any string may be an asset's path, and one that matches no asset is
// simply passed over.
void FindDependencies(const Value& json, const Homes& homes, BundlePlan& bundle) {
    if (json.IsList()) {
        for (const Value& item : json.AsList())
            FindDependencies(item, homes, bundle);
    } else if (json.IsMap()) {
        for (const auto& [key, item] : json.AsMap())
            FindDependencies(item, homes, bundle);
    } else if (json.IsString()) {
        // Cuts off what follows a colon and then a leading '@', so "@Assets/Hero.prefab:Body" is
        // looked up as "assets/hero.prefab".
        std::string_view path = Split(json.AsString(), ":").front();
        path.remove_prefix(path.starts_with('@') ? 1 : 0);
        if (const auto home = homes.find(ToLower(path)); home != homes.end() && home->second != bundle.name)
            bundle.dependencies.insert(home->second);
    }
}

/// A rule may have given a sprite's atlas another path.
void FollowTexture(std::string& sprite, const std::string& path, const std::map<std::string, std::string>& assetPaths) {
    ValueMap fields = ParseJson(sprite, path).AsMap();
    if (const auto moved = assetPaths.find(fields["texture"].ToText()); moved != assetPaths.end())
        fields.Set("texture", moved->second);
    sprite = ToJson(fields);
}

}  // namespace

std::vector<BundlePlan> PlanBundles(std::string_view rules, Files files) {
    const auto described = ReadDocument<std::vector<BundleRules>>("bundles.json", rules);
    std::vector<BundlePlan> bundles;
    for (const BundleRules& each : described) {
        if (!StaysInsideFolder(each.name))
            throw Error("bundles.json: \"{}\" is no name for a bundle", each.name);
        if (each.group == framework::ResourceEntry::ManagedGroup && each.kind != BundleKind::Managed)
            throw Error("bundles.json: the group {} is the asset manager's", each.group);
        // Keeps the order of the rules, since the loop below pairs the two lists by index.
        bundles.push_back({each.name, each.kind, each.group, each.scrambled});
    }

    Homes homes;
    std::map<std::string, std::string> assetPaths;
    for (auto& [path, bytes] : files) {
        const Rule* best = nullptr;
        BundlePlan* home = nullptr;
        for (std::size_t i = 0; i < bundles.size(); ++i) {
            for (const Rule& rule : described[i].contents) {
                // The longest prefix wins: with "art/" and "art/ui/", the file "art/ui/ok.json"
                // goes to the second. Of two equally long, the earlier one stays.
                if (path.starts_with(rule.from) && (!best || rule.from.size() > best->from.size())) {
                    best = &rule;
                    home = &bundles[i];
                }
            }
        }
        if (!best)
            throw Error("bundles.json: no bundle takes {}", path);
        // With "ui/" to "Assets/UI/" and the suffix ".bytes", "ui/main.json" becomes
        // "Assets/UI/main.json.bytes".
        const std::string assetPath = best->to + path.substr(best->from.size()) + best->suffix;
        const std::string key = ToLower(assetPath);
        // Compares in lower case, so paths that differ only in case clash too, even across
        // bundles.
        if (!homes.emplace(key, home->name).second)
            throw Error("Two files would become the asset {}", assetPath);
        // Files that differ only in extension share this key, which is no error: the first in path
        // order keeps it.
        homes.emplace(key.substr(0, key.rfind('.')), home->name);
        assetPaths[path] = assetPath;
        home->files[assetPath] = std::move(bytes);
    }

    // Has to wait until every file is placed, because a reference may lead to a file that was
    // dealt out later.
    for (BundlePlan& bundle : bundles)
        for (auto& [path, bytes] : bundle.files)
            if (path.ends_with(".sprite"))
                FollowTexture(bytes, path, assetPaths);
            else if (path.ends_with(".json") || path.ends_with(".prefab"))
                FindDependencies(ParseJson(bytes, path), homes, bundle);
    return bundles;
}

}  // namespace pack
