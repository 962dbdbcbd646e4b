#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace fuzzing {

/// A secret-looking text that the seeds hold where a key would sit (the SDK key, a stored text);
/// mutated inputs carry it about, and World::ExpectSecretKept checks that it never shows.
inline constexpr std::string_view kSecret = "sk-live-7f3a9c";

/// What every fuzz program shares: one runtime for the whole run whose assets and data folders are
/// fresh scratch folders (removed when the program exits), and a log sink that keeps the engine
/// quiet while counting its lines. Set VORTANE_FUZZ_LOG=1 to see the lines (replaying a crash).
/// Made on first use; single-threaded, like the loaders it serves.
class World {
public:
    /// The world of this process.
    static World& Get();

    /// The runtime's assets folder (empty but for what a target writes).
    const std::filesystem::path& assets() const noexcept { return _assets; }
    /// The runtime's data folder (preferences, save data).
    const std::filesystem::path& data() const noexcept { return _data; }
    /// The current runtime, made over the scratch folders.
    engine::Runtime& runtime() noexcept { return *_runtime; }

    /// Lines logged at `level` since the last ResetLog.
    int Count(engine::LogLevel level) const noexcept;
    /// The last line logged since the last ResetLog ("" when none).
    const std::string& lastLine() const noexcept { return _lines.empty() ? _none : _lines.back(); }
    /// Forgets the counts and the lines; targets call it at the start of every input.
    void ResetLog() noexcept;
    /// Fails the run when a line logged since the last ResetLog, or `alsoShown` (an error's
    /// message the caller would show), quotes kSecret while `input` holds it: no loader may show
    /// a file's content, since it may be a key.
    void ExpectSecretKept(std::string_view input, std::string_view alsoShown = {}) const;

private:
    World();
    void OnLine(const engine::LogEntry& entry);

    std::filesystem::path _root;
    std::filesystem::path _assets;
    std::filesystem::path _data;
    engine::Runtime* _runtime = nullptr;
    bool _echo = false;
    int _counts[3] = {0, 0, 0};
    std::vector<std::string> _lines;
    std::string _none;
};

/// Whether `input`, read as JSON, holds kSecret in a string value that `isPath(key, value)` takes
/// for a path (a key is the member's name, "" in a list): an error whose job is to name that path
/// may show it. False for input that is not JSON.
bool SecretInPath(std::string_view input, const std::function<bool(const std::string& key, const std::string& value)>& isPath);
/// Whether `input`, read as JSON, holds kSecret in a string value that the loader opens or looks up
/// by name, and so may show in the error that cannot find it: the value of one of `pathKeys`, or an
/// asset path that `shown` (the error's message) quotes as "asset '<value>'". False for input that is not JSON.
bool SecretInAssetPath(std::string_view input, std::string_view shown, std::initializer_list<std::string_view> pathKeys = {});
/// Whether `input`, read as JSON, holds kSecret in a member's name: an error about an unknown or
/// bad member names it by its path ("tracks[0].<name>"), so it may show. False for input that is not JSON.
bool SecretInKey(std::string_view input);
/// Writes the input bytes as `file`, creating its folders; a failed write stops the run.
void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
/// Removes everything inside `folder` and keeps the folder (a missing one is made).
void EmptyFolder(const std::filesystem::path& folder);
/// The names of the entries of `folder`, sorted and comma-separated ("" for a missing or empty one).
std::string ListFolder(const std::filesystem::path& folder);
/// Stops the run: a loader broke its contract on this input. The message goes to stderr and
/// libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view message);

} // namespace fuzzing

/// Fails the run with `message` unless `condition` holds.
#define FUZZ_CHECK(condition, message)                                                        \
    do {                                                                                      \
        if (!(condition)) ::fuzzing::Fail(std::string("check failed: " #condition ": ") + (message)); \
    } while (false)
