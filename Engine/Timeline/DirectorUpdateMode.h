#pragma once

namespace engine {

/// The clock a director advances by.
enum class DirectorUpdateMode {
    GameTime,         ///< scaled game time (Time::deltaTime)
    UnscaledGameTime, ///< real time (Time::unscaledDeltaTime): a slowed game does not slow it
};

} // namespace engine
