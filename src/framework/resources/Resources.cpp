/*
 * Sets the resource service up and reads the version list that comes with the package. Both
 * InitResources overloads pass the checks in BeginInit and then start a routine that ends in
 * ReadPackageList, which hands the parsed list to the catalog and answers the callback. The
 * catalog is built by the first call of Catalog(), and _initializing stays set from BeginInit
 * until the list has been read or has failed. Errors of the checks are thrown at the caller, while
 * later ones arrive as false in the callback.
 */
#include "framework/resources/Resources.h"

#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "engine/scene/Node.h"
#include "framework/formats/Compression.h"
#include "framework/services/Core.h"

namespace framework {

using namespace engine;

namespace {

// The current milliseconds make the address a new one, so that no cache answers with an earlier
// file. A clock at 1.5 seconds after its epoch gives "?p=1500".
std::string CacheBreaker() {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(The<Time>().wallClock());
    return fmt::format("?p={}", now.time_since_epoch().count());
}

std::string ReadVersionKey(const std::string& bytes) {
    // Bytes that do not survive the way to UTF-32 and back count as no UTF-8. The empty result is
    // treated by ReadVersionedList like a missing file.
    if (ToUtf8(ToUtf32(bytes)) != bytes) {
        WriteWarning("解析版本号文件失败：the text is not UTF-8");
        return {};
    }
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark has to go before the trimming, because blanks behind it would not be at the start
    // of the text.
    return std::string(
        Trim(std::string_view(bytes).substr(bytes.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0)));
}

// Bytes that do not unpack are returned as they came, whether Decompress gave nothing or threw.
// Whether they are a list is then decided by the parsing in ReadPackageList.
std::string Unpacked(std::string bytes) {
    try {
        if (std::optional<std::string> plain = Decompress(bytes, VersionList::LongestText)) {
            WriteInfo("版本列表文件解压成功");
            return std::move(*plain);
        }
    } catch (const Error& error) {
        WriteWarning("版本列表文件解压失败，尝试直接读取: {}", error.what());
    }
    WriteInfo("版本列表文件未压缩，直接读取");
    return bytes;
}

}  // namespace

void Resources::Describe(TypeBuilder<Resources>& type) {
    type.Base<Service>()
        .Field("mode", &Resources::mode)
        .Field("updateRetryCount", &Resources::updateRetryCount)
        .Field("MinUnloadUnusedAssetsInterval", &Resources::MinUnloadUnusedAssetsInterval)
        .Field("MaxUnloadUnusedAssetsInterval", &Resources::MaxUnloadUnusedAssetsInterval)
        .Field("AssetAutoReleaseInterval", &Resources::AssetAutoReleaseInterval)
        .Field("AssetCapacity", &Resources::AssetCapacity)
        .Field("AssetExpireTime", &Resources::AssetExpireTime)
        .Field("ResourceAutoReleaseInterval", &Resources::ResourceAutoReleaseInterval)
        .Field("ResourceCapacity", &Resources::ResourceCapacity)
        .Field("ResourceExpireTime", &Resources::ResourceExpireTime)
        .Field("LoadResourceAgentHelperCount", &Resources::LoadResourceAgentHelperCount);
}

std::optional<ResourceMode> Resources::ModeFromSettings() {
    try {
        return FromValue<std::optional<ResourceMode>>(The<Environment>().settings["resourceMode"]);
    } catch (const Error& error) {
        throw Error("The setting resourceMode: {}", error.what());
    }
}

void Resources::OnWake() {
    Service::OnWake();
    // The setting wins over the field, which keeps its value when the setting names no mode.
    mode = ModeFromSettings().value_or(mode);
}

void Resources::OnDestroy() {
    // Tests the member instead of calling Catalog(), which would build a catalog only to save it.
    if (_catalog)
        _catalog->Save();
    for (const auto& [name, bundle] : _open)
        The<Assets>().Unmount(*bundle.held);
}

const std::string& Resources::ReadOnlyFolder() const {
    return The<Environment>().contentFolder;
}

std::string Resources::ReadWriteFolder() const {
    return The<Environment>().PersistentFolder();
}

ResourceCatalog& Resources::Catalog() {
    // Not before it is needed, because the game may wipe the read-write folder while the scene wakes.
    if (!_catalog)
        _catalog.emplace(ReadOnlyFolder(), ReadWriteFolder(), UpdateKey());
    // The reference holds as long as this service, since the catalog is emplaced once and not
    // reset. Folders and key are those of the first call.
    return *_catalog;
}

std::string Resources::UpdateKey() {
    const std::string text = The<Environment>().settings["updatePublicKey"].ToText();
    constexpr std::size_t KeyLength = 32;
    try {
        // An empty setting passes without a message. A wrong length and a decoding error both end
        // at the log line below.
        if (std::string key = FromBase64(text); key.size() == KeyLength || text.empty())
            return key;
    } catch (const Error&) {
    }
    LogError("The setting updatePublicKey is no Base64 of the 32 bytes of an Ed25519 public key");
    return {};
}

void Resources::BeginInit(const Outcome& callback) {
    if (!callback)
        throw Error("Initialising the resources needs a callback");
    if (mode != ResourceMode::Package)
        throw Error("Resources are initialised only in the package mode");
    if (_initializing)
        throw Error("The resources are being initialised already");
    if (ReadOnlyFolder().empty())
        throw Error("Read-only path is invalid.");
    if (!Owner().IsActive())  // nothing could run the loading
        throw Error("Resource helper is invalid.");
    // Set after the last check, so that a call that throws leaves nothing behind and can be
    // repeated.
    _initializing = true;
}

void Resources::InitResources(Outcome callback) {
    BeginInit(callback);
    StartRoutine(
        ReadPackageList(FileAddress(ReadOnlyFolder() + "/" + VersionList::FileName), false, std::move(callback)));
}

void Resources::InitResources(int nameMode, Outcome callback) {
    BeginInit(callback);
    StartRoutine(ReadVersionedList(nameMode == 1, std::move(callback)));
}

Routine Resources::ReadVersionedList(bool hashNames, Outcome callback) {
    const std::string folder = FileAddress(ReadOnlyFolder()) + "/";
    const std::string keyAddress = folder + "WebglHotUpdateVersion.txt" + CacheBreaker();
    WriteInfo("加载版本号文件：{}", keyAddress);
    std::string key;
    try {
        key = ReadVersionKey(co_await LoadBytes(keyAddress));
    } catch (const Error&) {  // a package need not have the file
    }

    // The key becomes part of a file name, so one that would lead out of the folder is treated
    // like an empty one.
    const bool keyed = !key.empty() && StaysInsideFolder(key);
    if (!keyed)
        WriteWarning("版本号文件内容为空，回退到时间戳缓存 Key。");
    // The key "42" gives GameFrameworkVersionZip.42.dat, a name that changes with the version and
    // needs no time stamp. Without a key the name is fixed, and the time stamp has to tell the
    // requests apart.
    const std::string address = folder + (keyed ? fmt::format("GameFrameworkVersionZip.{0}.dat", EscapeUrl(key))
                                                : VersionList::CompressedFileName + CacheBreaker());
    WriteInfo("加载版本文件：{}", address);
    co_await ReadPackageList(address, hashNames, std::move(callback));
}

Routine Resources::ReadPackageList(std::string address, bool hashNames, Outcome callback) {
    bool ready = false;
    try {
        VersionList list = VersionList::Parse(Unpacked(co_await LoadBytes(address)));
        // Has to come before the list is moved into the catalog.
        if (hashNames)
            list.AddHashesToNames();
        Catalog().UsePackage(std::move(list));
        ready = true;
    } catch (const Error& error) {
        WriteError(error.what());
    }
    // Cleared before the callback, which may start another initialisation that BeginInit would
    // otherwise refuse.
    _initializing = false;
    callback(ready);
}

Task<std::string> Resources::LoadBytes(std::string address, std::size_t longest) {
    // The counts are only for the trace: with 5 places and 2 at work, 3 are free. No place is
    // taken here; Obtain does that before it opens bundles.
    TraceLoading("网络加载开始", ShortAddress(address),
                 fmt::format("\n总共:{} 已用:{} 空闲:{} 等待:{}", LoadResourceAgentHelperCount, _loaders.Working(),
                             std::int64_t{LoadResourceAgentHelperCount} - _loaders.Working(), _loaders.Waiting()));
    WebRequest request(address, TimeoutSeconds);
    request.longestAnswer = longest;
    WebResponse response = co_await Fetch(std::move(request));
    if (!response.Succeeded())
        throw Error(response.error);
    TraceLoading("网络加载完成", ShortAddress(address));
    co_return std::move(response.body);
}

}  // namespace framework
