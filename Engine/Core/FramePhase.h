#pragma once

namespace engine {

/// The phases of one frame, in the order the frame loop runs them.
enum class FramePhase {
    Input,        ///< scripted or device input becomes this frame's state
    EarlyUpdate,  ///< Behaviour::EarlyUpdate (ground probes and the like)
    FixedUpdate,  ///< zero or more fixed steps of Time::fixedDeltaTime, each with its physics step
    Update,       ///< Behaviour::Update, then task continuations, then the game-thread queue
    Animation,    ///< animation and timeline evaluation
    LateUpdate,   ///< Behaviour::LateUpdate
    Render,       ///< visibility and drawing
    EndOfFrame,   ///< one-frame flags fall
    Destruction,  ///< objects whose destruction is due are freed
    SceneLoad,    ///< a pending scene load replaces the loaded scene
};

/// Number of frame phases.
inline constexpr int kFramePhaseCount = 10;

} // namespace engine
