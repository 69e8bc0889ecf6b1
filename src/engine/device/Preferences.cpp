/*
 * Keeps the preferences in memory as a map that is read from one JSON file at construction and
 * written back by `Save`. Each setter only marks the map as changed, and the destructor saves what
 * is still unwritten. Without a data folder the path stays empty, and the values last only as long
 * as the object.
 */
#include "engine/device/Preferences.h"

#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

// Converting a double beyond float's range is undefined, so 1e300 is first clamped to the largest
// float.
float ToFiniteFloat(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    return std::isnan(value) ? 0 : static_cast<float>(Clamp(value, -Largest, Largest));
}

// Earlier copies are kept: if "x.corrupt" exists, the next is "x.corrupt2", then "x.corrupt3".
void SetAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int number = 2; FileExists(aside); ++number)
        aside = fmt::format("{}.corrupt{}", path, number);
    std::rename(path.c_str(), aside.c_str());
    LogWarning("The preferences cannot be read, and are set aside as {}", aside);
}

}  // namespace

Preferences::Preferences() {
    const std::string& folder = The<Environment>().dataFolder;
    if (folder.empty())
        return;
    _path = folder + "/preferences.json";
    if (!FileExists(_path))
        return;
    if (const std::optional<Value> stored = TryParseJson(TryReadFile(_path, LongestFile).value_or(""));
        stored && stored->IsMap())
        _values = stored->AsMap();
    else
        SetAside(_path);
}

Preferences::~Preferences() {
    Save();
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    // An integer that does not fit gives the fallback instead of being cut: 3000000000 reads as
    // absent.
    const Value& value = _values[key];
    return value.IsInteger() && std::in_range<int>(value.AsInteger()) ? static_cast<int>(value.AsInteger()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Value& value = _values[key];
    return value.GetKind() == Value::Kind::Number ? ToFiniteFloat(value.AsNumber()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const Value& value = _values[key];
    return value.IsString() ? value.AsString() : std::string(fallback);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, static_cast<double>(ToFiniteFloat(value)));
}

void Preferences::Set(std::string_view key, Value value) {
    _values.Set(key, std::move(value));
    _changed = true;
}

void Preferences::Clear() {
    _values = {};
    _changed = true;
}

void Preferences::Save() {
    // The mark is cleared only when the write went through, so a failed one stays pending.
    if (_changed && !_path.empty())
        _changed = !Guarded(nullptr, [this] { ReplaceFile(_path, ToJson(_values, 2) + "\n"); });
}

}  // namespace engine
