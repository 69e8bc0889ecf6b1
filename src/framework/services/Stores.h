#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/Service.h"

/// The services that only keep things for the game.
namespace framework {

/// Values by name, for this run.
class NamedValues : public Service {
public:
    bool Has(const std::string& name) const { return _values.contains(name); }
    /// Null when there is none.
    engine::Value Get(const std::string& name) const;
    void Set(const std::string& name, engine::Value value) { _values[name] = std::move(value); }
    virtual void Remove(const std::string& name) { _values.erase(name); }
    void Clear() { _values.clear(); }
    int Count() const { return static_cast<int>(_values.size()); }
    /// Sets the entries of a JSON object.
    void Read(std::string_view json);

protected:
    std::map<std::string, engine::Value> _values;
};

/// The game's configuration values.
class ConfigStore final : public NamedValues {};

/// The game's open network channels.
class Channels final : public NamedValues {};

/// Values at dotted paths. Removing one takes those below it along.
class DataTree final : public NamedValues {
public:
    void Remove(const std::string& path) override;
};

/// Tables, each a list of rows that have an "id".
class DataTables final : public NamedValues {
public:
    engine::Value Row(const std::string& table, const engine::Value& id) const;
};

/// The texts of the player's language.
class Localization final : public NamedValues {
public:
    /// A key without a text stands for itself.
    std::string Text(const std::string& key) const { return Has(key) ? Get(key).ToText() : key; }

    std::string language = "zh-CN";
};

/// Figures about the running game.
class Diagnostics final : public Service {
public:
    float FramesPerSecond() const;
    int ObjectCount() const { return static_cast<int>(LivingCount()); }
};

/// Keeps spare objects in named pools.
class Pools final : public Service {
public:
    void Put(const std::string& pool, engine::Value object) { _pools[pool].push_back(std::move(object)); }
    /// The latest that still exists, or null.
    engine::Value Take(const std::string& pool);
    void Clear(const std::string& pool) { _pools.erase(pool); }

private:
    std::map<std::string, engine::ValueList> _pools;
};

/// The player's settings, kept among the stored preferences.
class SettingStore final : public Service {
public:
    /// What was set, as JSON keeps it, or `fallback`.
    engine::Value Get(const std::string& name, const engine::Value& fallback = {}) const;
    void Set(const std::string& name, const engine::Value& value);
    bool Has(const std::string& name) const;
    void Remove(const std::string& name);
    void Save();
};

/// Files by name in a folder of the persistent data. A name that could lead out of it is refused.
class FileStore final : public Service {
public:
    bool Has(const std::string& name) const;
    std::optional<std::string> Read(const std::string& name) const;
    void Write(const std::string& name, std::string_view bytes);
    void Remove(const std::string& name);
};

}  // namespace framework
