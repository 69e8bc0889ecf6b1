/*
 * Stores of several kinds behind small calls: named values, tables and pools in memory, settings
 * as JSON text in the preferences, and files in the persistent folder. Settings and files each
 * turn a name into a key or path through one helper, so reading, writing and removing agree on the
 * place.
 */
#include "framework/services/Stores.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/device/Preferences.h"

namespace framework {

using namespace engine;

namespace {

std::string SettingKey(const std::string& name) {
    // The setting "volume" is kept under "Setting.volume", apart from preferences without that
    // prefix.
    return "Setting." + name;
}

std::string StoredPath(const std::string& name) {
    // Every call of FileStore comes through here, so each of them throws for a refused name, even
    // Has.
    if (!StaysInsideFolder(name))
        throw Error("\"{}\" is no name for a stored file", name);
    return The<Environment>().PersistentFolder() + "/Files/" + name;
}

}  // namespace

Value NamedValues::Get(const std::string& name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? Value() : found->second;
}

void NamedValues::Read(std::string_view json) {
    // The whole text is parsed before the first Set. Names that it lacks are not removed.
    const Value entries = ParseJson(json, Label());
    for (const auto& [name, value] : entries.AsMap())
        Set(name, value);
}

void DataTree::Remove(const std::string& path) {
    // The added dot limits this to true descendants: removing "a.b" also takes "a.b.c" but leaves
    // "a.bc".
    std::erase_if(_values,
                  [&](const auto& entry) { return entry.first == path || entry.first.starts_with(path + "."); });
}

Value DataTables::Row(const std::string& table, const Value& id) const {
    // Searches the rows in order, so the first of several with the same id wins.
    if (const auto rows = _values.find(table); rows != _values.end())
        for (const Value& row : rows->second.AsList())
            if (row["id"] == id)
                return row;
    return {};
}

float Diagnostics::FramesPerSecond() const {
    const float delta = The<Time>().UnscaledDelta();
    // A delta of 0.02 gives 50; a delta of zero gives 0 instead of a division by zero.
    return delta > 0 ? 1 / delta : 0;
}

Value Pools::Take(const std::string& pool) {
    Value taken;
    // Takes from the back and drops null spares on the way. With A and then a null in the list,
    // the first pass discards the null, the second takes A, and the list ends empty.
    for (ValueList& spares = _pools[pool]; taken.IsNull() && !spares.empty(); spares.pop_back())
        taken = std::move(spares.back());
    return taken;
}

Value SettingStore::Get(const std::string& name, const Value& fallback) const {
    // The fallback also answers for stored text that does not parse.
    return TryParseJson(The<Preferences>().GetString(SettingKey(name))).value_or(fallback);
}

void SettingStore::Set(const std::string& name, const Value& value) {
    The<Preferences>().SetString(SettingKey(name), ToJson(value));
}

bool SettingStore::Has(const std::string& name) const {
    return The<Preferences>().Has(SettingKey(name));
}

void SettingStore::Remove(const std::string& name) {
    The<Preferences>().Remove(SettingKey(name));
}

void SettingStore::Save() {
    The<Preferences>().Save();
}

bool FileStore::Has(const std::string& name) const {
    return FileExists(StoredPath(name));
}

std::optional<std::string> FileStore::Read(const std::string& name) const {
    return TryReadFile(StoredPath(name));
}

void FileStore::Write(const std::string& name, std::string_view bytes) {
    ReplaceFile(StoredPath(name), bytes, The<Environment>().dataFolder);
}

void FileStore::Remove(const std::string& name) {
    RemoveFile(StoredPath(name), The<Environment>().dataFolder);
}

}  // namespace framework
