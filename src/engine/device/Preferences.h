#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

/// The player's stored preferences, a flat JSON object in the data folder. Changes are written by `Save`, and when the
/// application quits at the latest. A key that holds another type reads as absent.
class Preferences {
public:
    /// A file is read up to this length, far beyond what a game stores; a longer one is not read at all.
    static constexpr std::size_t LongestFile = std::size_t{16} << 20;

    /// A file that cannot be understood, or is longer than `LongestFile`, is set aside with a warning.
    Preferences();
    ~Preferences();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value) { Set(key, value); }
    /// NaN is stored as 0, and an infinity as the largest number.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value) { Set(key, value); }

    bool Has(std::string_view key) const { return _values.Find(key) != nullptr; }
    void Remove(std::string_view key) { _changed |= _values.Remove(key); }
    void Clear();
    /// A failure is logged, and the next call tries again.
    void Save();

private:
    void Set(std::string_view key, Value value);

    std::string _path;
    ValueMap _values;
    bool _changed = false;
};

}  // namespace engine
