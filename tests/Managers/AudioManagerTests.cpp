/*
 * Runs the audio manager on a silent back end and checks music, fades, effects, volume and mute by
 * stepping frames by hand. The fixture puts a configuration with known clips in place, and a test
 * then starts the manager and reads the outcome from the manager, its music source or the back
 * end's live voices. Fades move with the frames a test runs, so a volume can be worked out from
 * the number of frames since the fade began. The configuration has to be set before the manager
 * starts, because the start decides whether a listener is added. Tests that start the manager more
 * than once destroy its scene object and run a frame in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Audio/TestWav.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Managers/Config/AudioConfig.h"
#include "Managers/Audio/AudioManager.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "ServiceKitTest.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::Audio;
using Torvask::AudioConfig;
using Torvask::AudioManager;

namespace {

// Casts the index without a range check, so tests can also ask for entries outside the list, such
// as 4 or -1.
Audio::BGM Track(int index) { return static_cast<Audio::BGM>(index); }
Audio::SE Effect(int index) { return static_cast<Audio::SE>(index); }

// An audio manager over four music tracks and two effects, on the silent back end. Frames are
// 1/16 s (exact in binary) unless a test says otherwise, so each frame is one fade step.
class AudioManagerTest : public kit_testing::ServiceKitTest {
protected:
    // Sixteen of these add up to exactly 1.0f, so a one-second fade ends on frame 16 and rounding
    // cannot push it to frame 17.
    static constexpr float kFrame = 1.0f / 16.0f;

    AudioManagerTest() {
        engine::AudioSystem::OpenSilent();
        // The manager is reached through a static Instance(), so it is reset here and again in the
        // destructor to keep one test's manager out of the next.
        Torvask::ManagerBaseTesting::Reset<AudioManager>();
        for (int i = 0; i < 4; ++i) tracks.push_back(test_wav::Clip(5.0f, "track" + std::to_string(i)));
        for (int i = 0; i < 2; ++i) effects.push_back(test_wav::Clip(0.5f, "effect" + std::to_string(i)));
        UseConfig(true);
    }
    ~AudioManagerTest() override { Torvask::ManagerBaseTesting::Reset<AudioManager>(); }

    // The configuration shares the fixture's own clip objects, which lets tests compare the
    // manager's current clip with tracks[i] by pointer.
    void UseConfig(bool createListener) {
        auto config = std::make_shared<AudioConfig>();
        config->CreateAudioListener = createListener;
        config->BGM.AudioList = tracks;
        config->SE.AudioList = effects;
        Torvask::ConfigAssetTesting::Reset<AudioConfig>(config);
    }
    AudioManager& Start() { return *AudioManager::Initialize(); }
    // Looks the object up by name on each call, so it finds the current host after a test has
    // destroyed one and started again.
    engine::SceneObject* Host() { return runtime->persistentScene().FindRoot("~AudioManager"); }
    // Source 0 is the looping music source and source 1 plays the effects; the first test pins
    // that order.
    engine::AudioSource& Music() { return *Host()->GetComponents<engine::AudioSource>()[0]; }
    // The cast is to a reference, so it throws std::bad_cast if another back end is open.
    engine::SilentAudioBackend& Backend() { return dynamic_cast<engine::SilentAudioBackend&>(engine::AudioSystem::backend()); }
    void Step(int frames = 1) { Frames(frames, kFrame); }

    std::vector<std::shared_ptr<engine::AudioClip>> tracks;
    std::vector<std::shared_ptr<engine::AudioClip>> effects;
};

} // namespace

TEST_F(AudioManagerTest, StartBuildsAPersistentObjectWithTwoQuietSources) {
    for (bool createListener : {true, false}) {
        UseConfig(createListener);
        Start();
        auto* host = Host();
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->GetComponent<AudioManager::AudioBehaviour>());
        auto sources = host->GetComponents<engine::AudioSource>();
        ASSERT_EQ(sources.size(), 2u);
        EXPECT_TRUE(sources[0]->loop());
        EXPECT_FALSE(sources[1]->loop());
        EXPECT_FALSE(sources[0]->playOnAwake());
        EXPECT_FALSE(sources[1]->playOnAwake());
        EXPECT_EQ(host->GetComponent<engine::AudioListener>() != nullptr, createListener);
        EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects().back(), AudioManager::Instance());
        // Removing the host and running a frame lets the next pass build a new manager with the
        // other listener setting.
        engine::Object::Destroy(host);
        Frame();
    }
}

TEST_F(AudioManagerTest, TheCurrentTrackKeepsPlayingChangeRestartsIt) {
    auto& audio = Start();
    audio.PlayBGM(Track(2));
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[2]);
    // The list of live voices tells a track that plays on from one that restarts: an equal list
    // means it was left alone, while one voice that differs from this one means a new start.
    const auto voice = Backend().aliveVoices();
    ASSERT_EQ(voice.size(), 1u);
    audio.PlayBGM(Track(2));
    EXPECT_EQ(Backend().aliveVoices(), voice);
    audio.ChangeBGM(Track(2));
    ASSERT_EQ(Backend().aliveVoices().size(), 1u);
    EXPECT_NE(Backend().aliveVoices(), voice);

    audio.StopBGM();
    EXPECT_EQ(audio.GetPlayingBGMClip(), nullptr);
    EXPECT_TRUE(Backend().aliveVoices().empty());
    audio.PlayBGM(Track(2)); // no track is current after a stop
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, PauseAndResumeHoldTheMusic) {
    auto& audio = Start();
    audio.PlayBGM(Track(0));
    audio.PauseBGM();
    EXPECT_FALSE(Music().isPlaying());
    audio.ResumeBGM();
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, FadeInRampsWithGameTimeInStepsOfAThirtiethOfASecond) {
    auto& audio = Start();
    int completed = 0;
    audio.PlayBGMWithFade(Track(1), 1.0f, [&] { ++completed; });
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[1]);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.0f); // the first step runs at once
    // Frames of 1/60 s: a step every second frame.
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.0f);
    Frame(1.0f / 60.0f);
    EXPECT_NEAR(audio.GetVolume(), 2.0f / 60.0f, 1e-5);
    // This makes 58 frames since the call, an even number, so a step has just run and the volume
    // stands at 58/60.
    Frames(56, 1.0f / 60.0f);
    EXPECT_NEAR(audio.GetVolume(), 58.0f / 60.0f, 1e-4);
    EXPECT_EQ(completed, 0);
    // Sixty frames make up the full second, but 1/60 is not exact in binary. The two extra frames
    // leave room for one more step should the sum fall just short.
    Frames(4, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
    EXPECT_EQ(completed, 1);
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(AudioManagerTest, FadesLastOneSecondByDefault) {
    auto& audio = Start();
    audio.PlayBGMWithFade(Track(1));
    Step(15);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 15.0f / 16.0f);
    Step(1);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);

    audio.ChangeBGMWithFade(Track(2)); // one second out, then one second in
    Step(15);
    // The old track stays current through the fade-out; frame 16 ends it and starts the new track
    // within the same frame.
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[1]);
    EXPECT_TRUE(Music().isPlaying());
    Step(1);
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[2]);
    Step(16);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);

    audio.StopBGMWithFade();
    Step(15);
    EXPECT_TRUE(Music().isPlaying());
    Step(1);
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioManagerTest, FadesMeasureGameTimeSoTheTimeScaleStretchesAndHoldsThem) {
    auto& audio = Start();
    int completed = 0;
    engine::Time::SetTimeScale(0.5f);
    audio.PlayBGMWithFade(Track(1), 1.0f, [&] { ++completed; });
    // At half scale a frame adds 1/32 s of game time, slightly less than a 1/30 s step, so the
    // volume moves on every second frame. Sixteen frames still add up to 0.5 s.
    Step(16); // one real second is half a second of game time
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.5f);
    engine::Time::SetTimeScale(0.0f);
    // With a scale of zero no game time passes, so the fade neither moves nor ends. The 8 frames
    // after the scale returns to 1 supply the missing half second.
    Step(100);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.5f);
    EXPECT_EQ(completed, 0);
    engine::Time::SetTimeScale(1.0f);
    Step(8);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(AudioManagerTest, FadeOutStepsDownFromTheVolumeThenStopsKeepingTheClip) {
    auto& audio = Start();
    audio.PlayBGM(Track(3));
    audio.SetVolume(0.8f);
    int completed = 0;
    audio.StopBGMWithFade(2.0f, [&] { ++completed; });
    // The fade scales the starting volume by the time left: after 1 s of 2 s it is 0.8 * (1 - 1/2)
    // = 0.4, and after 31 frames it is 0.8 / 32 = 0.025.
    Step(16);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.4f);
    Step(15);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.8f * (1.0f - 31.0f / 32.0f));
    EXPECT_TRUE(Music().isPlaying());
    Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Music().isPlaying());
    // A faded stop leaves the clip on the source, unlike StopBGM(), after which this getter
    // returns null.
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[3]);
    // The final frame stops the music without writing a volume of zero, so 0.025 from frame 31
    // remains.
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.8f * (1.0f - 31.0f / 32.0f)); // the last stepped volume
    audio.PlayBGM(Track(3)); // the fade-out left no current track
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, AFadeOfNoTimeCompletesInsideTheCall) {
    for (float fadeTime : {0.0f, -1.0f}) {
        auto& audio = Start();
        int completed = 0;
        // No frame runs between this call and the checks, so the volume and the completion must
        // both be set before it returns. A negative time is treated like zero.
        audio.PlayBGMWithFade(Track(0), fadeTime, [&] { ++completed; });
        EXPECT_EQ(completed, 1);
        EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
        audio.StopBGMWithFade(fadeTime, [&] { ++completed; });
        EXPECT_EQ(completed, 2);
        EXPECT_FALSE(Music().isPlaying());
        engine::Object::Destroy(Host());
        Frame();
    }
}

TEST_F(AudioManagerTest, MusicOperationsStopARunningFadeWithoutItsCompletion) {
    using Op = void (*)(AudioManager&);
    // Op(...) turns each captureless lambda into the same function pointer type, which the braced
    // list needs. PlayBGM gets a different track because repeating the current one would leave it
    // playing, while ChangeBGM restarts even the current one.
    for (Op op : {Op([](AudioManager& a) { a.PauseBGM(); }), Op([](AudioManager& a) { a.ResumeBGM(); }),
                  Op([](AudioManager& a) { a.StopBGM(); }), Op([](AudioManager& a) { a.PlayBGM(Track(2)); }),
                  Op([](AudioManager& a) { a.ChangeBGM(Track(0)); }), Op([](AudioManager& a) { a.StopBGMWithFade(0.0f); })}) {
        auto& audio = Start();
        int completed = 0;
        audio.PlayBGMWithFade(Track(0), 1.0f, [&] { ++completed; });
        Step(4);
        op(audio);
        // Four frames of a one-second fade give 0.25. None of these operations resets the volume,
        // so a track started by PlayBGM or ChangeBGM here goes on at 0.25.
        const float held = audio.GetVolume();
        EXPECT_FLOAT_EQ(held, 0.25f);
        // Twice the length of the whole fade, so a fade that was still running would have moved
        // the volume and completed by now.
        Step(32);
        EXPECT_EQ(completed, 0);
        EXPECT_FLOAT_EQ(audio.GetVolume(), held);
        engine::Object::Destroy(Host());
        Frame();
    }
}

TEST_F(AudioManagerTest, VolumeMuteAndEffectsLeaveAFadeRunning) {
    auto& audio = Start();
    int completed = 0;
    audio.PlayBGMWithFade(Track(0), 1.0f, [&] { ++completed; });
    audio.SetMute(true);
    audio.PlaySE(Effect(1));
    // Aimed at the effects source, so the music volume stays under the control of the fade.
    audio.SetVolume(0.5f, AudioManager::Type::SE);
    Step(16);
    EXPECT_EQ(completed, 1);
}

TEST_F(AudioManagerTest, ChangeWithFadeFadesOutThenInThenCompletes) {
    auto& audio = Start();
    audio.PlayBGM(Track(1));
    int completed = 0;
    audio.ChangeBGMWithFade(Track(3), 2.0f, [&] { ++completed; });
    // The given time applies to each half, so the change takes 4 s or 64 frames in all. One second
    // in, the old track is at 1 - 1/2 = 0.5.
    Step(16);
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[1]);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.5f);
    Step(16); // 2 s: out, and track 3 starts from silence
    EXPECT_EQ(audio.GetPlayingBGMClip(), tracks[3]);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.0f);
    EXPECT_TRUE(Music().isPlaying());
    Step(16);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.5f);
    // The completion belongs to the end of the fade-in; the switch of tracks halfway does not
    // raise it.
    EXPECT_EQ(completed, 0);
    Step(16);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(AudioManagerTest, EffectsOverlapAndStopTogether) {
    auto& audio = Start();
    audio.PlayBGM(Track(0));
    audio.PlaySE(Effect(0));
    audio.PlaySE(Effect(0));
    audio.PlaySE(Effect(1));
    // One voice for the music and one per PlaySE call: repeating effect 0 adds a voice instead of
    // replacing the first.
    EXPECT_EQ(Backend().aliveVoices().size(), 4u);
    audio.StopSE();
    EXPECT_EQ(Backend().aliveVoices().size(), 1u); // the music plays on
}

TEST_F(AudioManagerTest, VolumeAndMuteAddressTheSourceOfTheirType) {
    auto& audio = Start();
    audio.SetVolume(0.3f);
    audio.SetVolume(0.7f, AudioManager::Type::SE);
    EXPECT_FLOAT_EQ(audio.GetVolume(AudioManager::Type::BGM), 0.3f);
    EXPECT_FLOAT_EQ(audio.GetVolume(AudioManager::Type::SE), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetVolume(static_cast<AudioManager::Type>(7)), 0.3f); // any other value: the music
    audio.SetMute(true, AudioManager::Type::SE);
    EXPECT_TRUE(audio.IsMute(AudioManager::Type::SE));
    EXPECT_FALSE(audio.IsMute(AudioManager::Type::BGM));
    audio.SetMute(true);
    EXPECT_TRUE(audio.IsMute(AudioManager::Type::BGM));
    // Without a type SetMute reaches both sources: the effects were muted by their own call above
    // and are unmuted here.
    audio.SetMute(false);
    EXPECT_FALSE(audio.IsMute(AudioManager::Type::SE));
}

TEST_F(AudioManagerTest, AnIndexOutsideItsListIsAnErrorAfterTheFadeStopped) {
    auto& audio = Start();
    int completed = 0;
    audio.PlayBGMWithFade(Track(0), 1.0f, [&] { ++completed; });
    // Requires the error to name the offending parameter. An exception of another type is not
    // caught here and fails the test through the framework.
    auto expectOutOfRange = [](auto call, const char* parameter) {
        try {
            call();
            ADD_FAILURE() << "no error for " << parameter;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), parameter);
        }
    };
    // The list holds indices 0 to 3, so 4 is the first one past its end.
    expectOutOfRange([&] { audio.PlayBGM(Track(4)); }, "bgm");
    // The fade needed 16 frames. Twenty pass without its completion, so the failing PlayBGM had
    // already stopped it before it threw.
    Step(20);
    EXPECT_EQ(completed, 0);
    expectOutOfRange([&] { audio.PlayBGMWithFade(Track(-1)); }, "bgm");
    expectOutOfRange([&] { audio.PlaySE(Effect(2)); }, "se");
}

TEST_F(AudioManagerTest, WithoutTheConfigurationTheListenerIsAddedAndEveryClipIsMissing) {
    // Drops the configuration set by the fixture. The new runtime below then looks for assets in a
    // folder that this test never creates, so the defaults apply: a listener, and empty clip lists
    // in which even index 0 is out of range.
    Torvask::ConfigAssetTesting::Reset<AudioConfig>();
    auto options = testing_support::OptionsFor(data.path());
    options.assetsPath = data.path() / "no-assets";
    // Ends the old runtime first; assigning the new one directly would construct it while the old
    // one still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(options);
    auto& audio = Start();
    EXPECT_TRUE(Host()->GetComponent<engine::AudioListener>());
    EXPECT_THROW(audio.PlayBGM(Track(0)), engine::ArgumentOutOfRangeException);
}
