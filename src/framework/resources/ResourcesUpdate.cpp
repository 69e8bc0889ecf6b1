#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "framework/formats/Compression.h"
#include "framework/resources/IncomingFile.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"

namespace framework {

using namespace engine;

namespace {

constexpr int ParallelDownloads = 4;
constexpr int MostRedirects = 16;

/// The signature vouches for what arrives, and a way that nobody can change keeps a player from being offered
/// something else. Every hop of a redirect has to be such a way too.
Routine FetchTrusted(WebRequest request) {
    if (!IsTamperProof(request.url))
        throw Error("Updates are taken only over HTTPS");
    request.followRedirects = false;
    // The content goes to `onData`: what is kept is a redirect's or an error's page, which a server could make endless.
    request.longestAnswer = WebRequest::LongestForScripts;
    for (int hop = 0;; ++hop) {
        const WebResponse response = co_await Fetch(request);
        if (!response.Succeeded())
            throw Error(response.error);
        if (response.redirectUrl.empty())
            co_return;
        if (!KeepsTrust(request.url, response.redirectUrl))
            throw Error("A redirect that leaves the trust of its origin is not followed: {}", response.redirectUrl);
        if (hop == MostRedirects)
            throw Error("Too many redirects");
        request.url = response.redirectUrl;
    }
}

void Expect(std::string_view bytes, int length, int hash) {
    if (std::ssize(bytes) != length || HashCode(bytes) != hash)
        throw Error("The version list does not have the announced length and hash");
}

/// The announced lengths come with the unsigned record, so they are judged before anything is fetched or inflated.
std::size_t ListLimit(int announced) {
    if (std::cmp_greater(announced, VersionList::LongestText))
        throw Error("The version list would be longer than {} bytes, which no version list is",
                    VersionList::LongestText);
    return std::max(announced, 0);
}

Routine Report(Task<bool> work, Resources::Outcome callback) {
    const bool success = co_await work;
    if (callback)
        callback(success);
}

}  // namespace

bool Resources::IsListUpToDate(int latestVersion) {
    if (mode == ResourceMode::Package)
        return true;
    const std::optional<VersionList> stored = Catalog().StoredList();
    if (stored)
        WriteInfo("版本号对比：老的{} 新的{}", stored->version, latestVersion);
    return stored && stored->version == latestVersion;
}

std::string Resources::RemoteAddress(const std::string& fileName, int hash) const {
    // The hash keeps a cache on the way from answering with an earlier file of the same name.
    const std::string folder = updatePrefix.starts_with('/') ? FileAddress(updatePrefix) : updatePrefix;
    return fmt::format("{}{}{}?h={:08x}", folder, folder.ends_with('/') ? "" : "/", EscapeUrl(fileName, "/"),
                       static_cast<unsigned>(hash));
}

void Resources::UpdateList(ListStamp stamp, std::function<void()> onSuccess,
                           std::function<void(const std::string&, const std::string&)> onFailure) {
    StartRoutine(DownloadList(stamp, std::move(onSuccess), std::move(onFailure)));
}

Routine Resources::DownloadList(ListStamp stamp, std::function<void()> onSuccess,
                                std::function<void(const std::string&, const std::string&)> onFailure) {
    const std::string address = RemoteAddress(VersionList::CompressedFileName, stamp.zipHash);
    try {
        std::string packed;
        WebRequest request(address);
        request.stallTimeout = TimeoutSeconds;
        const std::size_t length = ListLimit(stamp.length);
        request.onData = [&packed, limit = ListLimit(stamp.zipLength)](std::string_view bytes) {
            if (packed.size() + bytes.size() > limit)
                throw Error("The version list is longer than announced");
            packed += bytes;
        };
        if (updatePrefix.empty())
            throw Error("There is no address to update from");
        co_await FetchTrusted(std::move(request));
        Expect(packed, stamp.zipLength, stamp.zipHash);
        const std::string text = Decompress(packed, length).value_or(packed);
        Expect(text, stamp.length, stamp.hash);
        // Until its signature is checked the list is anybody's, so it is read and judged off the main thread. The
        // promise has a name because g++ 12 destroys a lambda twice when it is a temporary of a `co_await`.
        Promise<std::pair<VersionList, bool>> judging =
            RunInBackground([text, trusts = Catalog().TrustRule()]() -> std::pair<VersionList, bool> {
                VersionList read = VersionList::Parse(text);
                const bool trusted = trusts(read);
                if (!trusted)  // it is refused, and its entries, which may be many, end here
                    read.resources = {};
                return {std::move(read), trusted};
            });
        const std::pair<VersionList, bool> judged = co_await judging;
        const auto& [list, trusted] = judged;
        if (const int installed = Catalog().InstalledVersion(); trusted && list.version < installed)
            // The maker's older list is no update: what this data folder holds already goes further, and is played.
            LogWarning("The version list's resource version {} is below the installed {}, so it is not taken",
                       list.version, installed);
        else
            Catalog().TakeList(text, list, trusted);
    } catch (const std::exception& error) {
        Post(ResourceEvent::ListUpdateFailed, VersionList::FileName, 0, error.what());
        if (onFailure)
            onFailure(address, error.what());
        co_return;
    }
    if (onSuccess)
        onSuccess();
}

ResourceCheck Resources::CheckResources() {
    if (mode == ResourceMode::Package)
        return {};
    // Without a stored list, as when the only one offered was older than what the package or an update installed,
    // the package's content is what there is.
    return Catalog().Use(Catalog().StoredList().value_or(Catalog().PackageList()));
}

void Resources::UpdateResources(std::optional<std::string> group, Outcome callback) {
    StartRoutine(Report(DownloadAll(Catalog().Missing(group)), std::move(callback)));
}

Task<bool> Resources::DownloadAll(std::vector<std::string> names) {
    std::vector<Promise<bool>> downloads;
    for (const std::string& name : names) {
        const ResourceEntry* entry = Catalog().Find(name);
        if (!entry || Catalog().IsReady(name))
            continue;
        const auto [download, isNew] = _downloads.try_emplace(name);
        downloads.push_back(download->second);
        if (isNew)
            StartRoutine(DownloadWithRetries(*entry, downloads.back()));
    }
    bool success = true;
    for (const Promise<bool>& download : downloads) {
        const bool arrived = co_await download;
        success &= arrived;
    }
    Catalog().Save();
    co_return success;
}

Routine Resources::DownloadWithRetries(ResourceEntry entry, Promise<bool> done) {
    bool success = false;
    for (int attempt = 1; !success && attempt <= std::max(updateRetryCount, 1); ++attempt) {
        if (attempt > 1)
            co_await RealSeconds(RetryDelay);
        try {
            co_await Download(entry);
            success = true;
        } catch (const std::exception& error) {
            WriteWarning("Updating {} failed (attempt {}): {}", entry.name, attempt, error.what());
            Post(ResourceEvent::UpdateFailed, entry.name, 0, error.what());
        }
    }
    _downloads.erase(entry.name);
    done.Resolve(success);
}

Routine Resources::Download(ResourceEntry entry) {
    Turnstile::Turn turn = co_await _downloaders.Enter(ParallelDownloads);
    Post(ResourceEvent::UpdateStarted, entry.name);
    IncomingFile file(entry, Catalog().DownloadPath(entry), The<Environment>().dataFolder);
    WebRequest request(RemoteAddress(entry.FileName(), entry.hash));
    request.stallTimeout = TimeoutSeconds;
    request.onData = [&file](std::string_view bytes) { file.Append(bytes); };
    request.onProgress = [this, &entry](std::int64_t received, std::int64_t) {
        Post(ResourceEvent::UpdateChanged, entry.name, received);
    };
    co_await FetchTrusted(std::move(request));
    turn.reset();
    co_await file.Commit();
    Catalog().NoteDownloaded(entry);
    Post(ResourceEvent::UpdateChanged, entry.name, entry.length);
}

void Resources::Post(ResourceEvent::Kind kind, const std::string& name, std::int64_t length, std::string error) {
    auto event = std::make_shared<ResourceEvent>();
    event->kind = kind;
    event->name = name;
    event->currentLength = length;
    event->error = std::move(error);
    if (const Ref<EventBus> events = FindService<EventBus>())
        events->Fire(this, std::move(event));
}

}  // namespace framework
