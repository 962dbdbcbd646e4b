/*
 * Keeps each JSON record in its own file and reports missing, unreadable or malformed ones as
 * absent. Keys pass through FileOf, which either yields a path in the store's folder or throws.
 * LoadJson leaves a file it cannot read in place, but text that does not parse goes to SetAside,
 * which the Load template also uses for records that fail conversion.
 */
#include "Engine/Core/SaveStore.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Core/Runtime.h"

namespace engine {

SaveStore::SaveStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

SaveStore SaveStore::Current() { return SaveStore(Runtime::Current().options().persistentDataPath / "SaveData"); }

std::filesystem::path SaveStore::FileOf(const std::string& key) const {
    // Refusing separators and a leading dot keeps the file inside the folder: "level.2" maps to
    // level.2.json, while "../x" and "a/b" throw. The lambda takes unsigned char because isalnum
    // is undefined for most negative values.
    const bool plain = !key.empty() && key.front() != '.' && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
    if (!plain)
        throw ArgumentException("key", "Save keys are plain names (letters, digits, '_', '-', '.'); got '" + key + "'.");
    return _folder / (key + ".json");
}

bool SaveStore::HasKey(const std::string& key) const {
    std::error_code ec;
    // The error_code overload turns a failed file query into false instead of an exception.
    return std::filesystem::is_regular_file(FileOf(key), ec);
}

std::optional<nlohmann::json> SaveStore::LoadJson(const std::string& key) const {
    auto file = FileOf(key);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    auto text = AtomicFile::Read(file);
    if (!text) {
        // Unreadable for now (permissions, I/O): leave it where it is rather than lose it.
        Debug::LogWarning("Save data '" + key + "' in '" + file.string() + "' cannot be read; it is treated as absent.");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception&) {
        SetAside(key, text->empty() ? std::string("the file is empty") : "malformed JSON at " + Resources::JsonErrorPosition(*text));
        return std::nullopt;
    }
}

bool SaveStore::SaveJson(const std::string& key, const nlohmann::json& record) const {
    // The dump finishes before Write starts, so if it throws, as on a string that is not valid
    // UTF-8, the stored file is untouched.
    return AtomicFile::Write(FileOf(key), record.dump(2));
}

void SaveStore::SetAside(const std::string& key, const std::string& reason) const {
    auto file = FileOf(key);
    auto aside = AtomicFile::SetAside(file);
    if (aside.empty()) {
        Debug::LogError("Save data '" + key + "' in '" + file.string() + "' is damaged (" + reason +
                        ") and could not be moved aside; it is treated as absent and the next save replaces it.");
        return;
    }
    Debug::LogWarning("Save data '" + key + "' in '" + file.string() + "' is damaged (" + reason + "); it was moved to '" +
                      aside.string() + "' and is treated as absent.");
}

} // namespace engine
