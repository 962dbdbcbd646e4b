#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Whole-file reads and crash-safe writes.
struct AtomicFile {
    /// Writes `contents` to `path` through a temporary file in the same folder, flushed to disk and
    /// renamed over the target, so a crash leaves either the old or the new file. Creates missing
    /// folders. Returns false (with an error logged naming the file) when it cannot.
    static bool Write(const std::filesystem::path& path, const std::string& contents);
    /// The whole file, or nullopt when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    /// Moves a bad file aside to `<name>.bad-<n>` so that it is kept for inspection; returns the new path.
    static std::filesystem::path SetAside(const std::filesystem::path& path);
};

} // namespace engine
