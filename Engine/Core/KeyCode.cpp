/*
 * Looks a key up by its exact name in a table that is built on the first call and kept for later
 * ones.
 */
#include "Engine/Core/KeyCode.h"

#include <map>

namespace engine {

KeyCode KeyCodeFromName(const std::string& name) {
    static const std::map<std::string, KeyCode> names = [] {
        std::map<std::string, KeyCode> m;
        // The three loops count up from the first enumerator of a run, so letters, digits and
        // function keys need consecutive values in KeyCode: i = 25 gives "Z" the value A + 25.
        for (int i = 0; i < 26; ++i)
            m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i)
            m["Alpha" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
        // Names start at 1 but offsets at 0: i = 11 maps "F12" to F1 + 11.
        for (int i = 0; i < 12; ++i)
            m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
        m["Space"] = KeyCode::Space;
        m["Return"] = KeyCode::Return;
        m["Escape"] = KeyCode::Escape;
        m["Backspace"] = KeyCode::Backspace;
        m["Tab"] = KeyCode::Tab;
        m["LeftShift"] = KeyCode::LeftShift;
        m["RightShift"] = KeyCode::RightShift;
        m["LeftControl"] = KeyCode::LeftControl;
        m["RightControl"] = KeyCode::RightControl;
        m["UpArrow"] = KeyCode::UpArrow;
        m["DownArrow"] = KeyCode::DownArrow;
        m["LeftArrow"] = KeyCode::LeftArrow;
        m["RightArrow"] = KeyCode::RightArrow;
        return m;
    }();
    auto it = names.find(name);
    // Case matters: "space" is not in the table and gives None.
    return it == names.end() ? KeyCode::None : it->second;
}

} // namespace engine
