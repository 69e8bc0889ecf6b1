#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"

namespace host {

/// The copy of one of the asset manager's files that is read.
struct FileCopy {
    /// The bytes of the persistent copy when they have the SHA-256 that the list names, otherwise those of the raw
    /// copy. On any thread.
    std::string Read() const;
    /// A bundle from what `Read` gives, past the bytes that are not part of it. Throws when it is none.
    std::shared_ptr<engine::Bundle> ReadBundle() const;
    /// Of the copy that `Read` tries first.
    std::string Path() const { return persistent.empty() ? raw : persistent; }
    /// Whether what was read from the persistent copy, if anything, has the SHA-256 that the list names. Says when it
    /// has not, since the raw copy is read then.
    bool Accepts(std::optional<std::string_view> bytes) const;

    std::string fileName;
    std::string raw;
    /// Empty when no verified version list names the persistent copy.
    std::string persistent;
    std::string sha256;
    /// Of the persistent copy, as the list names it: no more is read.
    std::size_t length = 0;
};

/// A bundle that has been asked for, and who uses it.
struct AssetBundleData {
    void AddUser(const std::string& user);
    /// Reads the bundle's file anew. A file that cannot be opened is logged, and leaves the bundle closed.
    void Open();
    void Adopt(std::shared_ptr<engine::Bundle> bundle);
    void Close();

    std::shared_ptr<engine::Bundle> assetBundle;
    std::string bundleName;
    /// Of the copy that was tried first when the bundle was last opened.
    std::string strAssetPath;
    /// Asset paths, and the names of the bundles that depend on this one.
    std::vector<std::string> listUseBundleName;
};

/// The bundles behind `CAssetManager`: where their files are, what they hold and what they depend on.
class BundleShelf {
public:
    using Record = std::shared_ptr<AssetBundleData>;

    /// A bundle's file begins with this many bytes that are not part of it.
    static constexpr std::size_t FileOffset = 8;

    /// The copy in the persistent folder when there is one and a verified version list names it, otherwise the one in
    /// the raw folder. Anyone could have put a file into the persistent folder.
    FileCopy CopyOf(const std::string& fileName) const;
    void LoadManifest();

    /// Opens a bundle that is new. Null for a name that leads out of the folder.
    Record GetAssetBundleByName(std::string_view name);
    /// Null for a path that is not mapped.
    Record GetAssetBundleDataByPath(const std::string& path);
    std::vector<std::string> GetDependencies(const std::string& path) const;

    /// A bundle and those that it depends on, each with the user that it is needed for.
    std::vector<std::pair<Record, std::string>> Needs(const std::string& bundleName, const std::string& user);
    void LoadDependenciesBundle(const std::string& bundleName, const std::string& user);
    void UnloadDependenciesBundle(const std::string& bundleName, const std::string& user);

    std::string strPersistentDataPath;
    std::string strRawPath;
    /// Bundle names, by lower-case asset path.
    std::map<std::string, std::string> dictAbName;
    std::map<std::string, Record> m_dicAssetBundle;

private:
    std::shared_ptr<engine::BundleManifest> gameManifest;
};

}  // namespace host
