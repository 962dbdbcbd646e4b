/*
 * Runs fuzz inputs against one process-wide World and aborts when a check fails. World::Get builds
 * it on first use, and its log sink gathers counts and lines until ResetLog clears them.
 * ExpectSecretKept searches those lines for the secret, while the SecretIn helpers parse the input
 * to tell whether the secret sits where an error may quote it. Fail reports the problem, deletes
 * the scratch folders and aborts; a normal exit deletes them through an exit handler.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace fuzzing {
namespace {
std::filesystem::path MakeScratchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vortane-fuzz-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the same string holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + pattern);
    return pattern;
}

World* g_world = nullptr;

void RemoveScratch() {
    if (!g_world) return;
    std::error_code ec;
    // The parent of the assets folder is the scratch root, so the data and cache folders go with
    // it.
    std::filesystem::remove_all(g_world->assets().parent_path(), ec);
}
} // namespace

World& World::Get() {
    // Kept until the process ends: the runtime must outlive every input, and the folders go at exit.
    if (!g_world) {
        g_world = new World();
        std::atexit(RemoveScratch);
    }
    return *g_world;
}

World::World() : _root(MakeScratchRoot()), _assets(_root / "assets"), _data(_root / "data") {
    const char* echo = std::getenv("VORTANE_FUZZ_LOG");
    _echo = echo && *echo && std::string_view(echo) != "0";
    // Added before the runtime is built, so that lines logged during its construction are captured
    // too.
    engine::Debug::AddSink([this](const engine::LogEntry& entry) { OnLine(entry); });
    std::filesystem::create_directories(_assets);
    std::filesystem::create_directories(_data);
    engine::RuntimeOptions options;
    options.assetsPath = _assets;
    options.persistentDataPath = _data;
    options.temporaryCachePath = _root / "cache";
    _runtime = new engine::Runtime(options);
}

void World::OnLine(const engine::LogEntry& entry) {
    const auto level = static_cast<std::size_t>(entry.level);
    // A level of 3 or above has no counter, yet its line is still kept and searched for the
    // secret.
    if (level < 3) ++_counts[level];
    _lines.push_back(entry.message);
    if (_echo) std::fprintf(stderr, "[log %zu] %s\n", level, entry.message.c_str());
}

int World::Count(engine::LogLevel level) const noexcept {
    const auto index = static_cast<std::size_t>(level);
    return index < 3 ? _counts[index] : 0;
}

void World::ResetLog() noexcept {
    std::fill(std::begin(_counts), std::end(_counts), 0);
    _lines.clear();
}

void World::ExpectSecretKept(std::string_view input, std::string_view alsoShown) const {
    if (input.find(kSecret) == std::string_view::npos) return;
    if (alsoShown.find(kSecret) != std::string_view::npos) Fail("an error shows the file's content: " + std::string(alsoShown));
    for (const auto& line : _lines)
        if (line.find(kSecret) != std::string::npos) Fail("the log shows the file's content: " + line);
}

namespace {
// Whether a member of `input`'s JSON, or a string value that `isPath` takes, holds kSecret.
bool SecretIn(std::string_view input, bool inKeys, const std::function<bool(const std::string&, const std::string&)>& isPath) {
    if (input.find(kSecret) == std::string_view::npos) return false;
    const auto json = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (json.is_discarded()) return false;
    // Walked with a list of its own, so that a deep file does not run out of stack.
    std::vector<std::pair<std::string, const nlohmann::json*>> open{{"", &json}};
    while (!open.empty()) {
        // Copied out because pop_back destroys the entry; the node pointer stays valid since the
        // parsed document is not changed during the walk.
        const auto [key, node] = open.back();
        open.pop_back();
        if (node->is_string()) {
            const auto& value = node->get_ref<const std::string&>();
            if (isPath && value.find(kSecret) != std::string::npos && isPath(key, value)) return true;
        } else if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                if (inKeys && it.key().find(kSecret) != std::string::npos) return true;
                open.emplace_back(it.key(), &it.value());
            }
        } else if (node->is_array()) {
            // List elements carry an empty key: in {"a": ["x"]} the text x reaches isPath with ""
            // and not with "a".
            for (const auto& element : *node) open.emplace_back("", &element);
        }
    }
    return false;
}
} // namespace

bool SecretInPath(std::string_view input, const std::function<bool(const std::string&, const std::string&)>& isPath) {
    return SecretIn(input, false, isPath);
}

// The empty function makes the walk pass over string values, so only member names can match.
bool SecretInKey(std::string_view input) { return SecretIn(input, true, {}); }

bool SecretInAssetPath(std::string_view input, std::string_view shown, std::initializer_list<std::string_view> pathKeys) {
    return SecretIn(input, false, [&](const std::string& key, const std::string& value) {
        // With pathKeys {"clip"}, a value under "clip" counts whatever the message says; under
        // another key the value v counts only if the message contains asset 'v' in full.
        return std::find(pathKeys.begin(), pathKeys.end(), key) != pathKeys.end() ||
               shown.find("asset '" + value + "'") != std::string_view::npos;
    });
}

void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check below also catches a write that fails only at that
    // point.
    out.close();
    if (!out) Fail("cannot write the input to " + file.string());
}

void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
}

std::string ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // When the folder cannot be opened, the error code form yields an end iterator, so the loop is
    // skipped and the list stays empty. Iteration order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void Fail(std::string_view message) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "\nFUZZ FAILURE: %.*s\n", static_cast<int>(message.size()), message.data());
    if (g_world && !g_world->lastLine().empty())
        std::fprintf(stderr, "last log line: %s\n", g_world->lastLine().c_str());
    std::fflush(stderr);
    RemoveScratch(); // abort skips the exit handlers
    std::abort();
}

} // namespace fuzzing
