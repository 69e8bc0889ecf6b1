/*
 * Forwards each call to the single engine::Preferences that engine::The supplies, so it holds no
 * state and its callers share one set of keys.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/device/Preferences.h"

namespace host {

/// The host's way to the stored preferences.
class WXPlayerPrefs {
public:
    static void SetInt(std::string_view key, int value) { Stored().SetInt(key, value); }
    // The fallback goes to the store along with the key; ask HasKey to tell a stored 0 from a
    // missing entry.
    static int GetInt(std::string_view key, int fallback = 0) { return Stored().GetInt(key, fallback); }
    static void SetString(std::string_view key, std::string_view value) { Stored().SetString(key, value); }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Stored().GetString(key, fallback);
    }
    static void SetFloat(std::string_view key, float value) { Stored().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float fallback = 0) { return Stored().GetFloat(key, fallback); }
    // Empties the whole shared store, including what was written to engine::Preferences without
    // this class.
    static void DeleteAll() { Stored().Clear(); }
    static void DeleteKey(std::string_view key) { Stored().Remove(key); }
    static bool HasKey(std::string_view key) { return Stored().Has(key); }
    static void Save() { Stored().Save(); }

private:
    static engine::Preferences& Stored() { return engine::The<engine::Preferences>(); }
};

}  // namespace host
