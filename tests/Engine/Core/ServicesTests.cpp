/*
 * Covers the small services around the runtime: pointer and key input, preferences, JSON
 * resources, atomic file writes and cancellation. The first three run on the fixture's Runtime and
 * are mostly reached through static calls; the last two need no runtime. The file tests share one
 * pattern: put a bad or blocked file in place, call the service, then check the answer, the log
 * and what is left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/Resources.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

using CoreServices = testing_support::RuntimeTest;

TEST_F(CoreServices, PointerPressAndReleaseBetweenFramesShowInOrder) {
    auto& input = runtime->input();
    struct Seen {
        bool down, held, up;
    };
    std::vector<Seen> seen;
    // Samples the three button states once per frame, so seen[n] is what game code would observe
    // in frame n.
    runtime->AddPhaseHandler(FramePhase::Update, [&] {
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)});
    });
    input.PressPointer(0);
    // Both events arrive before the first frame. The release is held over to the next one: frame 0
    // sees down and held, frame 1 sees up. Otherwise a quick tap could pass without being held in
    // any frame.
    input.ReleasePointer(0); // a tap quicker than a frame
    Frame();
    Frame();
    Frame();
    input.PressPointer(0);
    Frame();
    Frame();
    input.ReleasePointer(0);
    Frame();
    ASSERT_EQ(seen.size(), 6u);
    auto eq = [](Seen s, bool d, bool h, bool u) { return s.down == d && s.held == h && s.up == u; };
    EXPECT_TRUE(eq(seen[0], true, true, false));
    EXPECT_TRUE(eq(seen[1], false, false, true));
    EXPECT_TRUE(eq(seen[2], false, false, false));
    // The slow press spans two frames: frame 3 has down and held, frame 4 only held, and frame 5
    // has up with held already false.
    EXPECT_TRUE(eq(seen[3], true, true, false));
    EXPECT_TRUE(eq(seen[4], false, true, false));
    EXPECT_TRUE(eq(seen[5], false, false, true));

    input.PressKey(KeyCodeFromName("R"));
    Frame();
    EXPECT_TRUE(runtime->input().GetKeyDown(KeyCode::R));
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(CoreServices, PreferencesPersistAndBadFilesAreSetAside) {
    PlayerPrefs::SetInt("GDPRConsentManager_PrivacyStatus", 1);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "runner");
    {
        // A second object over the same file finds the values with no save call in between, so the
        // setters have already written them.
        PlayerPrefs reopened(data.path() / "prefs.json");
        EXPECT_EQ(reopened.GetIntValue("GDPRConsentManager_PrivacyStatus"), 1);
        EXPECT_FLOAT_EQ(reopened.GetFloatValue("volume"), 0.5f);
        EXPECT_EQ(reopened.GetStringValue("name"), "runner");
        EXPECT_EQ(reopened.GetIntValue("name", 7), 7) << "a value of another type answers the default";
        EXPECT_FALSE(reopened.HasKeyValue("missing"));
    }
    {
        // The inner scope closes the stream, so the text is on disk before the next object reads
        // it.
        std::ofstream bad(data.path() / "prefs.json");
        bad << R"({"ok": {"int": 1}, "broken": {"int": "x"}})";
    }
    PlayerPrefs damaged(data.path() / "prefs.json");
    // One bad entry rejects the whole file: "ok" is valid by itself, yet it isn't kept.
    EXPECT_FALSE(damaged.HasKeyValue("ok"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.json.bad-1")) << "the bad file is kept aside";
}

TEST_F(CoreServices, ResourcesNameTheFileAndRefuseEscapes) {
    EXPECT_FALSE(Resources::LoadJson("DoesNotExist"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DoesNotExist.json"));
    EXPECT_FALSE(Resources::PathOf("../secrets"));
    EXPECT_FALSE(Resources::PathOf("/etc/passwd"));

    auto folder = data.path() / "assets" / "Resources";
    std::filesystem::create_directories(folder);
    AtomicFile::Write(folder / "Broken.json", "{ not json");
    RuntimeOptions options = testing_support::OptionsFor(data.path());
    // Resource names are looked up in the Resources folder below this path, so "Broken" stands for
    // assets/Resources/Broken.json.
    options.assetsPath = data.path() / "assets";
    Runtime local(options);
    // Drops the messages from the lookups above, so the match below belongs to this load.
    log.Clear();
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json"));
}

TEST(AtomicFileTest, AFailedWriteKeepsThePreviousFile) {
    testing_support::TempFolder folder;
    auto file = folder.path() / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "first"));
    LogCapture log;
    // The target is a folder, so the write can fail only at its last step, the rename. By then a
    // temporary file may exist, which is why leftovers are counted at the end.
    std::filesystem::create_directory(folder.path() / "blocked");
    EXPECT_FALSE(AtomicFile::Write(folder.path() / "blocked", "x")) << "cannot rename over a folder";
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "first");
    ASSERT_TRUE(AtomicFile::Write(file, "second"));
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "second");
    int leftovers = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.path()))
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(leftovers, 0);
}

TEST(CancellationTest, CallbacksRunNewestFirstAndOnlyOnce) {
    CancellationTokenSource source;
    std::vector<int> order;
    auto r1 = source.Token().Register([&] { order.push_back(1); });
    auto r2 = source.Token().Register([&] { order.push_back(2); });
    auto r3 = source.Token().Register([&] { order.push_back(3); });
    r2.Dispose();
    source.Cancel();
    source.Cancel();
    // Callback 2 was disposed before the cancel, and the second Cancel adds nothing, which leaves
    // 3 and then 1.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    auto late = source.Token().Register([&] { order.push_back(4); });
    EXPECT_EQ(order.back(), 4) << "registering on a cancelled token runs at once";
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
    EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}

TEST(CancellationTest, ACallbackMayDisposeOneThatHasNotRunAndLinkedSourcesFollow) {
    CancellationTokenSource source;
    std::vector<int> order;
    // Declared first because the second callback captures it by reference. Newest first means the
    // second runs before it and disposes it while the cancel is still under way, so 1 is not
    // noted.
    CancellationRegistration first = source.Token().Register([&] { order.push_back(1); });
    auto second = source.Token().Register([&] {
        order.push_back(2);
        first.Dispose();
    });
    CancellationTokenSource other;
    // Either source is enough to cancel the linked one, but a cancel doesn't travel on to the
    // other parent.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({source.Token(), other.Token()});
    source.Cancel();
    EXPECT_EQ(order, (std::vector<int>{2}));
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(other.IsCancellationRequested());
}
