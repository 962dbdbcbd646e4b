/*
 * Tests the desktop program's command line, its input scripts, whole headless runs and the search
 * for the assets folder. The option and script tests feed small inputs to the parsers and check
 * both the accepted values and the wording or field of each refusal. One script is also played
 * into a live runtime, so that press, move, release and key events are checked as the input
 * reports them frame by frame. The run tests build an Options value in code, pass it to app::Run,
 * and judge the outcome by its exit code and the files left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "App/DesktopApp.h"
#include "App/InputScript.h"
#include "App/Options.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Texture.h"
#include "Support/RuntimeFixture.h"

using namespace app;

namespace {

// Copies the error text out on success as well as on failure, so a caller that passes errorOut
// finds its old content replaced either way. A refused command line comes back as an empty
// optional.
std::optional<Options> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto options = ParseOptions(args, error);
    if (errorOut) *errorOut = error;
    return options;
}

TEST(DesktopOptions, TheCommandLineReadsEveryOption) {
    auto options = Parse({"--headless", "--frames", "600", "--input", "level.json", "--screenshot", "last.png",
                          "--screenshot-at", "10:a.png", "--screenshot-at", "20:b/c.png", "--size", "360x640",
                          "--show-fps", "--quiet", "--data", "d", "--assets", "a"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->inputPath, "level.json");
    EXPECT_EQ(options->screenshot, "last.png");
    ASSERT_EQ(options->screenshotsAt.size(), 2u);
    // The repeated option adds to a list in command-line order, so index 1 is the second one
    // given: "20:b/c.png" splits into frame 20 and file "b/c.png".
    EXPECT_EQ(options->screenshotsAt[1].frame, 20);
    EXPECT_EQ(options->screenshotsAt[1].file, "b/c.png");
    EXPECT_EQ(options->width, 360);
    EXPECT_EQ(options->height, 640);
    EXPECT_TRUE(options->showFps && options->quiet);
    EXPECT_EQ(options->dataPath, "d");
    EXPECT_EQ(options->assetsPath, "a");

    auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 540) << "portrait by default";
    EXPECT_EQ(defaults->height, 960);
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_NE(HelpText().find("--screenshot-at"), std::string::npos);
}

TEST(DesktopOptions, ABadCommandLineSaysWhatIsWrong) {
    // Each pair holds the arguments and a piece of text the error must contain, not the full
    // message. "0x960" has the right shape but a width of 0, and is refused with the same hint as
    // "540", which has no height.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-1"}, "negative"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "WIDTHxHEIGHT"},
        {{"--screenshot-at", "a.png"}, "FRAME:FILE"},
        {{"--screenshot-at", "-3:a.png"}, "FRAME:FILE"},
        {{"--screenshot-at", "3:"}, "FRAME:FILE"},
        {{"--input", ""}, "non-empty"},
        {{"--fly"}, "unknown option '--fly'"},
    };
    for (const auto& [args, expected] : cases) {
        std::string error;
        // args[0] labels a failure, so every case in the table needs at least one argument.
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST(InputScripts, EventsReachTheInputAtTheirFrames) {
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 1, "type": "press", "x": 100, "y": 200},
        {"frame": 2, "type": "move", "x": 100, "y": 300},
        {"frame": 3, "type": "release"},
        {"frame": 3, "type": "key", "key": "R"}
    ]})", "test.json");
    // Four events are counted although the key event acts on two frames: pressed at 3 and let go
    // at 4.
    EXPECT_EQ(script.size(), 4u);
    EXPECT_EQ(script.lastFrame(), 4) << "the key's release comes a frame later";

    testing_support::TempFolder data;
    engine::Runtime runtime(testing_support::OptionsFor(data.path()));
    runtime.RegisterScene("Empty", [](engine::Scene&) {});
    runtime.LoadSceneNow("Empty");
    auto& input = runtime.input();
    // The down and up flags hold for a single frame, so the state is copied after every step and
    // compared once the loop is over.
    struct Seen {
        bool down, held, up, key, keyDown;
        float y;
    };
    std::vector<Seen> seen;
    // Frames 0 to 4 cover one frame before the first event and run through lastFrame(), where the
    // key is let go.
    for (int frame = 0; frame < 5; ++frame) {
        // Events go in before the step, so the values read after it belong to the same frame
        // number as the script's.
        script.Apply(frame, input);
        runtime.Step(1.0f / 60.0f);
        seen.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0),
                        input.GetKey(engine::KeyCode::R), input.GetKeyDown(engine::KeyCode::R), input.mousePosition().y});
    }
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].down && seen[1].held);
    EXPECT_FLOAT_EQ(seen[1].y, 200);
    // The move at frame 2 changes the position while the button stays held, without counting as a
    // second press.
    EXPECT_TRUE(seen[2].held && !seen[2].down);
    EXPECT_FLOAT_EQ(seen[2].y, 300);
    EXPECT_TRUE(seen[3].up && !seen[3].held);
    EXPECT_TRUE(seen[3].keyDown && seen[3].key);
    EXPECT_FALSE(seen[4].key) << "released the next frame";
}

TEST(InputScripts, ABadScriptIsRefusedNamingTheFileAndTheField) {
    // Each pair is a script and the exact field its error must name; an empty field means that the
    // text as a whole failed to parse. The last two rows differ in this way: 1e300 fits a double
    // but not a float, so x is named, while -1e3030 is beyond even a double and names no field.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", ""},
        {R"({"moves": []})", "events"},
        {R"({"events": [{"type": "press", "x": 1, "y": 2}]})", "events[0].frame"},
        {R"({"events": [{"frame": 1.5, "type": "move", "x": 1, "y": 2}]})", "events[0].frame"},
        {R"({"events": [{"frame": 1, "type": "jump"}]})", "events[0].type"},
        {R"({"events": [{"frame": 1, "type": "move", "x": 1}]})", "events[0].y"},
        {R"({"events": [{"frame": 0, "type": "key", "key": "R"}, {"frame": 1, "type": "key", "key": "Hyper"}]})", "events[1].key"},
        {R"({"events": [{"frame": 1, "type": "press", "x": 1, "y": 2, "button": 7}]})", "events[0].button"},
        {R"({"events": [{"frame": 1, "type": "move", "x": 1e300, "y": 2}]})", "events[0].x"},
        {R"({"events": [{"frame": 1, "type": "move", "x": 1, "y": -1e3030}]})", ""},
    };
    for (const auto& [json, field] : cases) {
        try {
            InputScript::Parse(json, "level01.json");
            // Reached only when the script was accepted. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted: " << json;
        } catch (const engine::DataFileException& e) {
            EXPECT_EQ(e.File(), "level01.json");
            EXPECT_EQ(e.Field(), field) << json;
        }
    }
    testing_support::TempFolder folder;
    EXPECT_THROW(InputScript::Load(folder.path() / "missing.json"), engine::DataFileException);
}

// The script's errors name the file and the field but never quote its text, which the parser's
// own messages do.
TEST(InputScripts, ARefusalQuotesNoTextOfTheFile) {
    // The first text is cut off inside the string, so the JSON parser itself stops there; the
    // other two are valid JSON with an unknown key name and an unknown event type.
    for (const std::string json : {R"({"events": [{"frame": 1, "type": "key", "key": "hunter2)",
                                   R"({"events": [{"frame": 1, "type": "key", "key": "hunter2"}]})",
                                   R"({"events": [{"frame": 1, "type": "hunter2"}]})"}) {
        try {
            InputScript::Parse(json, "level01.json");
            ADD_FAILURE() << "accepted: " << json;
        } catch (const engine::DataFileException& e) {
            EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
        }
    }
}

/// The desktop program run headless, as `make play ARGS=...` and `make screenshots` run it.
class DesktopRun : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so no test sees another's saved data or pictures.
    // Runs within one test share both folders.
    testing_support::TempFolder data;
    testing_support::TempFolder out;
    Options Headless(int frames) {
        Options options;
        options.headless = true;
        options.frames = frames;
        options.quiet = true;
        options.dataPath = data.path().string();
        options.assetsPath = testing_support::AssetsPath().string();
        options.width = 90;
        options.height = 160;
        return options;
    }
};

TEST_F(DesktopRun, AHeadlessRunWritesTheScreenshotsAskedFor) {
    Options options = Headless(5);
    options.screenshot = (out.path() / "last.png").string();
    // The "shots" folder does not exist yet, so the run has to create it before it can write the
    // picture.
    options.screenshotsAt = {{1, (out.path() / "shots" / "one.png").string()}};
    EXPECT_EQ(app::Run(options), 0);
    auto last = engine::Texture::LoadFromFile(out.path() / "last.png");
    EXPECT_EQ(last->width(), 90);
    EXPECT_EQ(last->height(), 160);
    EXPECT_TRUE(std::filesystem::exists(out.path() / "shots" / "one.png"));
}

TEST_F(DesktopRun, AStartThatCannotStartEndsWithAnErrorCode) {
    Options nowhere = Headless(3);
    nowhere.assetsPath = (out.path() / "nowhere").string();
    EXPECT_EQ(app::Run(nowhere), 1);

    // An assets folder whose settings file is broken: the start-up scene cannot start.
    std::filesystem::copy(testing_support::AssetsPath(), out.path() / "assets", std::filesystem::copy_options::recursive);
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the run reads it. Only the copy is overwritten, never the shared assets.
    std::ofstream(out.path() / "assets" / "Settings" / "ApplicationSettings.json") << "{broken";
    Options broken = Headless(3);
    broken.assetsPath = (out.path() / "assets").string();
    EXPECT_EQ(app::Run(broken), 1);

    // The tests run with SDL's dummy video driver, which shows no window.
    Options windowed = Headless(3);
    windowed.headless = false;
    EXPECT_EQ(app::Run(windowed), 1);

    Options badScript = Headless(3);
    badScript.inputPath = (out.path() / "no-script.json").string();
    EXPECT_EQ(app::Run(badScript), 1);
}

TEST(DesktopAssets, TheAssetsAreFoundBesideTheProgramOrTwoFoldersUp) {
    testing_support::TempFolder tree;
    std::filesystem::create_directories(tree.path() / "assets" / "Resources");
    std::filesystem::create_directories(tree.path() / "build" / "App");
    // Two folders up from build/App is the tree's root, which holds assets. The expected path is
    // made canonical so that a symbolic link in the temporary folder's path does not make equal
    // places compare as different.
    EXPECT_EQ(FindAssets(tree.path() / "build" / "App"), std::filesystem::weakly_canonical(tree.path() / "assets"));
    EXPECT_EQ(FindAssets(tree.path()), std::filesystem::weakly_canonical(tree.path() / "assets"));
}

} // namespace
