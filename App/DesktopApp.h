#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asks of the program.
struct Options {
    bool headless = false;  ///< run the loop without a window
    int frames = -1;        ///< stop after this many frames (-1: until the window closes)
    std::string dataPath;   ///< overrides the user's data folder
    std::string assetsPath; ///< overrides the assets folder
};

/// Parses `args` (without the program name); nullopt with `error` set for a bad command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// Runs the game: registers its scenes and start-up hooks, loads the start-up scene and drives the
/// frame loop at the target frame rate, in a window or headless. Returns the process exit code.
int Run(const Options& options);

} // namespace app
