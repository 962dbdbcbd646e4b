/*
 * Reads a JSON list of input events and replays them by frame number. Load reads the file and
 * hands its text to Parse, which checks every event and files it under its frame; the first fault
 * throws a DataFileException naming the place, so no partly read script is returned. Apply then
 * feeds one frame's events to the input state. The script itself is not changed by replaying.
 */
#include "App/InputScript.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Engine/Errors/Exceptions.h"

namespace app {

InputScript InputScript::Load(const std::filesystem::path& path) {
    // Binary mode leaves the bytes untouched, so the byte position in a parse error matches the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::DataFileException(path.string(), "", "the input script is missing or cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, path.string());
}

InputScript InputScript::Parse(const std::string& json, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text it last read; the position names the fault.
        throw engine::DataFileException(source, "", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double.
        throw engine::DataFileException(source, "", "not valid JSON: a number is out of range");
    }
    // The tests run from left to right, so the member is looked up only once the root is known to
    // be an object that has it.
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array())
        throw engine::DataFileException(source, "events", "expected an object with an \"events\" array");

    InputScript script;
    const auto& events = root["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string where = "events[" + std::to_string(i) + "]";
        const auto& e = events[i];
        if (!e.is_object()) throw engine::DataFileException(source, where, "expected an object");
        // Reads one numeric member. The fallback serves only an optional member that is absent;
        // one that is present but not a number is an error even when optional.
        auto number = [&](const char* name, bool required, double fallback) {
            if (!e.contains(name)) {
                if (required) throw engine::DataFileException(source, where + "." + name, "missing");
                return fallback;
            }
            if (!e[name].is_number()) throw engine::DataFileException(source, where + "." + name, "expected a number");
            return e[name].get<double>();
        };
        const double frame = number("frame", true, 0);
        // The range is tested before the cast, which is undefined for values too large for the
        // integer type. The upper limit also keeps frame + 1 within an int. A value of 2.5 casts
        // to 2, differs, and is refused.
        if (frame < 0 || frame > 1e9 || frame != static_cast<double>(static_cast<long long>(frame)))
            throw engine::DataFileException(source, where + ".frame", "expected a whole frame number of 0 or more");
        if (!e.contains("type") || !e["type"].is_string())
            throw engine::DataFileException(source, where + ".type", "expected one of press, move, release, key, keyDown, keyUp");
        const std::string type = e["type"].get<std::string>();

        Event event{};
        if (type == "press" || type == "move" || type == "release") {
            event.kind = type == "press" ? Kind::Press : type == "move" ? Kind::Move : Kind::Release;
            const bool needsPosition = event.kind != Kind::Release;
            // A release may leave out its position, but giving one coordinate requires the other:
            // a release with just x fails with "y" missing.
            if (needsPosition || e.contains("x") || e.contains("y")) {
                auto coordinate = [&](const char* name) {
                    const double value = number(name, true, 0);
                    // Written as a negated comparison so that NaN is refused too, along with
                    // values too large for a float.
                    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
                        throw engine::DataFileException(source, where + "." + name, "expected a position in screen units");
                    return static_cast<float>(value);
                };
                // x is read in its own statement because the order in which arguments are
                // evaluated is unspecified; this way a missing x is reported before a missing y.
                const float x = coordinate("x");
                event.position = engine::Vector3(x, coordinate("y"), 0);
                event.hasPosition = true;
            }
            const double button = number("button", false, 0);
            if (button != 0 && button != 1 && button != 2)
                throw engine::DataFileException(source, where + ".button", "expected 0, 1 or 2");
            event.button = static_cast<int>(button);
        } else if (type == "key" || type == "keyDown" || type == "keyUp") {
            if (!e.contains("key") || !e["key"].is_string())
                throw engine::DataFileException(source, where + ".key", "expected a key name such as \"R\" or \"Space\"");
            event.key = engine::KeyCodeFromName(e["key"].get<std::string>());
            // None is the answer for a name that is not known, so it cannot be scripted as a key.
            if (event.key == engine::KeyCode::None)
                throw engine::DataFileException(source, where + ".key", "unknown key name");
            event.kind = type == "keyUp" ? Kind::KeyUp : Kind::KeyDown;
            // A "key" event is a tap: at frame 10 it files the press under 10 and the release
            // under 11. The pair adds one to the count.
            if (type == "key") {
                Event up = event;
                up.kind = Kind::KeyUp;
                script._frames[static_cast<int>(frame) + 1].push_back(up);
            }
        } else {
            throw engine::DataFileException(source, where + ".type",
                                            "unknown event type (press, move, release, key, keyDown, keyUp)");
        }
        // The script need not be sorted by frame. Events sharing a frame keep the order in which
        // they were filed.
        script._frames[static_cast<int>(frame)].push_back(event);
        ++script._count;
    }
    return script;
}

void InputScript::Apply(int frame, engine::InputState& input) const {
    // Each frame is looked up on its own, so the events of a frame number that is passed over are
    // not made up for later.
    auto it = _frames.find(frame);
    if (it == _frames.end()) return;
    for (const Event& e : it->second) {
        // The position comes first, so a press or release happens at its own place. For a move
        // this is the whole effect.
        if (e.hasPosition) input.SetPointerPosition(e.position);
        switch (e.kind) {
        case Kind::Press: input.PressPointer(e.button); break;
        case Kind::Release: input.ReleasePointer(e.button); break;
        case Kind::Move: break;
        case Kind::KeyDown: input.PressKey(e.key); break;
        case Kind::KeyUp: input.ReleaseKey(e.key); break;
        }
    }
}

// Gives -1 for an empty script. The release that a tap adds counts as well: a single "key" at
// frame 10 gives 11.
int InputScript::lastFrame() const noexcept { return _frames.empty() ? -1 : _frames.rbegin()->first; }

} // namespace app
