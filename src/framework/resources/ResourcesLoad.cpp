/*
 * Finds assets by name, opens the bundles that they need and lets go of both after a time without
 * use. Both forms of LoadAsset and LoadScene go through Obtain, which takes a place in _loaders
 * and starts Open for the bundles that are not in _open yet. _open and _assets note when each
 * entry was last used, and Surplus picks from that what has to go. OnUpdate drives the releases
 * with three timers, from which SecondsToNextUpdate tells when it is needed next. Nothing is
 * released while a load is at work, so a bundle stays open until its asset has been found.
 */
#include <algorithm>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Url.h"
#include "engine/scene/Template.h"
#include "framework/formats/Encryption.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"

namespace framework {

using namespace engine;

namespace {

/// How often the record of downloads is written during an update, in frames.
constexpr int SaveInterval = 30;

double Now() {
    return The<Time>().UnscaledNow();
}

// The timer starts again at 0 and does not carry the excess over: 75 seconds with an interval of
// 60 leave 0, not 15.
bool IsDue(float& elapsed, float interval) {
    const bool due = elapsed >= interval;
    elapsed = due ? 0 : elapsed;
    return due;
}

/// Of the entries that `isIdle`, those that have expired, and then the oldest for as long as there are too many.
template <class Map, class Predicate>
std::vector<std::string> Surplus(const Map& kept, int capacity, float expireTime, Predicate isIdle) {
    // Sorted by last use, oldest first. It is a multimap because several entries can have the same
    // time.
    std::multimap<double, std::string> idle;
    for (const auto& [name, entry] : kept)
        if (isIdle(name, entry))
            idle.emplace(entry.lastUse, name);
    std::vector<std::string> names;
    // With 66 entries, a capacity of 64 and none expired, the two oldest are named: 66 and 65
    // exceed 64, then 64 does not. Entries that are not idle count towards the size but are not
    // picked, so the map can stay above its capacity.
    for (const auto& [lastUse, name] : idle)
        if (Now() - lastUse >= expireTime || std::ssize(kept) - std::ssize(names) > capacity)
            names.push_back(name);
    return names;
}

}  // namespace

bool Resources::HasAsset(std::string_view assetName) {
    // Asks the catalog only, so an asset that Obtain would find just through Assets gives false.
    return Catalog().FindByAsset(assetName) != nullptr;
}

Task<Resources::AssetHandle> Resources::LoadAsset(std::string assetName, int priority) {
    TraceLoading("网络加载加入主任务", assetName);
    return Obtain(std::move(assetName), priority);
}

Task<std::shared_ptr<Template>> Resources::LoadScene(std::string assetName) {
    TraceLoading("网络加载加入场景任务", assetName);
    auto scene = std::dynamic_pointer_cast<Template>(co_await Obtain(assetName, 0));
    if (!scene)
        throw Error("{} is no scene", assetName);
    co_return scene;
}

void Resources::LoadAsset(std::string assetName, Ref<Object> owner, std::function<void(AssetHandle)> onLoaded,
                          std::function<void(const std::string&)> onFailed) {
    StartRoutine(Deliver(std::move(assetName), owner, std::move(onLoaded), std::move(onFailed)));
}

Routine Resources::Deliver(std::string assetName, Ref<Object> owner, std::function<void(AssetHandle)> onLoaded,
                           std::function<void(const std::string&)> onFailed) {
    AssetHandle asset;
    std::string failure;
    try {
        asset = co_await LoadAsset(std::move(assetName));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The owner may have gone during the wait, and then neither callback runs. An owner that was
    // never set means that there is none to wait for. The callbacks run outside the try block, so
    // that an error of theirs is not taken for a failed load.
    if (owner.WasSet() && !owner)
        co_return;
    if (asset && onLoaded)
        onLoaded(asset);
    else if (!asset)
        onFailed ? onFailed(failure) : WriteError(failure);
}

Task<Resources::AssetHandle> Resources::Obtain(std::string assetName, int priority) {
    const std::int64_t askedIn = The<Time>().Frame();
    std::vector<std::string> needed;
    // The bundle that holds the asset has to come first, because the asset is looked for in the
    // front one below. For a name that the catalog does not know the list stays empty, and Assets
    // is asked instead.
    if (const ResourceEntry* home = Catalog().FindByAsset(assetName))
        needed = Catalog().WithDependencies(home->name);
    // After a failed download the game goes on with the copy that it has, if any.
    if (mode == ResourceMode::UpdateWhilePlaying)
        co_await DownloadAll(needed);

    // Entered after the downloads, so that waiting for them takes no place from other loads. The
    // turn is held until the asset is found, which keeps OnUpdate from closing the bundles
    // meanwhile.
    const Turnstile::Turn turn = co_await _loaders.Enter(LoadResourceAgentHelperCount, priority);
    std::vector<RoutineHandle> openings;
    // All openings start before the first is awaited, so they run side by side. Two loads may open
    // the same bundle at once, which Open sorts out.
    for (const std::string& name : needed)
        if (!_open.contains(name))
            openings.push_back(StartRoutine(Open(name)));
    for (const RoutineHandle& opening : openings)
        co_await opening;
    // An answer that needed no waiting is put off, so that callers can rely on getting it in a
    // later frame.
    if (The<Time>().Frame() == askedIn)
        co_await NextFrame();

    // Open logs its failures and does not throw them, so a missing entry is the only sign of one.
    // Dependencies get the same time of use as the bundle itself.
    for (const std::string& name : needed) {
        if (!_open.contains(name))
            throw Error("{} needs the resource {}, which cannot be opened", assetName, name);
        _open[name].lastUse = Now();
    }
    AssetHandle asset = needed.empty() ? The<Assets>().Find(assetName) : _open[needed.front()].held->Find(assetName);
    if (!asset)
        throw Error("There is no asset at \"{}\"", assetName);
    if (!Contains(assetName, "/UI/"))
        TraceLoading("网络加载从ab包加载资源完成", assetName);
    // Lower case lets different spellings of a name share one entry. Loading again renews its
    // time.
    _assets[ToLower(assetName)] = {asset, Now()};
    co_return asset;
}

Routine Resources::Open(std::string name) {
    const ResourceEntry* entry = Catalog().Find(name);
    if (!entry)
        co_return;
    std::string path = Catalog().PathOf(*entry);
    // What is needed of the entry is copied before the first wait, during which the catalog may
    // take another list.
    const std::string fileName = entry->FileName();
    const std::string packaged = ReadOnlyFolder() + "/" + fileName;
    std::optional<int> key = entry->scrambled ? std::optional(entry->hash) : std::nullopt;
    const std::string sha256 = entry->sha256;
    try {
        std::optional<std::string> read;
        try {
            // A copy in the read-write folder that is longer than the list says is no copy of it.
            read = co_await LoadBytes(FileAddress(path), path == packaged ? WebRequest::LongestBody : entry->Size());
        } catch (const Error&) {
            // The packaged copy has nothing to fall back on, so its error goes to the outer
            // handler. Any other copy just leaves `read` empty.
            if (path == packaged)
                throw;
        }
        if (_open.contains(name))  // another load was quicker
            co_return;
        const bool arrived = read.has_value();
        std::string bytes = std::move(read).value_or("");
        if (path != packaged && (!arrived || sha256.empty() || Sha256(bytes) != sha256)) {
            // As for the start-up bundles: what cannot be read, or no signed list vouches for, gives way to the
            // packaged copy, if any.
            Catalog().ForgetDownload(name);
            // The package's own list is asked, since its file may be scrambled differently from
            // the one in the current list. The key is replaced to match.
            const auto& package = Catalog().PackageList().resources;
            const auto original = std::ranges::find(package, name, &ResourceEntry::name);
            if (original == package.end() || !FileExists(packaged))
                throw Error("The file is not the one that the signed version list names");
            ResourceCatalog::SayPackagedCopyIsUsed(fileName);
            key = original->scrambled ? std::optional(original->hash) : std::nullopt;
            path = packaged;
            bytes = co_await LoadBytes(FileAddress(path));
            // There was another wait, so another load may have been quicker here too.
            if (_open.contains(name))
                co_return;
        }
        // Unscrambled only after the comparison above, because the SHA-256 is that of the file as
        // it was delivered.
        if (key)
            Encryption::GetQuickSelfXorBytes(bytes, Encryption::KeyOf(*key));
        const std::shared_ptr<Bundle> bundle = Bundle::FromMemory(std::move(bytes));
        _open[name] = {bundle, Now()};
        The<Assets>().Mount(bundle);
        TraceLoading("网络加载数据解析完成", name);
    } catch (const Error& error) {
        WriteError("{}: {}", path, error.what());
        Catalog().ForgetDownload(name);
    }
}

void Resources::UnloadAsset(const AssetHandle& asset) {
    // Goes through all entries, as one asset may be kept under several names. Nothing is freed
    // here.
    for (auto& [name, kept] : _assets)
        if (kept.held == asset)
            kept.lastUse = Now();
}

void Resources::OnUpdate() {
    const Time& time = The<Time>();
    if (_catalog && time.Frame() % SaveInterval == 0)
        _catalog->Save();

    for (float* elapsed : {&_sinceRelease, &_sinceAssetRelease, &_sinceResourceRelease})
        *elapsed += time.UnscaledDelta();
    // The timers have already advanced, so a release that came due in the meantime follows in the
    // first update that gets past this line.
    if (!m_bCanUnLoadAssets || _loaders.Working() > 0)
        return;
    // Assets go first: dropping one sets _releaseWanted, which shortens the interval tested next.
    // At 80 seconds the release then comes at once, since the least interval is 60, instead of
    // waiting for 300.
    if (IsDue(_sinceAssetRelease, AssetAutoReleaseInterval))
        ReleaseAssets();
    if (IsDue(_sinceRelease, _releaseWanted ? MinUnloadUnusedAssetsInterval : MaxUnloadUnusedAssetsInterval)) {
        _releaseWanted = false;
        The<Assets>().ReleaseUnused();
    }
    if (IsDue(_sinceResourceRelease, ResourceAutoReleaseInterval))
        ReleaseResources();
}

double Resources::SecondsToNextUpdate() const {
    // Frames must not be skipped now, or the one in which OnUpdate saves could be missed.
    if (_catalog && _catalog->RecordChanged())
        return 0;
    if (!m_bCanUnLoadAssets)
        return Never;
    if (_loaders.Working() > 0)
        return 0;
    const float release = _releaseWanted ? MinUnloadUnusedAssetsInterval : MaxUnloadUnusedAssetsInterval;
    // With the default intervals and 20, 100 and 50 seconds elapsed, 40, 200 and 10 are left, so
    // the answer is 10. With a release wanted the middle one is 60 - 100 = -40, which becomes 0.
    const float left = std::min({AssetAutoReleaseInterval - _sinceAssetRelease, release - _sinceRelease,
                                 ResourceAutoReleaseInterval - _sinceResourceRelease});
    return std::max(left, 0.0f);
}

void Resources::ReleaseAssets() {
    // An asset that is still in use lives on in its bundle, so letting go of it here loses nothing.
    for (const std::string& name :
         Surplus(_assets, AssetCapacity, AssetExpireTime, [](auto&, auto&) { return true; })) {
        _assets.erase(name);
        _releaseWanted = true;
    }
}

void Resources::ReleaseResources() {
    std::set<std::string> inUse;
    // A bundle with loaded assets keeps its dependencies open too, even those from which nothing
    // has been loaded directly.
    for (const auto& [name, bundle] : _open)
        if (bundle.held->HasLoadedAssets())
            for (const std::string& needed : Catalog().WithDependencies(name))
                inUse.insert(needed);
    const auto isIdle = [&inUse](const std::string& name, auto&) { return !inUse.contains(name); };
    // The extracted entry keeps the bundle alive until Unmount has returned.
    for (const std::string& name : Surplus(_open, ResourceCapacity, ResourceExpireTime, isIdle))
        The<Assets>().Unmount(*_open.extract(name).mapped().held);
}

}  // namespace framework
