#pragma once
#include <algorithm>
#include <random>

#include "Engine/Core/InputState.h"
#include "Engine/Core/Application.h"
#include "Engine/Math/Vector3.h"

namespace testing_support {

/// Random play for long runs: each frame's Step goes down somewhere, drags about (mostly up the
/// screen, where the player runs) or lifts the finger, drawn from the caller's seeded generator.
class RandomFinger {
public:
    /// One frame's worth of the finger on `input`.
    void Step(engine::InputState& input, std::mt19937& random) {
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        if (!_pressed && unit(random) < 0.08f) {
            _at = {width * unit(random), height * (0.2f + 0.6f * unit(random)), 0.0f};
            input.SetPointerPosition(_at);
            input.PressPointer();
            _pressed = true;
        } else if (_pressed && unit(random) < 0.04f) {
            input.ReleasePointer();
            _pressed = false;
        } else if (_pressed) {
            _at.x = std::clamp(_at.x + width * (unit(random) - 0.5f) * 0.08f, 0.0f, width);
            _at.y = std::clamp(_at.y + height * (unit(random) - 0.2f) * 0.03f, 0.0f, height);
            input.SetPointerPosition(_at);
        }
    }
    /// Lifts the finger if it is down; whether it was.
    bool Lift(engine::InputState& input) {
        if (!_pressed) return false;
        input.ReleasePointer();
        _pressed = false;
        return true;
    }

private:
    bool _pressed = false;
    engine::Vector3 _at;
};

} // namespace testing_support
