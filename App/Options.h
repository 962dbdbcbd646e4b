#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

/// One screenshot asked for on the command line: after frame `frame` (counted from 0) is drawn,
/// it is written to `file` as PNG.
struct ScreenshotRequest {
    int frame = 0;
    std::string file;
};

/// What the command line asks of the program.
struct Options {
    bool headless = false;  ///< run the loop without a window (draws only for screenshots)
    int frames = -1;        ///< stop after this many frames (-1: until the window closes)
    std::string dataPath;   ///< overrides the user's data folder
    std::string assetsPath; ///< overrides the assets folder
    std::string inputPath;  ///< scripted input (JSON), empty for none
    std::string screenshot; ///< the last frame as PNG, empty for none
    std::vector<ScreenshotRequest> screenshotsAt; ///< frames to save on the way
    int width = 540;        ///< window or offscreen size in pixels (portrait by default)
    int height = 960;
    bool showFps = false;   ///< show the frame time (window title; a summary line when headless)
    bool quiet = false;     ///< only warnings and errors in the log
    bool help = false;      ///< print the options and stop
    std::string scene;      ///< the scene to open instead of the start-up scene, empty for the game
};

/// Parses `args` (without the program name); nullopt with `error` set for a bad command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The option list --help prints.
std::string HelpText();

} // namespace app
