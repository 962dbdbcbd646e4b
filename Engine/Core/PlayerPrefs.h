#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

/// The key-value preference store: integers, floats and strings under string keys, kept in one
/// JSON file in the user's data folder and written at once (atomically) on every change.
/// A malformed file is set aside with an error naming the file and the entry, and the store
/// starts empty. Thread-safe. The static functions reach the current runtime's store.
class PlayerPrefs {
public:
    explicit PlayerPrefs(std::filesystem::path file);

    /// Stores an integer under `key`.
    void SetIntValue(const std::string& key, int value);
    /// Stores a float under `key`.
    void SetFloatValue(const std::string& key, float value);
    /// Stores a string under `key`.
    void SetStringValue(const std::string& key, const std::string& value);
    /// The integer under `key`, or `defaultValue` when absent or of another type.
    int GetIntValue(const std::string& key, int defaultValue = 0) const;
    /// The float under `key`, or `defaultValue` when absent or of another type.
    float GetFloatValue(const std::string& key, float defaultValue = 0.0f) const;
    /// The string under `key`, or `defaultValue` when absent or of another type.
    std::string GetStringValue(const std::string& key, const std::string& defaultValue = "") const;
    /// Whether `key` holds a value.
    bool HasKeyValue(const std::string& key) const;
    /// Removes `key`.
    void DeleteKeyValue(const std::string& key);
    /// Removes every key.
    void DeleteAllValues();
    /// Writes the store to its file (every change already does); false when the write failed.
    bool SaveValues();
    /// The file behind the store.
    const std::filesystem::path& file() const noexcept { return _file; }

    // Static facade over Runtime::Current().prefs().
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    bool WriteLocked();
    std::filesystem::path _file;
    mutable std::mutex _mutex;
    std::map<std::string, Value> _values;
};

} // namespace engine
