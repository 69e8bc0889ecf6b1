/*
 * Turns paths into shared assets. `Assets::Find` goes through the mounted sources, and the one
 * that has the path reads the file on first request and hands it to `Assets::Make`, which picks a
 * loader by suffix and names the result. The source keeps the asset in its entry, so later
 * requests get the same one. Loaders are given the source as well, and a load may lead back into
 * `Find` for another file.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

std::shared_ptr<Asset> AsText(AssetSource::File file) {
    auto text = std::make_shared<TextAsset>();
    text->bytes = std::move(file.bytes);
    return text;
}

/// A JSON file is a data asset when it has a "type", a template when it has a "name", and otherwise just text.
std::shared_ptr<Asset> LoadDocument(AssetSource::File file, AssetSource& source) {
    const Value json = ParseJson(file.bytes, file.path);
    FieldReader reader;
    reader.source = &source;
    try {
        if (!json["type"].IsNull())
            return ReadDataAsset(TypeOf<Asset>(), json, reader);
        if (!json["name"].IsNull())
            return Template::Read(json, reader);
    } catch (const std::exception& error) {
        // The path goes first, which `Assets::Make` recognises, so it doesn't add it again.
        throw Error("{}: {}{}{}", file.path, reader.place, reader.place.empty() ? "" : ": ", error.what());
    }
    return AsText(std::move(file));
}

}  // namespace

std::shared_ptr<Asset> ReadDataAsset(const TypeInfo& type, const Value& json, FieldReader& reader) {
    const TypeInfo* actual = json["type"].IsNull() ? &type : The<TypeRegistry>().Find(json["type"].AsString());
    // Only the listed types are data assets. The others, such as a template, a picture or a font, are made from a
    // file of their own, and one made from nothing would be unsound.
    if (actual && The<TypeRegistry>().Find(actual->name) != actual)
        throw Error("{} is no data asset: expected the path of its file", actual->name);
    const std::shared_ptr<Instance> made(actual && actual->create ? actual->create() : nullptr);
    // An unknown "type" ends here, and so does a known one that is of another kind than `type`.
    if (!made || !type.matches(*made))
        throw Error("unknown type of {} \"{}\"", type.name, json["type"].ToText());

    auto asset = std::static_pointer_cast<Asset>(made);
    // Data assets can be nested, as a map may stand in place of a path. The outer one is therefore
    // remembered and put back after the fields have been read.
    Asset* const outer = std::exchange(reader.asset, asset.get());
    // The cast to `void*` gives the address of the whole object, which need not be that of its
    // `Asset` part.
    actual->Read(dynamic_cast<void*>(asset.get()), json, reader, "type");
    reader.asset = outer;
    asset->OnLoaded();
    return asset;
}

void AssetSource::List(const std::string& path) {
    // Listing a path again, in whatever case, replaces its entry and lets go of the asset made
    // from it.
    _entries[ToLower(path)] = {path};
}

const AssetSource::Entry* AssetSource::Locate(std::string_view path) const {
    const std::string key = ToLower(path);
    if (const auto exact = _entries.find(key); exact != _entries.end())
        return &exact->second;
    // Finds a path without its extension: "ui/button" leads to "ui/button.png", but not to
    // "ui/button.old/a.png", where a slash follows. Of "ui/button.json" and "ui/button.png" the
    // first in order is taken.
    const auto next = _entries.lower_bound(key + ".");
    const bool fits = next != _entries.end() && next->first.starts_with(key + ".") &&
                      next->first.find('/', key.size()) == std::string::npos;
    return fits ? &next->second : nullptr;
}

std::vector<std::string> AssetSource::Paths() const {
    std::vector<std::string> paths;
    paths.reserve(_entries.size());
    for (const auto& [key, entry] : _entries)
        paths.push_back(entry.path);
    return paths;
}

std::shared_ptr<Asset> AssetSource::Find(std::string_view path) {
    const Entry* entry = Locate(path);
    if (!entry || entry->asset)
        return entry ? entry->asset : nullptr;
    // The mark is still set when loading A asks for B and B asks for A, so a circle ends in an
    // error instead of endless recursion.
    if (std::exchange(entry->loading, true))
        throw Error("{} refers to itself", entry->path);
    // This runs after a failure too, so the next request tries again.
    const ScopeExit done([entry] { entry->loading = false; });
    return entry->asset = The<Assets>().Make({entry->path, Read(entry->path)}, *this);
}

std::string AssetSource::Bytes(std::string_view path) {
    if (const Entry* entry = Locate(path))
        return Read(entry->path);
    throw Error("There is no file at \"{}\"", path);
}

bool AssetSource::HasLoadedAssets() const {
    return std::ranges::any_of(_entries, [](const auto& entry) { return entry.second.asset != nullptr; });
}

std::size_t AssetSource::ReleaseUnused() {
    std::size_t released = 0;
    for (auto& [key, entry] : _entries) {
        // A count of 1 means that the entry alone holds the asset. An entry that was never loaded
        // counts 0 and is passed over.
        if (entry.asset.use_count() == 1) {
            entry.asset.reset();
            ++released;
        }
    }
    return released;
}

void MemorySource::Put(const std::string& path, std::string bytes) {
    List(path);
    _files[path] = std::move(bytes);
}

Assets::Assets() {
    for (const char* suffix : {".json", ".prefab", ".sprite"})
        AddLoader(suffix, LoadDocument);
}

void Assets::Mount(std::shared_ptr<AssetSource> source) {
    // A source that is mounted already moves to the end, where it is asked first, and isn't listed
    // twice.
    Unmount(*source);
    _sources.push_back(std::move(source));
}

void Assets::Unmount(const AssetSource& source) {
    std::erase_if(_sources, [&](const auto& each) { return each.get() == &source; });
}

void Assets::AddLoader(std::string suffix, Loader loader) {
    _loaders.emplace_back(std::move(suffix), std::move(loader));
}

// The latest source that has the path decides. If its asset isn't of the type that `Find` wants,
// the result is null and older sources aren't asked.
std::shared_ptr<Asset> Assets::FindAny(std::string_view path) {
    const auto sources = _sources;  // loading may mount more
    for (auto source = sources.rbegin(); source != sources.rend(); ++source)
        if (auto asset = (*source)->Find(path))
            return asset;
    return nullptr;
}

std::shared_ptr<Asset> Assets::Make(AssetSource::File file, AssetSource& source) const {
    // Copied, because the loader takes `file` along while the messages and the name still need the
    // path.
    const std::string path = file.path;
    // The path is in lower case here, so a suffix must be too, or it never fits.
    const auto loader = std::find_if(_loaders.rbegin(), _loaders.rend(),
                                     [lower = ToLower(path)](const auto& each) { return lower.ends_with(each.first); });
    std::shared_ptr<Asset> asset;
    try {
        asset = loader == _loaders.rend() ? AsText(std::move(file)) : loader->second(std::move(file), source);
    } catch (const std::exception& error) {
        if (std::string_view(error.what()).starts_with(path))
            throw;
        throw Error("{}: {}", path, error.what());
    }
    if (asset->name.empty()) {
        const std::string_view fileName = Split(path, "/").back();
        // Cut at the first dot: "ui/hero.idle.png" is named "hero".
        asset->name = fileName.substr(0, fileName.find('.'));
    }
    return asset;
}

void Assets::ReleaseUnused() {
    // Releasing a template frees its sprites, and those their texture.
    for (std::size_t released = 1; released > 0;) {
        // Another round goes through all sources, since an asset just freed may have been the last
        // holder of one that was already passed.
        released = 0;
        for (const auto& source : _sources)
            released += source->ReleaseUnused();
    }
}

}  // namespace engine
