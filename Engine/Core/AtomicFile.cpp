/*
 * Reads, replaces and sets aside whole files. Write fills and syncs a temporary file, then renames
 * it over the target only if each earlier step succeeded.
 */
#include "Engine/Core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "Engine/Core/Log.h"

namespace engine {

bool AtomicFile::Write(const std::filesystem::path& path, const std::string& contents) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    // The process id and counter give concurrent writers separate temporary files. Keeping the
    // target's folder matters because rename cannot cross file systems.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("Cannot write '" + path.string() + "': cannot create its temporary file.");
        return false;
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        // May accept fewer bytes than offered: with 10 left and 4 written, data advances by 4 and
        // 6 remain for the next turn.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must precede the rename, or a crash could leave the target's name on data that never reached
    // the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        Debug::LogError("Cannot write '" + path.string() + "'; the previous file is kept.");
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // An empty file sets failbit on buffer, not on in, so the result is "" and not nullopt.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

std::filesystem::path AtomicFile::SetAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        auto target = path;
        target += ".bad-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        // An empty path tells the caller that the rename failed.
        return ec ? std::filesystem::path() : target;
    }
    return {};
}

} // namespace engine
