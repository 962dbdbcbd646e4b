#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// The save store: one serialised record under each string key, kept as `<key>.json` in a folder
/// of the user's data folder. Records serialise through nlohmann::json: a record type provides
/// `to_json` / `from_json`, found by argument-dependent lookup. Saving is atomic (temporary file,
/// flush, rename), so a crash mid-write keeps the previous record. A stored file that is not valid
/// JSON or not a valid record is moved aside (`<file>.bad-<n>`) with a warning naming it and then
/// reads as absent; it is never overwritten silently. The store keeps no state besides its folder:
/// every call reads or writes the file. Game thread.
class SaveStore {
public:
    /// A store over `folder` (created by the first save).
    explicit SaveStore(std::filesystem::path folder);
    /// The store of the current runtime: the "SaveData" folder in its persistentDataPath.
    static SaveStore Current();

    /// Whether a record file exists under `key` (it may still prove unreadable on Load).
    /// Throws ArgumentException("key") for a key that is not a plain name (see FileOf).
    bool HasKey(const std::string& key) const;

    /// The record under `key`, or nullopt when none is stored or the stored one cannot be read
    /// (then it is set aside with a warning). A record is unreadable when its JSON is malformed or
    /// `from_json` throws a JSON error or an argument error (std::invalid_argument).
    template <class T>
    std::optional<T> Load(const std::string& key) const {
        auto json = LoadJson(key);
        if (!json) return std::nullopt;
        try {
            return json->template get<T>();
        } catch (const nlohmann::json::exception& e) {
            SetAside(key, std::string("not a valid record: ") + e.what());
        } catch (const std::invalid_argument& e) {
            SetAside(key, std::string("not a valid record: ") + e.what());
        }
        return std::nullopt;
    }

    /// Writes `record` under `key`, replacing what was there. False (with an error logged naming
    /// the file, and the previous record kept) when the file cannot be written.
    template <class T>
    bool Save(const std::string& key, const T& record) const {
        return SaveJson(key, nlohmann::json(record));
    }

    /// The parsed JSON under `key`, or nullopt when absent or malformed (then set aside).
    std::optional<nlohmann::json> LoadJson(const std::string& key) const;
    /// Writes `record` under `key` atomically; false when the write failed (logged).
    bool SaveJson(const std::string& key, const nlohmann::json& record) const;

    /// The file that holds `key`. Keys are plain names (letters, digits, '_', '-', '.', not
    /// starting with '.'); anything else throws ArgumentException("key").
    std::filesystem::path FileOf(const std::string& key) const;
    /// The folder of the store.
    const std::filesystem::path& folder() const noexcept { return _folder; }

private:
    void SetAside(const std::string& key, const std::string& reason) const;

    std::filesystem::path _folder;
};

} // namespace engine
