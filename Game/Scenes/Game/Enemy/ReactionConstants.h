#pragma once

namespace Vortane::Scenes::Game::ReactionConstants {

/// Scale of the drawn spins (rad/s per unit drawn).
inline constexpr float kSpinScale = 3.1415927f;
/// Spin draws of a knocked-away body.
inline constexpr float kBlowSpinMin = -10.0f, kBlowSpinMax = 10.0f;
/// Spin draws of a cut piece.
inline constexpr float kPieceSpinMin = -20.0f, kPieceSpinMax = 20.0f;
/// Push away from the player (m/s).
inline constexpr float kPushSpeed = 10.0f;
/// Upward push draws (m/s).
inline constexpr float kUpMin = 10.0f, kUpMax = 15.0f;

} // namespace Vortane::Scenes::Game::ReactionConstants
