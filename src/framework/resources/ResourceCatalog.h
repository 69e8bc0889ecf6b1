#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/formats/VersionList.h"

namespace framework {

/// What comparing the files at hand with a version list has found.
struct ResourceCheck {
    int removedCount = 0;
    int updateCount = 0;
    std::int64_t updateLength = 0;
};

struct ResourceGroup {
    std::int64_t totalLength = 0;
    std::int64_t readyLength = 0;
};

/// Knows the resources of one version list, and which of them are at hand: in the read-only folder, as they came with
/// the package, or in the read-write folder, where a record vouches for each download.
///
/// A file leaves the record before it is replaced and enters it afterwards, so a kill costs a download at the most.
///
/// What the read-write folder holds is taken only as far as a list vouches for it that the maker has signed: the
/// record and the files themselves could have been put there by anyone.
class ResourceCatalog {
public:
    /// `publicKey` holds the 32 bytes of the maker's Ed25519 key, or nothing, so that no update is taken.
    ResourceCatalog(std::string readOnlyFolder, std::string readWriteFolder, std::string publicKey = {});

    /// The list that came with the package; an empty one when there is none.
    const VersionList& PackageList() const { return *_package; }
    /// The list that was downloaded last. Nothing when it is missing or unreadable, was stored under
    /// another package, or `Vet` refuses it.
    std::optional<VersionList> StoredList() const;
    /// Whether a list is signed with the key, or is the package's own. It holds copies of what it needs, so that
    /// another thread can judge a long list while the catalogue goes on.
    std::function<bool(const VersionList&)> TrustRule() const;
    /// Vets a list's text and stores it, as the list of what is installed from now on. Throws when it is refused.
    VersionList TakeList(std::string_view text);
    /// The same for a list that another thread has read from the text and judged with `TrustRule`.
    VersionList TakeList(std::string_view text, VersionList list, bool trusted);
    /// The resource version below which no list is taken: the package's, or the highest that this read-write folder
    /// has installed.
    int InstalledVersion() const;

    /// Takes a list whose resources all lie in the read-only folder.
    void UsePackage(VersionList list);
    /// Takes a list whose resources may have to be downloaded, and deletes the downloads that it has no use for.
    ResourceCheck Use(VersionList list);

    const ResourceEntry* Find(const std::string& name) const;
    /// The resource that holds an asset, whose case and extension do not matter.
    const ResourceEntry* FindByAsset(std::string_view assetName) const;
    /// The resource itself and all that it needs, each once.
    std::vector<std::string> WithDependencies(const std::string& name) const;
    /// The resources of a group, or of all groups, that have to be downloaded.
    std::vector<std::string> Missing(const std::optional<std::string>& group) const;
    std::optional<ResourceGroup> FindGroup(const std::string& name) const;

    bool IsReady(const std::string& name) const;
    /// The right copy of a ready resource; of another, the newest there is.
    std::string PathOf(const ResourceEntry& entry) const;
    /// The read-write copy of a file when there is one, otherwise the read-only one.
    std::string NewestCopy(const std::string& fileName) const;
    /// The stored list's entry for a file; nothing when it names none. A copy in the read-write folder counts only
    /// with its SHA-256, checked on the bytes that are read, since a check of the file before leaves time to swap it;
    /// no more than its length is read.
    std::optional<ResourceEntry> NamedEntry(const std::string& fileName) const;
    /// For a copy in the read-write folder that does not count.
    static void SayPackagedCopyIsUsed(const std::string& fileName);
    std::string DownloadPath(const ResourceEntry& entry) const { return _readWrite + "/" + entry.FileName(); }

    void NoteDownloaded(const ResourceEntry& entry);
    /// For a download that has turned out to be damaged.
    void ForgetDownload(const std::string& name);
    /// Writes the record if it has changed. A failure is logged.
    void Save();

    /// Whether the record of downloads has changed since it was last written.
    bool RecordChanged() const { return _recordChanged; }

private:
    enum class Place { Nowhere, Package, Download };

    struct Resource {
        ResourceEntry entry;
        Place place = Place::Nowhere;
    };

    void Index(VersionList list);
    Place Locate(const ResourceEntry& entry) const;
    /// The one rule for every list, stored, downloaded or brought by an update pack. Throws, saying why, unless the
    /// list is `trusted` (see `TrustRule`) and its resource version is neither below the package's nor below the
    /// highest that this read-write folder has installed.
    void Vet(const VersionList& list, bool trusted) const;
    void Vet(const VersionList& list) const;
    static int Highest();
    static void RaiseHighest(int version);

    std::string _readOnly;
    std::string _readWrite;
    /// No link is followed below it to what is written in the read-write folder: the data folder, when that holds it.
    std::string _inside;
    std::string _publicKey;
    /// Shared with the trust rules that other threads hold.
    std::shared_ptr<const VersionList> _package;
    int _packageHash = 0;
    /// The hash of the package's list at the time when the stored list was downloaded.
    int _storedUnder = 0;
    std::map<std::string, ResourceEntry> _downloads;
    bool _recordChanged = false;
    /// The stored list once it has been read and checked.
    mutable std::optional<std::optional<VersionList>> _stored;
    std::map<std::string, Resource> _resources;
    /// The names of resources, by the lower-case paths of their assets with and without the extension.
    std::map<std::string, std::string> _homes;
};

}  // namespace framework
