#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Input.h"
#include "Engine/Math/Vector3.h"

namespace app {

/// Scripted input for the desktop program (--input FILE): pointer presses, moves and releases
/// and key presses, each at a frame number, fed to the engine's input before that frame runs.
///
/// The file is JSON: {"events": [{"frame": 10, "type": "press", "x": 270, "y": 300}, ...]} with
/// frames counted from 0 and these types: "press" (pointer button down at x, y), "move" (pointer
/// to x, y), "release" (button up, at x, y when given), "key" (the key "key" pressed in that frame
/// and released in the next), "keyDown" and "keyUp". Positions are in screen units from the
/// bottom-left corner, as the engine's input reports them: the screen is 1920 units high and as
/// wide as the window's aspect makes it (1080 for the default 540x960), whatever --size says
/// (ScreenScaling). "button" is 0 (primary, the default), 1 or 2. Events of one frame apply in
/// file order.
class InputScript {
public:
    /// Reads `path`; throws engine::DataFileException naming the file (and the field, such as
    /// "events[2].type") when it is missing, is not JSON or holds a bad event.
    static InputScript Load(const std::filesystem::path& path);
    /// Parses the JSON text `json`; `source` names it in errors.
    static InputScript Parse(const std::string& json, const std::string& source);

    /// Feeds the events of `frame` (and the releases of keys pressed the frame before) to `input`.
    void Apply(int frame, engine::InputState& input) const;
    /// The last frame with an event, or -1 for an empty script.
    int lastFrame() const noexcept;
    /// Number of events.
    std::size_t size() const noexcept { return _count; }

private:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        engine::Vector3 position;
        bool hasPosition = false;
        int button = 0;
        engine::KeyCode key = engine::KeyCode::None;
    };
    std::map<int, std::vector<Event>> _frames;
    std::size_t _count = 0;
};

} // namespace app
