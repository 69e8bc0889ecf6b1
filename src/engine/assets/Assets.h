#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

class FieldReader;
class TypeInfo;

/// A set of files that assets are made from, such as a bundle. Paths match whatever their case. Each asset is made
/// once and then kept until `ReleaseUnused`.
class AssetSource : public Shared {
public:
    /// Null when there is no such file. Throws, naming the asset, when the file is broken.
    std::shared_ptr<Asset> Find(std::string_view path);
    /// Forgets the assets that nobody else holds, and tells how many.
    std::size_t ReleaseUnused();

    struct File {
        std::string path;  ///< as the source spells it
        std::string bytes;
    };
    virtual std::optional<File> Read(const std::string& lowerCasePath) = 0;

private:
    /// Null for an asset that is being made.
    std::unordered_map<std::string, std::shared_ptr<Asset>> _assets;
};

/// Files that code supplies.
class MemorySource final : public AssetSource {
public:
    void Put(std::string path, std::string bytes);
    std::optional<File> Read(const std::string& lowerCasePath) override;

private:
    std::unordered_map<std::string, File> _files;
};

/// Finds assets by path in the mounted sources, the latest first, and knows how files become assets.
class Assets {
public:
    /// `source` is where the file came from, for the files that it refers to.
    using Loader = std::function<std::shared_ptr<Asset>(AssetSource::File file, AssetSource& source)>;

    Assets();

    void Mount(std::shared_ptr<AssetSource> source);
    void Unmount(const AssetSource& source);
    /// For the files whose names end in `suffix`. The latest loader that fits is taken.
    void AddLoader(std::string suffix, Loader loader);

    /// Null when there is no `T` at that path. Throws when the file is broken.
    template <class T = Asset>
    std::shared_ptr<T> Find(std::string_view path) {
        return std::dynamic_pointer_cast<T>(FindAny(path));
    }

    /// Throws also when there is none.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        if (auto asset = Find<T>(path))
            return asset;
        throw Error("There is no {} at \"{}\"", ClassName(typeid(T)), path);
    }

    void ReleaseUnused();

private:
    friend class AssetSource;

    std::shared_ptr<Asset> FindAny(std::string_view path);
    std::shared_ptr<Asset> Make(AssetSource::File file, AssetSource& source) const;

    std::vector<std::shared_ptr<AssetSource>> _sources;
    std::vector<std::pair<std::string, Loader>> _loaders;
};

/// Makes a data asset of `type` (or of the type that the map's "type" names) from a JSON map of its fields.
std::shared_ptr<Asset> ReadDataAsset(const TypeInfo& type, const Value& json, FieldReader& reader);

}  // namespace engine
