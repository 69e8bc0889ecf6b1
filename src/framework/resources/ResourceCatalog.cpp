/*
 * Decides which copy of a resource is used by comparing a version list with the package's list,
 * the record of downloads and the lengths of the files on disk. A received list goes through
 * `TakeList`, which vets and stores it; `Use` then indexes a list, gives each resource a place and
 * clears out downloads. Lookups read the `_resources` and `_homes` built there. `NoteDownloaded`
 * and `ForgetDownload` change the record in memory only, and `Save` brings it to disk.
 */
#include "framework/resources/ResourceCatalog.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "engine/device/Preferences.h"
#include "framework/formats/Compression.h"

namespace framework {

using namespace engine;

namespace {

/// In the stored preferences, which live apart from the read-write folder, so that files put there cannot lower it.
constexpr const char* HighestVersionKey = "HighestResourceVersion";

std::optional<VersionList> TryParse(const std::optional<std::string>& text) {
    try {
        return text ? std::optional(VersionList::Parse(*text)) : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

// A missing file matches no length. The error is looked at after the call that sets it, and the
// comparison is by value, so the huge number that `file_size` returns on failure does not pass for
// -1.
bool HasLength(const std::string& path, std::int64_t length) {
    std::error_code error;
    return std::cmp_equal(std::filesystem::file_size(path, error), length) && !error;
}

}  // namespace

ResourceCatalog::ResourceCatalog(std::string readOnlyFolder, std::string readWriteFolder, std::string publicKey)
    : _readOnly(std::move(readOnlyFolder)),
      _readWrite(std::move(readWriteFolder)),
      _inside(GuardingFolder(_readWrite, Engine::IsRunning() ? The<Environment>().dataFolder : "")),
      _publicKey(std::move(publicKey)) {
    const std::optional<std::string> package =
        TryReadFile(_readOnly + "/" + VersionList::FileName, VersionList::LongestText);
    _package = std::make_shared<const VersionList>(TryParse(package).value_or(VersionList()));
    // Taken over the text as read, so that a package with another list, even one of the same
    // version, sets aside what was stored under the former package.
    _packageHash = HashCode(package.value_or(""));
    UsePackage(*_package);

    const VersionList record =
        TryParse(TryReadFile(_readWrite + "/" + VersionList::RecordFileName, VersionList::LongestText))
            .value_or(VersionList());
    _storedUnder = record.version;
    for (const ResourceEntry& entry : record.resources)
        _downloads[entry.name] = entry;
}

// The outer optional of `_stored` tells that the work is done, the inner one what came of it, so a
// refused list is neither read nor warned about again. An accepted list also raises the highest
// version, which makes up for a stop in `TakeList` between storing the list and noting its
// version.
std::optional<VersionList> ResourceCatalog::StoredList() const {
    if (_stored)
        return *_stored;
    std::optional<VersionList> list =
        _storedUnder == _packageHash
            ? TryParse(TryReadFile(_readWrite + "/" + VersionList::FileName, VersionList::LongestText))
            : std::nullopt;
    try {
        if (list) {
            Vet(*list);
            RaiseHighest(list->version);
        }
    } catch (const Error& refusal) {
        LogWarning("The stored version list is not taken, so the package's content is played: {}", refusal.what());
        list.reset();
    }
    return *(_stored = std::move(list));
}

std::function<bool(const VersionList&)> ResourceCatalog::TrustRule() const {
    // The package's own list names only what the package holds, so it needs no signature. Its length is compared
    // first, which spares writing out a long list that cannot be it, and the package's list is written out only then.
    return [publicKey = _publicKey, package = _package](const VersionList& list) {
        // Without a key, only a list equal to the package's own can pass.
        return (!publicKey.empty() && list.IsSignedBy(publicKey)) ||
               (list.resources.size() == package->resources.size() && list.Write() == package->Write());
    };
}

void ResourceCatalog::Vet(const VersionList& list) const {
    Vet(list, TrustRule()(list));
}

// Equal versions pass: with 12 installed, a trusted list of 12 is taken again and one of 11 is
// refused.
void ResourceCatalog::Vet(const VersionList& list, bool trusted) const {
    if (!trusted) {
        if (_publicKey.empty())
            throw Error("No update is taken: the setting updatePublicKey holds no key to check it with");
        throw Error(list.signature.empty() ? "The version list is not signed"
                                           : "The version list's signature does not verify against updatePublicKey");
    }
    // Older lists that the maker really signed are easy to come by: they may not take the game back.
    if (const int installed = InstalledVersion(); list.version < installed)
        throw Error("The version list's resource version {} is below the installed {}", list.version, installed);
}

int ResourceCatalog::InstalledVersion() const {
    return std::max(_package->version, Highest());
}

int ResourceCatalog::Highest() {
    return The<Preferences>().GetInt(HighestVersionKey);
}

void ResourceCatalog::RaiseHighest(int version) {
    if (version <= Highest())
        return;
    The<Preferences>().SetInt(HighestVersionKey, version);
    The<Preferences>().Save();  // before anything of that version is used
}

VersionList ResourceCatalog::TakeList(std::string_view text) {
    VersionList list = VersionList::Parse(text);
    const bool trusted = TrustRule()(list);
    return TakeList(text, std::move(list), trusted);
}

// `text` must be what `list` was parsed from, since the one is stored and the other is used from
// now on. When the list is refused or writing it throws, the highest version and the list in
// memory stay as `StoredList` left them.
VersionList ResourceCatalog::TakeList(std::string_view text, VersionList list, bool trusted) {
    StoredList();  // which raises the highest version to the stored list's
    Vet(list, trusted);
    ReplaceFile(_readWrite + "/" + VersionList::FileName, text, _inside);
    RaiseHighest(list.version);  // after the list, which a later start would otherwise refuse
    _stored.emplace(list);
    _recordChanged |= std::exchange(_storedUnder, _packageHash) != _packageHash;
    Save();
    return list;
}

void ResourceCatalog::SayPackagedCopyIsUsed(const std::string& fileName) {
    LogWarning("{} in the data folder is not the one that the signed version list names, so the packaged copy is used",
               fileName);
}

void ResourceCatalog::Index(VersionList list) {
    _resources.clear();
    _homes.clear();
    for (ResourceEntry& entry : list.resources) {
        for (const std::string& asset : entry.assets) {
            const std::string path = ToLower(asset);
            _homes[path] = entry.name;
            // "Assets/UI/Main.Prefab" is found as "assets/ui/main.prefab" and as "assets/ui/main".
            // The cut is at the first dot after the last slash, so dots in folder names do not
            // count; without a slash, `npos + 1` wraps to 0 and the whole text is searched. When
            // two assets differ only in their extension, the short path stays with the first, as
            // `emplace` does not overwrite.
            _homes.emplace(path.substr(0, path.find('.', path.rfind('/') + 1)), entry.name);
        }
        // Copied, because the entry that holds it is moved away next.
        const std::string name = entry.name;
        _resources[name].entry = std::move(entry);
    }
}

void ResourceCatalog::UsePackage(VersionList list) {
    Index(std::move(list));
    for (auto& [name, resource] : _resources)
        resource.place = Place::Package;
}

// The file on disk is judged by its length alone; for its content the package's list or the record
// is believed, so nothing is hashed here. The package comes first, which lets `Use` delete a
// download that repeats it.
ResourceCatalog::Place ResourceCatalog::Locate(const ResourceEntry& entry) const {
    const auto packed = std::ranges::find(_package->resources, entry.name, &ResourceEntry::name);
    if (packed != _package->resources.end() && packed->HasContentOf(entry) &&
        HasLength(_readOnly + "/" + entry.FileName(), entry.length))
        return Place::Package;
    const auto download = _downloads.find(entry.name);
    if (download != _downloads.end() && download->second.HasContentOf(entry) &&
        HasLength(DownloadPath(entry), entry.length))
        return Place::Download;
    return Place::Nowhere;
}

// Say that the record holds a, b and c, none of them packaged, and the list has a unchanged, b
// with a new hash and no c: a stays, b leaves the record but keeps its file and counts as an
// update, and c goes together with its file. Files are deleted before the record is saved; if the
// process stops in between, `Locate` finds no file for the leftover entry and does not count it as
// a download.
ResourceCheck ResourceCatalog::Use(VersionList list) {
    Index(std::move(list));
    ResourceCheck check;
    const auto remove = [&](const ResourceEntry& entry) {
        bool removed = false;
        Guarded(nullptr, [&] { removed = RemoveFile(DownloadPath(entry), _inside); });
        check.removedCount += removed ? 1 : 0;
    };
    for (auto& [name, resource] : _resources) {
        resource.place = Locate(resource.entry);
        if (resource.place == Place::Package) {
            remove(resource.entry);
        } else if (resource.place == Place::Nowhere) {
            ++check.updateCount;
            check.updateLength += resource.entry.length;
        }
    }
    // An outdated file stays until its successor has arrived, so that the game can still run on it.
    _recordChanged |= 0 < std::erase_if(_downloads, [&](const auto& download) {
                          const auto resource = _resources.find(download.first);
                          if (resource == _resources.end())
                              remove(download.second);
                          return resource == _resources.end() || resource->second.place != Place::Download;
                      });
    Save();
    return check;
}

// The pointer holds until the next `Use` or `UsePackage`, which build the map anew.
const ResourceEntry* ResourceCatalog::Find(const std::string& name) const {
    const auto found = _resources.find(name);
    return found == _resources.end() ? nullptr : &found->second.entry;
}

const ResourceEntry* ResourceCatalog::FindByAsset(std::string_view assetName) const {
    const auto home = _homes.find(ToLower(assetName));
    return home == _homes.end() ? nullptr : Find(home->second);
}

// Goes by index because the vector grows while it is walked. Names already in it are skipped,
// which also ends cycles: if a needs b and c, and b needs a and c, the result is a, b, c. A name
// without an entry is kept in the result.
std::vector<std::string> ResourceCatalog::WithDependencies(const std::string& name) const {
    std::vector<std::string> names{name};
    for (std::size_t next = 0; next < names.size(); ++next)
        if (const ResourceEntry* entry = Find(names[next]))
            for (const std::string& dependency : entry->dependencies)
                if (std::ranges::count(names, dependency) == 0)
                    names.push_back(dependency);
    return names;
}

// No group means all resources, while an empty string asks for those whose group is empty.
std::vector<std::string> ResourceCatalog::Missing(const std::optional<std::string>& group) const {
    std::vector<std::string> names;
    for (const auto& [name, resource] : _resources)
        if (resource.place == Place::Nowhere && (!group || resource.entry.group == *group))
            names.push_back(name);
    return names;
}

// Nothing is returned when no resource has this group. With 100 bytes at hand and 50 still to
// come, the total is 150 and the ready length 100.
std::optional<ResourceGroup> ResourceCatalog::FindGroup(const std::string& name) const {
    std::optional<ResourceGroup> group;
    for (const auto& [resourceName, resource] : _resources) {
        if (resource.entry.group != name)
            continue;
        group = group.value_or(ResourceGroup());
        group->totalLength += resource.entry.length;
        group->readyLength += resource.place == Place::Nowhere ? 0 : resource.entry.length;
    }
    return group;
}

bool ResourceCatalog::IsReady(const std::string& name) const {
    const auto found = _resources.find(name);
    return found != _resources.end() && found->second.place != Place::Nowhere;
}

// A packaged resource goes straight to the read-only folder, without a look for a download of the
// same name, which can be left over when deleting it failed.
std::string ResourceCatalog::PathOf(const ResourceEntry& entry) const {
    const auto found = _resources.find(entry.name);
    const bool packed = found != _resources.end() && found->second.place == Place::Package;
    return packed ? _readOnly + "/" + entry.FileName() : NewestCopy(entry.FileName());
}

std::string ResourceCatalog::NewestCopy(const std::string& fileName) const {
    const std::string downloaded = _readWrite + "/" + fileName;
    return FileExists(downloaded) ? downloaded : _readOnly + "/" + fileName;
}

// The entry is returned as a copy, since `stored` is itself a copy that ends with this call.
std::optional<ResourceEntry> ResourceCatalog::NamedEntry(const std::string& fileName) const {
    const std::optional<VersionList> stored = StoredList();
    if (!stored)
        return std::nullopt;
    const auto named = std::ranges::find(stored->resources, fileName, &ResourceEntry::FileName);
    return named == stored->resources.end() || named->sha256.empty() ? std::nullopt : std::optional(*named);
}

// To be called once the file is in its place, as `Locate` looks at its length. `Locate` also has
// the say on readiness: an entry whose content differs from that of the list in use does not make
// the resource ready. Dependencies and assets stay out of the record, because the list supplies
// them.
void ResourceCatalog::NoteDownloaded(const ResourceEntry& entry) {
    _downloads[entry.name] = {entry.name, entry.length, entry.hash, entry.scrambled, entry.group};
    _downloads[entry.name].sha256 = entry.sha256;
    _recordChanged = true;
    if (const auto found = _resources.find(entry.name); found != _resources.end())
        found->second.place = Locate(found->second.entry);
}

// Only the record changes; the file stays where it is. Without a record the resource can only be
// found in the package or nowhere, and in the latter case `Missing` names it again.
void ResourceCatalog::ForgetDownload(const std::string& name) {
    if (_downloads.erase(name) == 0)
        return;
    _recordChanged = true;
    if (const auto found = _resources.find(name); found != _resources.end())
        found->second.place = Locate(found->second.entry);
}

void ResourceCatalog::Save() {
    if (!std::exchange(_recordChanged, false))
        return;
    // Here `version` carries the hash of the package's list and not a resource version; the
    // constructor reads it back into `_storedUnder`.
    VersionList record{_storedUnder};
    for (const auto& [name, entry] : _downloads)
        record.resources.push_back(entry);
    Guarded(nullptr, [&] { ReplaceFile(_readWrite + "/" + VersionList::RecordFileName, record.Write(), _inside); });
}

}  // namespace framework
