/*
 * Stores generated content under the root folder, comparing it with the file already there before
 * replacing anything. The text overload converts to bytes and takes the same path.
 */
#include "tools/ContentGenerator/OutputFolder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace content {

void OutputFolder::Write(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) {
    const auto file = _root / relativePath;
    // Recorded before the comparison, so files left untouched are listed too.
    _written.push_back(relativePath);
    {
        std::ifstream existing(file, std::ios::binary);
        if (existing) {
            std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    // One temporary name per process: builds in several folders may run the generator at once.
    const auto temporary = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    // The temporary file sits beside its target, so the rename stays within one folder, and the
    // block above has closed the stream by now.
    std::filesystem::rename(temporary, file);
}

void OutputFolder::Write(const std::string& relativePath, const std::string& text) {
    Write(relativePath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace content
