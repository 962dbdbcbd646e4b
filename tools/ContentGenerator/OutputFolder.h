#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// Writes the generated files under one folder, each through a temporary file and a rename, and
/// only when its bytes change, so that an unchanged generator leaves the files (and their times)
/// alone.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root) : _root(std::move(root)) {}
    /// Writes `bytes` as `relativePath`; throws std::runtime_error naming the file on failure.
    void Write(const std::string& relativePath, const std::vector<std::uint8_t>& bytes);
    /// Writes `text` as `relativePath`.
    void Write(const std::string& relativePath, const std::string& text);
    /// Every file written, in order.
    const std::vector<std::string>& written() const noexcept { return _written; }

private:
    std::filesystem::path _root;
    std::vector<std::string> _written;
};

} // namespace content
