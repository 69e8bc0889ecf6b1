#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Bundle.h"
#include "engine/core/Enum.h"
#include "engine/net/Web.h"
#include "framework/resources/ResourceCatalog.h"
#include "framework/services/EventBus.h"
#include "framework/services/Turnstile.h"

namespace engine {
class Template;
}

namespace framework {

enum class ResourceMode { Package = 1, Update, UpdateWhilePlaying };
constexpr std::string_view EnumNames(ResourceMode) {
    return "Package=1 Update UpdateWhilePlaying";
}

/// News of an update, posted on the `EventBus`.
class ResourceEvent final : public EventArgs {
public:
    enum Kind { UpdateStarted = 1'000'001, UpdateChanged, UpdateFailed, ListUpdateFailed };
    friend constexpr std::string_view EnumNames(Kind) {
        return "UpdateStarted=1000001 UpdateChanged UpdateFailed ListUpdateFailed";
    }

    int Id() const override { return kind; }

    Kind kind = UpdateStarted;
    std::string name;
    std::int64_t currentLength = 0;
    std::string error;
};

/// What a downloaded version list must match.
struct ListStamp {
    int length = 0;
    int hash = 0;
    int zipLength = 0;
    int zipHash = 0;
};

/// The resource pipeline: it brings the version list and its resources up to date, loads assets from them and releases
/// what is no longer used. It also loads the start-up bundles, which stay for the whole run.
///
/// Until a list has been checked, the package's own is used.
class Resources final : public Service {
public:
    using AssetHandle = std::shared_ptr<engine::Asset>;
    using Outcome = std::function<void(bool success)>;
    /// The fraction of the bundles that is loaded, or -1 when one has failed for good.
    using InitUpdateResourceComplete = std::function<void(float progress)>;

    static void Describe(engine::TypeBuilder<Resources>& type);
    /// What the setting `resourceMode` says, if anything. Throws when it names no mode.
    static std::optional<ResourceMode> ModeFromSettings();

    const std::string& ReadOnlyFolder() const;
    std::string ReadWriteFolder() const;
    ResourceCatalog& Catalog();

    // The package's list

    void InitResources(Outcome callback);
    /// Finds the list through the version-number file. With `nameMode` 1, file names carry their hash codes.
    void InitResources(int nameMode, Outcome callback);

    // Updating

    /// Whether the stored list has the latest version.
    bool IsListUpToDate(int latestVersion);
    void UpdateList(ListStamp stamp, std::function<void()> onSuccess,
                    std::function<void(const std::string& address, const std::string& error)> onFailure);
    ResourceCheck CheckResources();
    /// Downloads what is missing of a group, or of all groups.
    void UpdateResources(std::optional<std::string> group, Outcome callback);

    // Loading

    /// Answers in a later frame, and throws when there is no such asset. Built-in assets are found too.
    engine::Task<AssetHandle> LoadAsset(std::string assetName, int priority = 0);
    engine::Task<std::shared_ptr<engine::Template>> LoadScene(std::string assetName);
    /// The same with callbacks, which end with `owner`. Without `onFailed` a failure is logged.
    void LoadAsset(std::string assetName, engine::Ref<engine::Object> owner, std::function<void(AssetHandle)> onLoaded,
                   std::function<void(const std::string& error)> onFailed = {});
    bool HasAsset(std::string_view assetName);
    /// Says that the caller is done with the asset, so that the time for which it is kept counts from now.
    void UnloadAsset(const AssetHandle& asset);
    /// Asks for a release of unused assets, which comes once the least interval has passed.
    void UnloadUnusedAssets() { _releaseWanted = true; }
    void SetCanUnLoadAssets(bool can) { m_bCanUnLoadAssets = can; }
    int OpenResourceCount() const { return static_cast<int>(_open.size()); }

    // Start-up bundles

    /// `bundles` maps logical names to a path, "_" and the number that keys the scramble.
    void InitUpdateResource(InitUpdateResourceComplete callback, engine::ValueMap bundles);
    void InitLuaResourceAfterUpdate(InitUpdateResourceComplete callback, engine::ValueMap bundles) {
        InitUpdateResource(std::move(callback), std::move(bundles));
    }
    void LoadReasource();
    engine::Routine LoadWebBundlerData(std::string url, std::string name, int hashCode);
    /// Null when its data was no bundle. Throws for a name that was never loaded.
    std::shared_ptr<engine::Bundle> GetUpdateAssetBundle(const std::string& name) const;
    /// From the bundle "UpdateAssets".
    AssetHandle LoadAssetAtPath(std::string_view path, const engine::TypeInfo* type = nullptr) const;
    std::string GetResourceNameAndHashByAssetName(std::string_view assetName);

    void OnWake() override;
    void OnUpdate() override;
    /// When the next release is due; every frame while the record of downloads waits to be written, or loads run.
    double SecondsToNextUpdate() const override;
    void OnDestroy() override;

    ResourceMode mode = ResourceMode::Update;
    /// Where lists and resources are downloaded from: HTTPS, this machine, or a folder.
    std::string updatePrefix;
    int updateRetryCount = 3;

    float MinUnloadUnusedAssetsInterval = 60;
    float MaxUnloadUnusedAssetsInterval = 300;
    float AssetAutoReleaseInterval = 60;
    int AssetCapacity = 64;
    float AssetExpireTime = 60;
    float ResourceAutoReleaseInterval = 60;
    int ResourceCapacity = 30;
    float ResourceExpireTime = 60;
    int LoadResourceAgentHelperCount = 5;

private:
    static constexpr double RetryDelay = 0.5;
    static constexpr int TimeoutSeconds = 30;

    template <class T>
    struct Kept {
        std::shared_ptr<T> held;
        double lastUse = 0;
    };

    /// The setting `updatePublicKey`, decoded; empty when it holds no key.
    static std::string UpdateKey();
    void BeginInit(const Outcome& callback);
    engine::Routine ReadVersionedList(bool hashNames, Outcome callback);
    engine::Routine ReadPackageList(std::string address, bool hashNames, Outcome callback);
    /// With a `sha256`, bytes that do not have it, or more than `longest` of them, give way to those at `fallback`.
    engine::Routine LoadStartupBundle(std::string url, std::string name, int hashCode, std::string sha256,
                                      std::string fallback, std::size_t longest);
    /// Fails beyond `longest` bytes.
    engine::Task<std::string> LoadBytes(std::string address, std::size_t longest = engine::WebRequest::LongestBody);

    std::string RemoteAddress(const std::string& fileName, int hash) const;
    engine::Routine DownloadList(ListStamp stamp, std::function<void()> onSuccess,
                                 std::function<void(const std::string&, const std::string&)> onFailure);
    engine::Task<bool> DownloadAll(std::vector<std::string> names);
    engine::Routine DownloadWithRetries(ResourceEntry entry, engine::Promise<bool> done);
    engine::Routine Download(ResourceEntry entry);
    void Post(ResourceEvent::Kind kind, const std::string& name, std::int64_t length = 0, std::string error = {});

    engine::Task<AssetHandle> Obtain(std::string assetName, int priority);
    engine::Routine Open(std::string name);
    engine::Routine Deliver(std::string assetName, engine::Ref<engine::Object> owner,
                            std::function<void(AssetHandle)> onLoaded,
                            std::function<void(const std::string&)> onFailed);
    void ReleaseAssets();
    void ReleaseResources();

    void CountLoadedBundle();
    void ReportBundleFailure();

    std::optional<ResourceCatalog> _catalog;
    bool _initializing = false;

    Turnstile _downloaders;
    std::map<std::string, engine::Promise<bool>> _downloads;

    Turnstile _loaders;
    std::map<std::string, Kept<engine::Bundle>> _open;
    std::map<std::string, Kept<engine::Asset>> _assets;
    float _sinceRelease = 0;
    float _sinceAssetRelease = 0;
    float _sinceResourceRelease = 0;
    bool _releaseWanted = false;
    bool m_bCanUnLoadAssets = true;

    engine::ValueMap luaBundleName;
    int m_dicAssetBundleLoadNum = 0;
    InitUpdateResourceComplete mInitUpdateResourceComplete;
};

}  // namespace framework
