/*
 * Turns the command line into an Options value, or into an error text when an argument cannot be
 * used. The parser walks the arguments once from left to right, and an option that takes a value
 * also consumes the argument after it. The first bad argument ends the parse, so a caller gets
 * either a complete Options or nullopt. The help text is a fixed string separate from the parser,
 * so a new option has to be added to both.
 */
#include "App/Options.h"

#include <charconv>

namespace app {
namespace {
// Succeeds only when the whole text is a number that fits an int: from_chars takes a leading minus
// but no plus sign or leading space, and the end check rejects leftovers. For "12a" it returns
// false yet has already stored 12 in `out`, so callers must not use `out` after a failure.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::string HelpText() {
    return "Usage: vortane [options]\n"
           "\n"
           "  --headless              run without a window; nothing is drawn unless a screenshot is asked for\n"
           "  --frames N              stop after N frames (default: until the window is closed)\n"
           "  --input FILE            scripted pointer and key input by frame number (JSON)\n"
           "  --screenshot FILE       write the last frame to FILE as PNG\n"
           "  --screenshot-at N:FILE  write frame N (counted from 0) to FILE as PNG; may be repeated\n"
           "  --size WxH              window or offscreen size in pixels (default 540x960)\n"
           "  --show-fps              show the frame time (in the window title; a summary when headless)\n"
           "  --quiet                 log only warnings and errors\n"
           "  --data DIR              the user's data folder (preferences, progress)\n"
           "  --assets DIR            the assets folder (default: found beside the program)\n"
           "  --scene NAME            open the scene NAME instead of the game's start-up scene\n"
           "  --help                  print this list and exit\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            // Moving the loop's index here makes its own increment step past the value. The value
            // is taken as it stands, even when it looks like an option: `--scene --quiet` sets the
            // scene to "--quiet".
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--show-fps") {
            options.showFps = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad argument still fails the whole command
            // line.
            options.help = true;
        } else if (arg == "--scene") {
            auto v = value("--scene");
            if (!v) return std::nullopt;
            options.scene = *v;
        } else if (arg == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, options.frames)) {
                error = "--frames needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            if (options.frames < 0) {
                error = "--frames cannot be negative";
                return std::nullopt;
            }
        } else if (arg == "--data" || arg == "--assets" || arg == "--input" || arg == "--screenshot") {
            auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--data" ? options.dataPath : arg == "--assets" ? options.assetsPath
                              : arg == "--input"  ? options.inputPath : options.screenshot) = *v;
        } else if (arg == "--screenshot-at") {
            auto v = value("--screenshot-at");
            if (!v) return std::nullopt;
            // The first colon splits the value, so the file part may hold others: "12:C:/a.png"
            // gives frame 12 and file "C:/a.png". "12:" is refused because nothing follows the
            // colon.
            const auto colon = v->find(':');
            ScreenshotRequest request;
            if (colon == std::string::npos || colon + 1 >= v->size() || !ParseInt(v->substr(0, colon), request.frame) ||
                request.frame < 0) {
                error = "--screenshot-at needs FRAME:FILE with a frame number of 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            request.file = v->substr(colon + 1);
            options.screenshotsAt.push_back(request);
        } else if (arg == "--size") {
            auto v = value("--size");
            if (!v) return std::nullopt;
            const auto x = v->find('x');
            int w = 0, h = 0;
            // "540x960" splits at index 3 into 540 and 960. The npos test has to come first: npos
            // + 1 wraps to 0, so a plain "540" would otherwise pass as 540x540. In "540x" the
            // second part is empty, which ParseInt rejects.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, each 16 to 8192, not '" + *v + "'";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace app
