/*
 * Finds, opens and closes the asset bundles and keeps account of who uses them. A name leads to a
 * record, which is made and opened when first asked for and then kept, even while its bundle is
 * closed. Opening chooses between the persistent and the raw copy of the file, checks the
 * persistent one against its listed hash and mounts the result. Loading dependencies adds users to
 * the records, and unloading takes them away and closes a bundle that has none left.
 */
#include "host/assets/BundleShelf.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"

namespace host {

using namespace engine;

void AssetBundleData::AddUser(const std::string& user) {
    // A user is listed once however often it asks, so one release is enough.
    if (std::ranges::count(listUseBundleName, user) == 0)
        listUseBundleName.push_back(user);
}

bool FileCopy::Accepts(std::optional<std::string_view> bytes) const {
    // Missing bytes, as from a file that could not be read, count as a mismatch.
    if (bytes && Sha256(*bytes) == sha256)
        return true;
    framework::ResourceCatalog::SayPackagedCopyIsUsed(fileName);
    return false;
}

std::string FileCopy::Read() const {
    // The hash is taken of the very bytes that are returned, so the file is not read a second time
    // after the check.
    if (!persistent.empty())
        if (std::optional<std::string> bytes = TryReadFile(persistent, length); Accepts(bytes))
            return *std::move(bytes);
    return ReadFile(raw);
}

std::shared_ptr<Bundle> FileCopy::ReadBundle() const {
    std::string bytes = Read();
    // A file shorter than the offset, say 5 bytes, becomes empty here, and it is left to
    // FromMemory to judge it.
    bytes.erase(0, std::min(bytes.size(), BundleShelf::FileOffset));
    try {
        return Bundle::FromMemory(std::move(bytes));
    } catch (const Error& error) {
        throw Error("{}: {}", fileName, error.what());
    }
}

void AssetBundleData::Open() {
    if (assetBundle)
        return;
    const FileCopy copy = The<BundleShelf>().CopyOf(bundleName);
    strAssetPath = copy.Path();
    Guarded(nullptr, [&] { Adopt(copy.ReadBundle()); });
}

void AssetBundleData::Adopt(std::shared_ptr<Bundle> bundle) {
    // Checked again because a bundle may have been opened directly while a background read of the
    // same file was under way. The later one is then dropped and not mounted twice.
    if (!assetBundle)
        The<Assets>().Mount(assetBundle = std::move(bundle));
}

void AssetBundleData::Close() {
    // The member is emptied first, so closing a closed record does nothing.
    if (const std::shared_ptr<Bundle> bundle = std::exchange(assetBundle, nullptr))
        The<Assets>().Unmount(*bundle);
}

FileCopy BundleShelf::CopyOf(const std::string& fileName) const {
    FileCopy copy{fileName, strRawPath + "/" + fileName};
    const std::string persistent = strPersistentDataPath + "/" + fileName;
    // From here on, a copy returned without a persistent path is read from the raw folder and not
    // checked against a hash.
    if (strPersistentDataPath.empty() || !FileExists(persistent))
        return copy;
    const Ref<framework::Resources> resources = GameEntry::Resource();
    const std::optional<framework::ResourceEntry> named =
        resources ? resources->Catalog().NamedEntry(fileName) : std::nullopt;
    if (!named) {
        framework::ResourceCatalog::SayPackagedCopyIsUsed(fileName);
        return copy;
    }
    copy.persistent = persistent;
    copy.sha256 = named->sha256;
    copy.length = named->Size();
    return copy;
}

void BundleShelf::LoadManifest() {
    Guarded(nullptr, [this] {
        // Read whole, since the manifest's file is taken without the leading bytes that ReadBundle
        // cuts off. If reading throws, the manifest loaded before stays.
        const std::shared_ptr<Bundle> bundle = Bundle::FromMemory(CopyOf("StreamingAssets").Read());
        gameManifest = std::dynamic_pointer_cast<BundleManifest>(bundle->Find("AssetBundleManifest"));
    });
}

BundleShelf::Record BundleShelf::GetAssetBundleByName(std::string_view name) {
    const std::string key = ToLower(name);
    if (!StaysInsideFolder(key)) {
        LogWarning("\"{}\" is no name for a bundle", name);
        return nullptr;
    }
    // The reference stays valid while the bundle opens, because a std::map does not move its
    // elements.
    Record& record = m_dicAssetBundle[key];
    if (record)
        return record;
    record = std::make_shared<AssetBundleData>();
    record->bundleName = key;
    record->Open();
    // Done only when the record is made. emplace leaves a path alone that is already mapped, so
    // the asset map's entries keep precedence.
    if (record->assetBundle)
        for (const std::string& path : record->assetBundle->Paths())
            dictAbName.emplace(ToLower(path), key);
    return record;
}

BundleShelf::Record BundleShelf::GetAssetBundleDataByPath(const std::string& path) {
    const auto home = dictAbName.find(path);
    return home == dictAbName.end() ? nullptr : GetAssetBundleByName(home->second);
}

std::vector<std::string> BundleShelf::GetDependencies(const std::string& path) const {
    // The path must already be in lower case, as the keys are.
    const auto home = dictAbName.find(path);
    return home == dictAbName.end() || !gameManifest ? std::vector<std::string>()
                                                     : gameManifest->AllDependencies(home->second);
}

std::vector<std::pair<BundleShelf::Record, std::string>> BundleShelf::Needs(const std::string& bundleName,
                                                                            const std::string& user) {
    // The manifest's lists hold the indirect dependencies too, so there is no need to descend, and cycles end.
    std::vector<std::pair<Record, std::string>> needs{{GetAssetBundleByName(bundleName), user}};
    // The members of a cycle do not become each other's users, or they would never be closed.
    if (gameManifest)
        for (const std::string& dependency : gameManifest->AllDependencies(bundleName))
            if (std::ranges::count(gameManifest->AllDependencies(dependency), ToLower(bundleName), ToLower) == 0)
                needs.emplace_back(GetAssetBundleByName(dependency), bundleName);
    // Names that lead out of the folder gave null records, which the callers would dereference.
    std::erase_if(needs, [](const auto& need) { return !need.first; });
    return needs;
}

void BundleShelf::LoadDependenciesBundle(const std::string& bundleName, const std::string& user) {
    for (const auto& [record, eachUser] : Needs(bundleName, user)) {
        // A record from an earlier request may have been closed since, so it is opened again.
        record->Open();
        record->AddUser(eachUser);
    }
}

void BundleShelf::UnloadDependenciesBundle(const std::string& bundleName, const std::string& user) {
    for (const auto& [record, eachUser] : Needs(bundleName, user)) {
        // Only this user is taken off, so a bundle that others share stays open.
        std::erase(record->listUseBundleName, eachUser);
        if (record->listUseBundleName.empty())
            record->Close();
    }
}

}  // namespace host
