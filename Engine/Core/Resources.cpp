/*
 * Finds and reads files under the Resources folder of the assets root. A name is checked and
 * turned into a path by PathOf, read by LoadText and, for JSON, parsed by LoadJson. Failures are
 * logged where they are found and come back as an empty optional, so callers need not log them
 * again. JsonErrorPosition parses faulty text a second time to learn where it breaks.
 */
#include "Engine/Core/Resources.h"

#include <algorithm>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace engine {
namespace {
// Reads JSON without building anything and remembers where the parser gave up.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The value callbacks return true to let the parser go on; returning false would stop it
    // before it reached the fault.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        failedAt = position;
        return false;
    }

    std::size_t failedAt = 0; // characters read up to and including the faulty one; 0 when none
};
} // namespace

// The current runtime's setting wins over the environment variable, which wins over an assets
// folder in the working directory.
std::filesystem::path Resources::AssetsRoot() {
    if (auto* runtime = Runtime::TryCurrent()) return runtime->options().assetsPath;
    if (const char* env = std::getenv("VORTANE_ASSETS")) return env;
    return std::filesystem::current_path() / "assets";
}

// The check works on the text of the name and does not touch the disk. Any ".." part is refused,
// even in "ui/../menu", while "a..b" passes because whole parts are compared. The root name test
// catches Windows forms such as "C:menu", which are not absolute.
bool Resources::IsInsideAssets(const std::string& relativePath) {
    std::filesystem::path relative(relativePath);
    if (relativePath.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::PathOf(const std::string& name, const std::string& extension) {
    if (!IsInsideAssets(name)) {
        Debug::LogError("Resource name '" + name + "' is refused: names are relative paths inside the assets folder.");
        return std::nullopt;
    }
    // The extension is appended, not substituted: "level.1" with ".json" gives "level.1.json".
    return AssetsRoot() / "Resources" / (name + extension);
}

std::optional<std::string> Resources::LoadText(const std::string& name, const std::string& extension) {
    auto path = PathOf(name, extension);
    // PathOf has already logged the refusal.
    if (!path) return std::nullopt;
    auto text = AtomicFile::Read(*path);
    if (!text) Debug::LogError("Resource '" + name + "' not found: '" + path->string() + "' does not exist or cannot be read.");
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
    auto text = LoadText(name, ".json");
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception&) {
        // The parser's own message quotes the text it read last, which may be a secret.
        Debug::LogError("Resource '" + name + "' (" + PathOf(name)->string() + ") is malformed JSON at " +
                        JsonErrorPosition(*text) + ".");
        return std::nullopt;
    }
}

std::string Resources::JsonErrorPosition(std::string_view text) {
    ErrorLocator locator;
    nlohmann::json::sax_parse(text, &locator);
    const std::size_t end = std::min(text.size(), locator.failedAt > 0 ? locator.failedAt - 1 : text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool Resources::Exists(const std::string& name, const std::string& extension) {
    auto path = PathOf(name, extension);
    std::error_code ec;
    // With an error code passed in, a file system error gives false instead of an exception. A
    // refused name also gives false, but PathOf logs it.
    return path && std::filesystem::exists(*path, ec);
}

} // namespace engine
