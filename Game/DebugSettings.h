#pragma once
#include "Engine/Core/Input.h"
#include "Game/AuthoredJson.h"

namespace Vortane {

/// Development aids.
class DebugSettings {
public:
    /// The key that reloads the current level.
    engine::KeyCode reloadKey() const noexcept { return _reloadKey; }

    /// The record authored in `fields`, code defaults for absent fields.
    static DebugSettings FromJson(const AuthoredJson& fields);

private:
    engine::KeyCode _reloadKey = engine::KeyCode::R;
};

} // namespace Vortane
