/*
 * Keeps typed preferences in a map and mirrors them to a JSON file. The constructor loads the file
 * once; after that, reads are answered from memory and changes rewrite the whole file. Instance
 * methods take the mutex before they touch the map, and the static functions forward to the
 * instance owned by the current Runtime. Each entry carries its type in the file, so a value comes
 * back as the type it was stored as.
 */
#include "Engine/Core/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Core/Runtime.h"

namespace engine {

namespace {
// The parser keeps non-negative integers as unsigned, so they are compared as such: read as
// signed, 18446744073709551615 would turn into -1 and pass. 2147483647 fits and 2147483648 does
// not. 3.0 is refused too, because it is parsed as a floating-point number.
bool FitsInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const auto wide = value.get<std::int64_t>();
    return wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
}

// Whole numbers are accepted as well, so {"float": 2} loads as 2.0. 1e39 is a valid double but
// lies above the largest float, about 3.4e38, and is refused.
bool FitsFloat(const nlohmann::json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}
} // namespace

// File format: {"key": {"int": 3}, "other": {"float": 0.5}, "name": {"string": "x"}}
PlayerPrefs::PlayerPrefs(std::filesystem::path file) : _file(std::move(file)) { Load(); }

// Takes no lock, because it runs only from the constructor. When no text can be read, the store
// starts empty and no error is logged.
void PlayerPrefs::Load() {
    auto text = AtomicFile::Read(_file);
    if (!text) return;
    std::string problem;
    std::map<std::string, Value> values;
    try {
        auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) problem = "the file is not a JSON object";
        // The test of `problem` ends the loop at the first bad entry, and also keeps it from
        // starting on a non-object, whose iterators have no keys.
        for (auto it = json.begin(); problem.empty() && it != json.end(); ++it) {
            const auto& entry = it.value();
            // Exactly one member is allowed, so {"int": 3, "float": 0.5} is a bad entry rather
            // than a choice between two types.
            if (entry.is_object() && entry.size() == 1) {
                // A number outside its type's range would be read as another value (an int
                // wraps, a float becomes infinite and then saves as null): the entry is bad.
                if (entry.contains("int") && FitsInt(entry["int"])) {
                    values[it.key()] = entry["int"].get<int>();
                    continue;
                }
                if (entry.contains("float") && FitsFloat(entry["float"])) {
                    values[it.key()] = entry["float"].get<float>();
                    continue;
                }
                if (entry.contains("string") && entry["string"].is_string()) {
                    values[it.key()] = entry["string"].get<std::string>();
                    continue;
                }
            }
            problem = "entry '" + it.key() + "' is not one of {\"int\"}, {\"float\"} or {\"string\"}";
        }
    } catch (const nlohmann::json::exception&) {
        problem = "malformed JSON at " + Resources::JsonErrorPosition(*text);
    }
    if (!problem.empty()) {
        auto aside = AtomicFile::SetAside(_file);
        Debug::LogError("Preferences file '" + _file.string() + "': " + problem + "; it was moved to '" +
                        aside.string() + "' and the preferences start empty.");
        return;
    }
    // Reached only when every entry was good. Entries are gathered in a local map so that one bad
    // entry leaves none of the others behind.
    _values = std::move(values);
}

// The caller must already hold `_mutex`; locking it again here would deadlock. The whole store is
// written each time, not just the changed key.
bool PlayerPrefs::WriteLocked() {
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : _values) {
        // The nested braces make an object with one member: an int 3 becomes {"int": 3}, the shape
        // Load expects.
        if (auto* i = std::get_if<int>(&value)) json[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value)) json[key] = {{"float", *f}};
        else json[key] = {{"string", std::get<std::string>(value)}};
    }
    return AtomicFile::Write(_file, json.dump(2));
}

// Replaces an earlier value of any type, so a key that held a string holds an int afterwards. The
// setters drop the result of the write; SaveValues is the call that reports it.
void PlayerPrefs::SetIntValue(const std::string& key, int value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    WriteLocked();
}
void PlayerPrefs::SetFloatValue(const std::string& key, float value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    WriteLocked();
}
void PlayerPrefs::SetStringValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    WriteLocked();
}

int PlayerPrefs::GetIntValue(const std::string& key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Types are not converted: after SetFloatValue("x", 2.0f) this returns `defaultValue`,
    // although HasKeyValue("x") is true.
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}
float PlayerPrefs::GetFloatValue(const std::string& key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetStringValue(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}
bool PlayerPrefs::HasKeyValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) != 0;
}
void PlayerPrefs::DeleteKeyValue(const std::string& key) {
    std::lock_guard lock(_mutex);
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (_values.erase(key)) WriteLocked();
}
void PlayerPrefs::DeleteAllValues() {
    std::lock_guard lock(_mutex);
    _values.clear();
    WriteLocked();
}
bool PlayerPrefs::SaveValues() {
    std::lock_guard lock(_mutex);
    return WriteLocked();
}

// The static functions need a current Runtime, as they reach the store through it.
void PlayerPrefs::SetInt(const std::string& key, int value) { Runtime::Current().prefs().SetIntValue(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Runtime::Current().prefs().SetFloatValue(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Runtime::Current().prefs().SetStringValue(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int d) { return Runtime::Current().prefs().GetIntValue(key, d); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Runtime::Current().prefs().GetFloatValue(key, d); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return Runtime::Current().prefs().GetStringValue(key, d);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Runtime::Current().prefs().HasKeyValue(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Runtime::Current().prefs().DeleteKeyValue(key); }
void PlayerPrefs::DeleteAll() { Runtime::Current().prefs().DeleteAllValues(); }
void PlayerPrefs::Save() { Runtime::Current().prefs().SaveValues(); }

} // namespace engine
