#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Promise.h"
#include "engine/scene/TypeInfo.h"

struct zip;

namespace engine {

/// A named archive of asset files: "QBN1", the CRC-32 of the rest, and a zip archive. Opening throws when the data is
/// truncated, corrupt or something else. Mount a bundle in `Assets` to let other bundles' assets refer to its own.
class Bundle final : public AssetSource {
public:
    static std::shared_ptr<Bundle> FromMemory(std::string bytes);
    static std::shared_ptr<Bundle> FromFile(const std::string& path, std::size_t offset = 0);
    /// These two read and check the bundle on the thread pool.
    static Promise<std::shared_ptr<Bundle>> FromFileAsync(std::string path, std::size_t offset = 0);
    static Promise<std::shared_ptr<Bundle>> FromMemoryAsync(std::string bytes);
    static bool LooksLikeOne(std::string_view bytes);

    /// The bytes of a bundle of these files, by path. The same files give the same bytes.
    static std::string Write(const std::string& name, const std::map<std::string, std::string>& files);

    explicit Bundle(std::string bytes);

    const std::string& Name() const { return _name; }

private:
    std::string Read(const std::string& path) override;

    std::string _bytes;
    std::unique_ptr<zip, void (*)(zip*)> _archive;
    std::string _name;
};

/// Which bundles each bundle's assets refer to.
class BundleManifest final : public Asset {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type);

        std::string name;
        std::vector<std::string> dependencies;
    };

    static void Describe(TypeBuilder<BundleManifest>& type);

    /// Direct and indirect ones, each once and never the bundle itself. Names match whatever their case.
    std::vector<std::string> AllDependencies(std::string_view bundle) const;

    std::vector<Entry> bundles;
};

}  // namespace engine
