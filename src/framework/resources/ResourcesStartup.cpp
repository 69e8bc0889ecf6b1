#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "framework/formats/Encryption.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"

namespace framework {

using namespace engine;

namespace {

/// Outside the component, because they outlive a restart.
struct StartupBundles {
    std::map<std::string, std::shared_ptr<Bundle>> m_dicAssetBundle;
};

auto& Loaded() {
    return The<StartupBundles>().m_dicAssetBundle;
}

/// A file that holds no bundle is a failure of the start, named by its file.
std::shared_ptr<Bundle> TryOpen(std::string bytes, const std::string& url) {
    try {
        return Bundle::FromMemory(std::move(bytes));
    } catch (const Error& error) {
        WriteError("{}: {}", url, error.what());
        return nullptr;
    }
}

}  // namespace

void Resources::InitUpdateResource(InitUpdateResourceComplete callback, ValueMap bundles) {
    mInitUpdateResourceComplete = std::move(callback);
    luaBundleName = std::move(bundles);
    LoadReasource();
}

void Resources::LoadReasource() {
    m_dicAssetBundleLoadNum = 0;
    for (const auto& [name, entry] : ValueMap(luaBundleName)) {  // a callback may bring the next request
        const std::string value = entry.ToText();
        if (value.empty()) {
            WriteInfo("路径为空啦：{}", name);
            continue;
        }
        const std::vector<std::string_view> pieces = Split(value, "_");
        const std::optional<int> number = pieces.size() > 1 ? ParseNumber<int>(pieces[1]) : std::nullopt;
        if (!number)
            throw Error("\"{}\" is not a path, \"_\" and a number", value);
        // A copy in the data folder counts only with the SHA-256 that the signed list names, which the bytes that
        // are read have to match: a check of the file before would leave time to swap it.
        const std::string fileName = std::string(pieces[0]) + ".dat";
        const std::string packaged = FileAddress(ReadOnlyFolder() + "/" + fileName);
        const std::string downloaded = ReadWriteFolder() + "/" + fileName;
        const std::optional<ResourceEntry> named =
            FileExists(downloaded) ? Catalog().NamedEntry(fileName) : std::nullopt;
        if (FileExists(downloaded) && !named)
            ResourceCatalog::SayPackagedCopyIsUsed(fileName);
        StartRoutine(
            !named ? LoadWebBundlerData(packaged, name, *number)
                   : LoadStartupBundle(FileAddress(downloaded), name, *number, named->sha256, packaged, named->Size()));
    }
}

Routine Resources::LoadWebBundlerData(std::string url, std::string name, int hashCode) {
    return LoadStartupBundle(std::move(url), std::move(name), hashCode, {}, {}, WebRequest::LongestBody);
}

Routine Resources::LoadStartupBundle(std::string url, std::string name, int hashCode, std::string sha256,
                                     std::string fallback, std::size_t longest) {
    const Ref<Resources> self = this;  // the caller may run this on another object
    const int limit = updateRetryCount;
    int tries = 0;
    for (int attempts = 0; attempts < limit && !Loaded().contains(name);) {
        ++tries;
        WebRequest request(url, TimeoutSeconds);
        request.longestAnswer = sha256.empty() ? WebRequest::LongestBody : longest;
        WebResponse response = co_await Fetch(std::move(request));
        if (!sha256.empty() && (!response.Succeeded() || Sha256(response.body) != sha256)) {
            ResourceCatalog::SayPackagedCopyIsUsed(PathOfAddress(url).value_or(url));
            url = std::exchange(fallback, {});
            sha256.clear();
            --tries;  // the copy that gave way is no try of the one that is loaded
            continue;
        }
        if (!response.Succeeded()) {
            WriteWarning("下载失败[{0}/{1}]：{2}，错误：{3}", ++attempts, limit, url, response.error);
            if (attempts < limit) {
                WriteInfo("等待 {0} 秒后重试...", RetryDelay);
                co_await RealSeconds(RetryDelay);
            }
            continue;
        }
        // Bytes that arrived whole but are no bundle stay so: trying them again would not help.
        if (Guarded(nullptr, [&] { Encryption::GetQuickSelfXorBytes(response.body, Encryption::KeyOf(hashCode)); }))
            if (std::shared_ptr<Bundle> bundle = TryOpen(std::move(response.body), url))
                Loaded().emplace(name, std::move(bundle));
        break;
    }
    if (Loaded().contains(name)) {
        self->CountLoadedBundle();
    } else {
        WriteError("下载最终失败：{0}，已重试 {1} 次", url, tries);
        self->ReportBundleFailure();
    }
}

void Resources::CountLoadedBundle() {
    const auto loaded = static_cast<float>(++m_dicAssetBundleLoadNum);
    if (const InitUpdateResourceComplete callback = mInitUpdateResourceComplete)
        callback(loaded / static_cast<float>(std::max<std::size_t>(luaBundleName.size(), 1)));
}

void Resources::ReportBundleFailure() {
    const InitUpdateResourceComplete callback = mInitUpdateResourceComplete;
    if (callback && std::cmp_less(m_dicAssetBundleLoadNum, luaBundleName.size()))
        callback(-1);
}

std::shared_ptr<Bundle> Resources::GetUpdateAssetBundle(const std::string& name) const {
    const auto found = Loaded().find(name);
    if (found == Loaded().end())
        throw Error("The start-up bundle \"{}\" has not been loaded", name);
    return found->second;
}

Resources::AssetHandle Resources::LoadAssetAtPath(std::string_view path, const TypeInfo* type) const {
    const std::shared_ptr<Bundle> bundle = GetUpdateAssetBundle("UpdateAssets");
    const AssetHandle asset = bundle ? bundle->Find(path) : nullptr;
    return asset && (!type || type->matches(*asset)) ? asset : nullptr;
}

std::string Resources::GetResourceNameAndHashByAssetName(std::string_view assetName) {
    const ResourceEntry* entry = Catalog().FindByAsset(assetName);
    return entry ? fmt::format("{}_{}", entry->name, entry->hash) : "";
}

}  // namespace framework
