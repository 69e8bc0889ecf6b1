/*
 * Writes the planned bundles into the output folder, together with the lists by which they are
 * found and checked. Run sends each bundle down the path of its kind, and the listed and managed
 * ones add an entry to the version list as they are written. Managed bundles also leave a line for
 * the asset map and a record for the manifest, which are written once all bundles are through. The
 * version list comes last, since it has to name every one of those files.
 */
#include "pack/steps/Publish.h"

#include <algorithm>

#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "framework/formats/Compression.h"
#include "framework/formats/Encryption.h"
#include "framework/formats/VersionList.h"

namespace pack {
namespace {

using namespace engine;
using namespace framework;

/// The eight bytes that the asset manager skips.
constexpr std::string_view ManagedPrefix = "MANAGED:";

class Publisher {
public:
    Publisher(const std::vector<BundlePlan>& bundles, const Options& options)
        : _bundles(bundles), _folder(options.out), _list{options.resourceVersion}, _signingKey(options.signingKey) {}

    void Run() {
        for (const BundlePlan& bundle : _bundles) {
            // Built-in bundles are written but get no entry in the version list.
            if (bundle.kind == BundleKind::BuiltIn)
                Write(bundle.name + ".dat", Bundle::Write(bundle.name, bundle.files));
            else if (bundle.kind == BundleKind::Managed)
                AddManaged(bundle);
            else
                AddListed(bundle);
        }
        // The manifest and the map are complete only after the loop, and must be added before
        // WriteVersion closes the list.
        const ValueMap manifest{{"type", "BundleManifest"}, {"bundles", _manifest}};
        AddManagedFile("StreamingAssets",
                       Bundle::Write("StreamingAssets", {{"AssetBundleManifest.json", ToJson(manifest)}}));
        AddManagedFile("AssetRelateData.txt", Join(_mapLines, "\n"));
        WriteVersion();
    }

private:
    void Write(const std::string& name, std::string_view bytes) const { ReplaceFile(_folder + "/" + name, bytes); }

    /// A loader can open only bundles of its own kind for the sake of another.
    std::vector<std::string> DependenciesOf(const BundlePlan& bundle) const {
        std::vector<std::string> names;
        for (const std::string& name : bundle.dependencies) {
            // The search always finds a bundle, as PlanBundles takes the names of dependencies
            // from this same list.
            const BundleKind kind = std::ranges::find(_bundles, name, &BundlePlan::name)->kind;
            // A dependency on a built-in bundle is allowed from any kind and is not recorded.
            if (kind == BundleKind::BuiltIn)
                continue;
            // Start-up bundles may not even depend on each other.
            if (kind != bundle.kind || kind == BundleKind::StartUp)
                throw Error("bundles.json: {} names assets of {}, which is not loaded with it", bundle.name, name);
            names.push_back(name);
        }
        return names;
    }

    void AddListed(const BundlePlan& bundle) {
        std::string bytes = Bundle::Write(bundle.name, bundle.files);
        const bool startUp = bundle.kind == BundleKind::StartUp;
        // Start-up bundles are scrambled with one fixed key before anything is measured, so their
        // hash is that of the scrambled bytes. Their entry is therefore not marked as scrambled,
        // whatever the rules say.
        if (startUp)
            Encryption::GetQuickSelfXorBytes(bytes, Encryption::KeyOf(Encryption::GetDefaultHashCode()));
        ResourceEntry entry{bundle.name,  std::ssize(bytes),     HashCode(bytes), bundle.scrambled && !startUp,
                            bundle.group, DependenciesOf(bundle)};
        // Here the key comes from the hash of the plain bytes, so the hash must be taken first.
        if (entry.scrambled)
            Encryption::GetQuickSelfXorBytes(bytes, Encryption::KeyOf(entry.hash));
        // Taken after any scrambling, so unlike the hash of a scrambled resource it covers the
        // bytes as they lie on disk.
        entry.sha256 = Sha256(bytes);
        if (!startUp)
            for (const auto& [path, content] : bundle.files)
                entry.assets.push_back(path);
        // The entry supplies the file name, so it is moved into the list only afterwards.
        Write(entry.FileName(), bytes);
        _list.resources.push_back(std::move(entry));
    }

    // The group and the scrambled flag from the rules play no part here: AddManagedFile sets both
    // itself.
    void AddManaged(const BundlePlan& bundle) {
        const std::string name = ToLower(bundle.name);
        std::vector<std::string> paths;
        for (const auto& [path, content] : bundle.files) {
            const std::string key = ToLower(path);
            // Commas, bars and line ends separate the parts of the map, so a path that holds one
            // would break its line.
            if (!key.starts_with("assets/") || key.find_first_of(",|\n") != std::string::npos)
                throw Error("bundles.json: {} cannot be named in the asset map", path);
            paths.push_back(key);
            if (key.ends_with(".sprite"))  // sprites go by their paths without it
                paths.push_back(key.substr(0, key.rfind('.')));
        }
        // One line a bundle, such as "assets/ui/a.json,assets/ui/b.sprite,assets/ui/b|ui".
        _mapLines.push_back(Join(paths, ",") + "|" + name);
        const std::vector<std::string> needed = DependenciesOf(bundle);
        _manifest.emplace_back(ValueMap{{"name", name}, {"dependencies", ValueList(needed.begin(), needed.end())}});
        // The prefix is part of the bytes that are measured and hashed.
        AddManagedFile(name, std::string(ManagedPrefix) + Bundle::Write(name, bundle.files));
    }

    /// The list names the asset manager's files too, so that it can vouch for their copies in the data folder.
    void AddManagedFile(const std::string& name, const std::string& bytes) {
        ResourceEntry entry{name, std::ssize(bytes), HashCode(bytes), false, ResourceEntry::ManagedGroup};
        entry.sha256 = Sha256(bytes);
        Write(entry.FileName(), bytes);
        _list.resources.push_back(std::move(entry));
    }

    void WriteVersion() {
        // Signing needs the finished list and has to precede Write, whose text is what gets hashed
        // and published.
        if (!_signingKey.empty())
            _list.Sign(_signingKey);
        const std::string plain = _list.Write();
        VersionList::Parse(plain);  // which refuses a name that two files would share
        const std::string packed = Compress(plain);
        Write(VersionList::FileName, plain);
        Write(VersionList::CompressedFileName, packed);
        // Gives length and hash of both forms of the list, so these must be the very strings
        // written above. The two groups named for preloading are the default one and the asset
        // manager's.
        const ValueMap record{{"InternalResourceVersion", _list.version},
                              {"VersionListLength", plain.size()},
                              {"VersionListHashCode", HashCode(plain)},
                              {"VersionListZipLength", packed.size()},
                              {"VersionListZipHashCode", HashCode(packed)},
                              {"ResourceUrl", ""},
                              {"ForceUpdate", 0},
                              {"PreloadResourceGroups", ValueList{PreloadGroup, ResourceEntry::ManagedGroup}}};
        Write("version.json", ToJson(record, 2) + "\n");
    }

    // Held by reference, so the plans must outlive the publisher; Publish uses it only as a
    // temporary.
    const std::vector<BundlePlan>& _bundles;
    std::string _folder;
    VersionList _list;
    std::string _signingKey;
    ValueList _manifest;
    std::vector<std::string> _mapLines;
};

}  // namespace

void Publish(const std::vector<BundlePlan>& bundles, const Options& options) {
    Publisher(bundles, options).Run();
}

}  // namespace pack
