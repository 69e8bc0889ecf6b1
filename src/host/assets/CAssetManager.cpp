/*
 * Loads game assets by url out of the bundles on the shelf, at once or through a queue. A url
 * becomes a lower-case path, the asset map leads from it to a bundle, and the bundle's
 * dependencies are opened before it. Queued loads are served one at a time by a routine that reads
 * files in the background and hands each result to its callback. The queue, the sprite cache and
 * the manager that hosts the routines live in one shared state, which OnWake must set up before
 * SetGameModule fills the asset map.
 */
#include "host/assets/CAssetManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeBuilder.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "host/assets/AssetMap.h"
#include "host/assets/BundleShelf.h"
#include "host/base/AppConst.h"
#include "host/base/GameEntry.h"

namespace host {
namespace {

using namespace engine;
using AssetHandle = CAssetManager::AssetHandle;
using SpritesByName = std::map<std::string, std::shared_ptr<Sprite>, std::less<>>;

struct LoadTaskData {
    std::string url;
    CAssetManager::Callback func;
    bool bSprite = false;
};

// m_bIsLoading is true only while a queued asset is being loaded, and keeps a second routine from
// serving the queue. The loading handle belongs to the routine that serves it.
struct ManagerState {
    Ref<CAssetManager> m_assetManager;
    std::map<std::string, SpritesByName> m_dicSpriteAtlas;
    std::deque<LoadTaskData> m_listLoadData;
    RoutineHandle loading;
    bool m_bIsLoading = false;
};

ManagerState& State() {
    return The<ManagerState>();
}

BundleShelf& Shelf() {
    return The<BundleShelf>();
}

std::string AssetPath(std::string_view url) {
    // "UI/Icon.png" becomes "assets/ui/icon.png", the form in which the shelf is searched and
    // users are listed.
    return "assets/" + ToLower(url);
}

/// Without becoming a user of it.
std::shared_ptr<Bundle> OpenBundleOf(const std::string& path) {
    const BundleShelf::Record record = Shelf().GetAssetBundleDataByPath(path);
    // The record may exist with its bundle closed, so it is opened again. No user is added, so
    // this call alone does not keep the bundle open when its last listed user goes.
    if (record)
        record->Open();
    return record ? record->assetBundle : nullptr;
}

bool IsSceneBundle(const Bundle& bundle) {
    return std::ranges::any_of(bundle.Paths(), [](auto& path) { return ToLower(path).starts_with("assets/scenes/"); });
}

std::shared_ptr<Sprite> AsSprite(const AssetHandle& asset) {
    const auto texture = std::dynamic_pointer_cast<Texture>(asset);
    // Null and assets that are neither texture nor sprite end here as null. A texture gets a new
    // sprite on each call.
    if (!texture)
        return std::dynamic_pointer_cast<Sprite>(asset);
    std::shared_ptr<Sprite> whole = Sprite::Create(texture);
    whole->name = texture->name;
    return whole;
}

SpritesByName LoadAllSprites(Bundle& bundle) {
    SpritesByName sprites;
    // The sprites are keyed by name, not by path. Of two with the same name, the later path's
    // remains.
    for (const std::string& path : bundle.Paths())
        if (const auto sprite = path.ends_with(".sprite") ? AsSprite(bundle.Find(path)) : nullptr)
            sprites[sprite->name] = sprite;
    return sprites;
}

Routine LoadAssetRelateData(std::function<void()> callback) {
    FileCopy copy = Shelf().CopyOf(AssetMapFile);
    std::string address = FileAddress(copy.Path());
    WebRequest request(address, 1);
    // No more than the listed size is wanted, since a longer file could not match the hash.
    if (!copy.persistent.empty())
        request.longestAnswer = copy.length;
    WebResponse response = co_await Fetch(std::move(request));
    const bool read = response.Succeeded();
    // Without a persistent copy the first fetch already read the raw one, which has no hash to
    // check. Otherwise a failed fetch or a wrong hash leads to a second fetch, of the raw copy.
    if (!copy.persistent.empty() &&
        !copy.Accepts(read ? std::optional<std::string_view>(response.body) : std::nullopt)) {
        address = FileAddress(copy.raw);
        response = co_await Fetch(WebRequest(address, 1));
    }
    if (!response.Succeeded())
        framework::WriteInfo("{}~~HTTP_ERROR:        {}", address, response.error);
    // Assignment replaces entries that opened bundles have added. Paths are stored as the file
    // spells them, so they must be in lower case to be found.
    for (const AssetHome& home : ParseAssetMap(response.body))
        Shelf().dictAbName[home.assetPath] = home.bundleName;
    // Called even when no copy could be fetched, so whoever waits for the map goes on.
    if (callback)
        callback();
}

Routine LoadFromFileAsync(BundleShelf::Record record) {
    if (record->assetBundle)
        co_return;
    FileCopy copy = Shelf().CopyOf(record->bundleName);
    record->strAssetPath = copy.Path();
    // Reading and hashing happen off the main routine on a copy of the file's description. Adopt
    // then drops the result if the bundle has been opened in the meantime.
    const Promise<std::shared_ptr<Bundle>> opening = RunInBackground([copy] { return copy.ReadBundle(); });
    record->Adopt(co_await opening);
}

Routine LoadAsyncDependenciesBundle(std::string bundleName, std::string user) {
    // The list holds its records by shared pointer, so they outlive the waits even if the shelf is
    // cleared.
    const auto needs = Shelf().Needs(bundleName, user);
    for (const auto& need : needs) {
        // The user is listed before the wait, so the record does not look unused while its file is
        // being read.
        need.first->AddUser(need.second);
        co_await LoadFromFileAsync(need.first);
    }
}

Task<AssetHandle> GetAssetAsync(std::string path) {
    const BundleShelf::Record record = Shelf().GetAssetBundleDataByPath(path);
    if (!record)
        co_return nullptr;
    const std::vector<std::string> dependencies = Shelf().GetDependencies(path);
    // Dependencies come before the asset's own bundle. The extra frame after each spreads the
    // work, so two dependencies take at least three frames with the one below.
    for (const std::string& dependency : dependencies) {
        co_await LoadAsyncDependenciesBundle(dependency, path);
        co_await NextFrame();
    }
    co_await LoadFromFileAsync(record);
    record->AddUser(path);
    co_await NextFrame();
    co_return record->assetBundle ? record->assetBundle->Find(path) : nullptr;
}

Routine ServeQueue() {
    ManagerState& state = State();
    // A routine started while another is loading finds the flag set and ends at once. The entry it
    // was started for is served by the one already running.
    while (!state.m_bIsLoading && !state.m_listLoadData.empty()) {
        // Moved out of the queue before the wait, because the queue can change or be cleared
        // during it.
        const LoadTaskData task = std::move(state.m_listLoadData.front());
        state.m_listLoadData.pop_front();
        state.m_bIsLoading = true;
        AssetHandle asset;
        try {
            asset = co_await GetAssetAsync(AssetPath(task.url));
        } catch (const std::exception& error) {
            // A failed load is logged and leaves the asset null, so the callback still runs and
            // the queue goes on.
            LogException(error);
        }
        // Lowered before the callback, so that a callback which queues another asset can start
        // serving it. If that load is then under way, this loop sees the flag and ends, and the
        // newer routine carries on.
        state.m_bIsLoading = false;
        if (task.func)
            Guarded(nullptr, [&] { task.func(task.bSprite ? AsSprite(asset) : asset); });
    }
}

void CheckAsyncLoad() {
    // A routine that found the queue busy is already over. Keeping its handle would lose the one
    // needed to stop the running load.
    if (const RoutineHandle serving = State().m_assetManager->StartRoutine(ServeQueue()); serving.IsRunning())
        State().loading = serving;
}

}  // namespace

void CAssetManager::OnWake() {
    const Environment& environment = The<Environment>();
    Shelf().strPersistentDataPath = environment.PersistentFolder();
    Shelf().strRawPath = environment.contentFolder + (AppConst::IsIphone() ? "/Raw" : "");
    State().m_assetManager = this;
    ClearAsyncLoadingTask();  // a load that a restart has cut short would block the queue for good
}

void CAssetManager::SetGameModule(std::function<void()> callback) {
    Component& host = *State().m_assetManager;
    // The manifest is read at once but the map arrives through a routine, so assets should be
    // asked for only after the callback.
    Shelf().LoadManifest();
    host.StartRoutine(LoadAssetRelateData(std::move(callback)));
}

AssetHandle CAssetManager::GetAsset(std::string_view url, const TypeInfo* type) {
    const std::string path = AssetPath(url);
    const BundleShelf::Record record = Shelf().GetAssetBundleDataByPath(path);
    if (!record)
        return nullptr;
    // The path is the user of its dependencies, and UnloadAsset gives them back under the same
    // name.
    for (const std::string& dependency : Shelf().GetDependencies(path))
        Shelf().LoadDependenciesBundle(dependency, path);
    record->Open();
    record->AddUser(path);
    // A scene bundle asked for without a type is opened and gains its user, but yields no asset.
    if (!record->assetBundle || (!type && IsSceneBundle(*record->assetBundle)))
        return nullptr;
    const AssetHandle asset = record->assetBundle->Find(path);
    if (type == &TypeOf<Sprite>())
        return AsSprite(asset);
    // An asset of another type than the one asked for counts as not found.
    return asset && (!type || type->matches(*asset)) ? asset : nullptr;
}

std::shared_ptr<Sprite> CAssetManager::GetAssetSprite(std::string_view url, std::string_view atlas) {
    const std::string path = AssetPath(atlas.empty() ? url : atlas);
    const std::shared_ptr<Bundle> bundle = OpenBundleOf(path);
    if (!bundle)
        return nullptr;
    if (atlas.empty())
        return AsSprite(bundle->Find(path));
    auto& atlases = State().m_dicSpriteAtlas;
    // An atlas is unpacked on first use and then served from the cache. The url serves as the
    // sprite's name within it and is compared as written, without the changes AssetPath makes.
    if (!atlases.contains(path))
        atlases.emplace(path, LoadAllSprites(*bundle));
    const auto found = atlases[path].find(url);
    return found == atlases[path].end() ? nullptr : found->second;
}

std::optional<std::string> CAssetManager::GetLuaScript(std::string_view fileName) {
    const bool isGames = Contains(fileName, "Update") || Contains(fileName, "Game") || Contains(fileName, "message");
    const std::string name = ToLower(fileName);
    // "GameMain" leads to "assets/encodelua/lua/gamemain.lua.bytes", and "List" to
    // "assets/encodelua/tolua/list.lua.bytes".
    const std::string path = fmt::format("{}{}{}.bytes", isGames ? "assets/encodelua/lua/" : "assets/encodelua/tolua/",
                                         name, name.ends_with(".lua") ? "" : ".lua");
    const std::shared_ptr<Bundle> bundle = OpenBundleOf(path);
    if (!bundle)
        return std::nullopt;
    if (bundle->Contains(path))
        return bundle->Bytes(path);
    const std::vector<std::string> paths = bundle->Paths();
    // Failing the exact path, a script with the same file name in any folder of the bundle will
    // do. The slash put before each path lets one without a folder match, and keeps
    // "mygamemain.lua.bytes" from passing for "gamemain.lua.bytes".
    const auto namesake = std::ranges::find_if(
        paths, [end = path.substr(path.rfind('/'))](auto& each) { return ("/" + ToLower(each)).ends_with(end); });
    return namesake == paths.end() ? std::nullopt : std::optional(bundle->Bytes(*namesake));
}

AssetHandle CAssetManager::GetUpdateAsset(std::string_view url, const TypeInfo* type) {
    // This goes to the framework's resources and not to the bundles on the shelf, so it does not
    // depend on the asset map.
    return GameEntry::Resource()->LoadAssetAtPath(AssetPath(url), type);
}

void CAssetManager::LoadResAsync(std::string url, Callback callback, bool sprite) {
    State().m_listLoadData.push_back({std::move(url), std::move(callback), sprite});
    CheckAsyncLoad();
}

void CAssetManager::GetAssetSpriteAsync(std::string url, std::string atlas, Callback callback) {
    LoadResAsync(std::move(atlas.empty() ? url : atlas), std::move(callback), true);
}

void CAssetManager::StopCurAsyncLoading() {
    State().loading.Stop();
}

void CAssetManager::ClearAsyncLoadingTask() {
    // A stopped routine does not reach the line that lowers the flag, so it is done here.
    State().m_bIsLoading = false;
    StopCurAsyncLoading();
    State().m_listLoadData.clear();
}

void CAssetManager::UnloadAsset(std::string_view url) {
    const std::string path = AssetPath(url);
    const BundleShelf::Record record = Shelf().GetAssetBundleDataByPath(path);
    if (!record)
        return;
    std::erase(record->listUseBundleName, path);
    // Other assets of the same bundle still use it, or bundles that depend on it do.
    if (!record->listUseBundleName.empty())
        return;
    for (const std::string& dependency : Shelf().GetDependencies(path))
        Shelf().UnloadDependenciesBundle(dependency, path);
    // The cached sprites came from this bundle, so they go before it closes. The paths can be
    // listed only while it is open.
    if (record->assetBundle)
        for (const std::string& asset : record->assetBundle->Paths())
            if (asset.ends_with(".png"))
                State().m_dicSpriteAtlas.erase(ToLower(asset));
    record->Close();
}

void CAssetManager::ClearAllBundle() {
    Shelf().dictAbName.clear();
    // The records are taken off the shelf first and closed whoever uses them. With the map emptied
    // too, paths lead nowhere until it is filled again.
    for (const auto& [name, record] : std::exchange(Shelf().m_dicAssetBundle, {}))
        record->Close();
}

bool CAssetManager::IsBundleOpen(std::string_view name) {
    // Looks without opening, unlike GetAssetBundleByName, which would create the record.
    const auto found = Shelf().m_dicAssetBundle.find(ToLower(name));
    return found != Shelf().m_dicAssetBundle.end() && found->second->assetBundle;
}

}  // namespace host
