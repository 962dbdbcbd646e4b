#pragma once
#include <filesystem>

#include "App/Options.h"

namespace app {

/// The assets folder when no option or VORTANE_ASSETS names one: the first of assets/ beside the
/// program, two folders up (the build tree: build/App/vortane), share/vortane/assets of an
/// installed tree, then ./assets, that holds Resources/; empty when none does.
std::filesystem::path FindAssets(const std::filesystem::path& programFolder);

/// Runs the game: registers its scenes and start-up hooks, loads the start-up scene and drives the
/// frame loop at the target frame rate, in a window or headless, with scripted input and
/// screenshots as asked. Returns the process exit code: 0 after a normal end, 1 when the window,
/// the GL context, the input script or the start-up scene fails (with the error on stderr).
int Run(const Options& options);

} // namespace app
