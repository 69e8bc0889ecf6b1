#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

class FieldReader;
class TypeInfo;

/// A set of files that assets are made from, such as a bundle. A path matches whatever its case, and its extension
/// may be left out. Each asset is made once and then kept until `ReleaseUnused`.
class AssetSource : public Shared {
public:
    struct File {
        std::string path;  ///< as the source spells it
        std::string bytes;
    };

    bool Contains(std::string_view path) const { return Locate(path) != nullptr; }
    std::vector<std::string> Paths() const;
    /// Null when there is no such file. Throws, naming the asset, when the file is broken.
    std::shared_ptr<Asset> Find(std::string_view path);
    /// The file itself. Throws when there is none.
    std::string Bytes(std::string_view path);
    /// Forgets the assets that nobody else holds, and tells how many.
    std::size_t ReleaseUnused();
    bool HasLoadedAssets() const;

protected:
    void List(const std::string& path);
    /// The content of a file that has been listed.
    virtual std::string Read(const std::string& path) = 0;

private:
    struct Entry {
        std::string path;
        mutable std::shared_ptr<Asset> asset;
        mutable bool loading = false;
    };

    const Entry* Locate(std::string_view path) const;

    std::map<std::string, Entry> _entries;  ///< by lower-case path
};

/// Files that code supplies.
class MemorySource final : public AssetSource {
public:
    void Put(const std::string& path, std::string bytes);

private:
    std::string Read(const std::string& path) override { return _files.at(path); }

    std::map<std::string, std::string> _files;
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
