/*
 * Downloads bundles on demand and answers asset requests once the bundle and its dependencies are
 * there. `FetchIndex` loads the manifest and the map from path to bundle, then asks for the script
 * bundles. `GetAsset` serves at once, joins a waiting task or starts `FetchBundle` routines, and
 * `CheckComplete` serves the tasks that have become ready. They share one `Downloads` record,
 * which `OnWake` resets, so the component must wake before `SetGameModule`, and the map must be in
 * before `GetAsset`.
 */
#include "host/assets/WebglAssetManager.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Strings.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "engine/scene/Node.h"
#include "host/assets/AssetMap.h"
#include "host/base/ScriptLog.h"

namespace host {
namespace {

using namespace engine;

constexpr double IndexTimeout = 3;
constexpr std::string_view SceneSuffix = ".scene";

// `type` may be null, which accepts an asset of any type. `callBack` may be empty, which asks for
// the bundle alone.
struct DownTaskParams {
    std::string strAssetPath;
    const TypeInfo* type;
    WebglAssetManager::Callback callBack;
};

/// The requests that wait for a bundle and for those that it depends on.
struct DownTaskData {
    std::vector<DownTaskParams> downAssetList;
    std::vector<std::string> listDependenciesBundleName;
};

struct Downloads {
    // An empty list counts as arrived, so a bundle without dependencies waits for itself alone.
    bool HaveArrived(const std::vector<std::string>& bundles) const {
        return std::ranges::all_of(bundles,
                                   [this](const std::string& name) { return m_dicAssetBundle.contains(name); });
    }

    Ref<WebglAssetManager> m_WebglAssetManager;
    std::shared_ptr<BundleManifest> gameManifest;
    std::map<std::string, std::string> dictAbName;
    // Keyed by bundle name, so requests for several paths in one bundle share a task.
    std::map<std::string, DownTaskData> m_dicDownData;
    /// Those that have arrived, and those on their way.
    std::map<std::string, std::shared_ptr<Bundle>> m_dicAssetBundle;
    std::set<std::string> fetching;
    std::vector<std::string> luaBundleName;
    std::function<void()> inCompleteCallback;
};

/// Nothing after a failure, which is logged with `marker` between the address and the error.
Task<std::optional<std::string>> Download(std::string name, double timeout, std::string_view marker) {
    const std::string& folder = The<Environment>().contentFolder;
    // A content folder that is already an address, with `://` in it, is used as it stands; a plain
    // path is made a file address first.
    const std::string address = (Contains(folder, "://") ? folder : FileAddress(folder)) + "/" + EscapeUrl(name, "/");
    WebResponse response = co_await Fetch(WebRequest(address, timeout));
    if (response.Succeeded())
        co_return std::move(response.body);
    CLuaFunction::Log("{}{}{}", address, marker, response.error);
    co_return std::nullopt;
}

// Does nothing for a bundle that is here or on its way, so two bundles with a common dependency
// download it once.
Routine FetchBundle(std::string name) {
    Downloads& state = The<Downloads>();
    if (state.m_dicAssetBundle.contains(name) || !state.fetching.insert(name).second)
        co_return;
    const ScopeExit ended([&] { state.fetching.erase(name); });
    std::optional<std::string> bytes = co_await Download(name, 0, "~~HTTP_ERROR:");
    if (!bytes)
        co_return;
    const std::shared_ptr<Bundle> bundle = Bundle::FromMemory(std::move(*bytes));
    The<Assets>().Mount(bundle);
    // Recorded before the check below, which would otherwise miss the last script bundle.
    state.m_dicAssetBundle[name] = bundle;
    // The callback is taken out before it is called, so it can't run twice, even if it brings in
    // further bundles.
    if (state.inCompleteCallback && state.HaveArrived(state.luaBundleName))
        std::exchange(state.inCompleteCallback, nullptr)();
}

Routine FetchIndex() {
    constexpr std::string_view Marker = "~~HTTP_ERROR:        ";
    Downloads& state = The<Downloads>();
    std::optional<std::string> manifest = co_await Download("StreamingAssets.txt", IndexTimeout, Marker);
    if (!manifest)
        co_return;
    state.gameManifest = std::dynamic_pointer_cast<BundleManifest>(
        Bundle::FromMemory(std::move(*manifest))->Find("AssetBundleManifest"));

    const std::optional<std::string> map = co_await Download(AssetMapFile, IndexTimeout, Marker);
    for (const auto& [path, bundle] : ParseAssetMap(map.value_or(""))) {
        // The entry has to be in the map first, because `GetAsset` looks the path up there. With
        // two script paths in bundle `x`, the first adds `x` to the list and starts its download,
        // and the second does neither.
        state.dictAbName[path] = bundle;
        if (Contains(path, "lua/") && std::ranges::count(state.luaBundleName, bundle) == 0) {
            state.luaBundleName.push_back(bundle);
            WebglAssetManager::GetAsset(path, &TypeOf<TextAsset>(), nullptr);
        }
    }
}

// A callback is called in any case. It gets null for a missing asset, for one of the wrong type
// and for a scene, where the call just tells that the bundle is there.
void Serve(Bundle& bundle, const DownTaskParams& request) {
    std::shared_ptr<Asset> asset =
        request.strAssetPath.ends_with(SceneSuffix) ? nullptr : bundle.Find(request.strAssetPath);
    if (asset && request.type && !request.type->matches(*asset))
        asset.reset();
    if (request.callBack)
        request.callBack(asset);
}

}  // namespace

void WebglAssetManager::OnWake() {
    The<Downloads>() = {.m_WebglAssetManager = this};
}

void WebglAssetManager::SetGameModule(std::function<void()> callback) {
    The<Downloads>().inCompleteCallback = std::move(callback);
    The<Downloads>().m_WebglAssetManager->StartRoutine(FetchIndex());
}

void WebglAssetManager::GetAsset(const std::string& url, const TypeInfo* type, Callback callback) {
    Downloads& state = The<Downloads>();
    const auto home = state.dictAbName.find(url);
    if (home == state.dictAbName.end())
        throw Error("No bundle holds {}", url);
    const std::string name = home->second;
    const DownTaskParams request{url, type, std::move(callback)};
    const auto dependencies =
        state.gameManifest ? state.gameManifest->AllDependencies(name) : std::vector<std::string>();

    if (const auto pending = state.m_dicDownData.find(name); pending != state.m_dicDownData.end()) {
        if (request.callBack)
            pending->second.downAssetList.push_back(request);
    } else if (const std::shared_ptr<Bundle> arrived = GetLuaBundle(url); arrived && state.HaveArrived(dependencies)) {
        // Here the callback runs before `GetAsset` returns.
        Serve(*arrived, request);
    } else {
        state.m_dicDownData[name] = {{request}, dependencies};
        for (const std::string& dependency : dependencies)
            state.m_WebglAssetManager->StartRoutine(FetchBundle(dependency));
        state.m_WebglAssetManager->StartRoutine(FetchBundle(name));
    }
}

// Works for any path in the map, not just for scripts, and gives null for an unknown one where
// `GetAsset` throws.
std::shared_ptr<Bundle> WebglAssetManager::GetLuaBundle(const std::string& path) {
    const Downloads& state = The<Downloads>();
    const auto home = state.dictAbName.find(path);
    const bool arrived = home != state.dictAbName.end() && state.m_dicAssetBundle.contains(home->second);
    return arrived ? state.m_dicAssetBundle.at(home->second) : nullptr;
}

double WebglAssetManager::SecondsToNextUpdate() const {
    return The<Downloads>().m_dicDownData.empty() ? Never : 0;
}

void WebglAssetManager::CheckComplete() {
    Downloads& state = The<Downloads>();
    const auto isReady = [&state](const auto& task) {
        return state.m_dicAssetBundle.contains(task.first) && state.HaveArrived(task.second.listDependenciesBundleName);
    };
    // One at a time, because a callback may ask for more.
    for (auto ready = state.m_dicDownData.end();
         (ready = std::ranges::find_if(state.m_dicDownData, isReady)) != state.m_dicDownData.end();) {
        // The task leaves the map before its callbacks run, so one that asks for the same bundle
        // again is served directly by `GetAsset` instead of joining a list that is already being
        // worked through.
        const auto task = state.m_dicDownData.extract(ready);
        const std::shared_ptr<Bundle> bundle = state.m_dicAssetBundle.at(task.key());
        for (const DownTaskParams& request : task.mapped().downAssetList)
            Guarded(state.m_WebglAssetManager.Get(), [&] { Serve(*bundle, request); });
    }
}

}  // namespace host
