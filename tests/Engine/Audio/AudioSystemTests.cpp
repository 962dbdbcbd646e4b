/*
 * Runs AudioSystem on SDL_mixer with SDL's dummy and disk drivers, so no sound hardware is needed.
 * The driver is chosen through environment variables, which have to be set before
 * AudioSystem::Open. With the disk driver the mixed output goes to a file; a test waits for
 * playback in wall time, closes the system, and then compares the samples it reads back. That
 * makes volume, mute, listener and looping checkable sample by sample.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/MixerAudioBackend.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"
#include "TestWav.h"

using namespace engine;

namespace {

// Opens the SDL_mixer back end on the SDL audio driver a test names, and puts the silent back end
// and the test programs' dummy driver back afterwards.
class AudioDeviceTest : public testing_support::RuntimeTest {
protected:
    // Runs before the base class is torn down, so the device is closed while the fixture's runtime
    // still exists.
    ~AudioDeviceTest() override {
        AudioSystem::OpenSilent();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    static void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

    /// Reads the disk driver's output: 16-bit stereo frames at the device rate.
    static std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Two bytes make one sample, and an odd last byte is dropped: the copy below takes twice
        // the sample count and not the full byte count.
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    /// Waits (at most 5 s of wall time) until `done` holds.
    template <class F>
    static bool WaitFor(F done) {
        // A steady clock is used because the device plays on its own time, and stepping frames
        // would not move it on.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// 0.05 s of a constant 8000 at the device's own format, so the mixer passes it through unconverted.
std::shared_ptr<AudioClip> DeviceClip(int frames, std::int16_t value) {
    auto clip = AudioClip::FromBytes(test_wav::Bytes(MixerAudioBackend::kFrequency, 2, test_wav::Constant(frames, 2, value)), "device");
    clip->name = "device";
    return clip;
}

} // namespace

TEST_F(AudioDeviceTest, OpensTheDeviceAndPlaysThroughIt) {
    UseDriver("dummy");
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_FALSE(AudioSystem::isSilent());
    EXPECT_STREQ(AudioSystem::backend().name(), "SDL_mixer");
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(test_wav::Clip(2.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Closing leaves the silent back end in place, so the system can still be used afterwards.
    AudioSystem::Close();
    EXPECT_TRUE(AudioSystem::isSilent());
}

TEST_F(AudioDeviceTest, ADeviceThatWillNotOpenFallsBackToSilenceWithAWarning) {
    UseDriver("no-such-driver");
    // Failure is reported by the return value and a warning, not by an exception; sources go on
    // working on the silent back end, as the end of the test shows.
    EXPECT_FALSE(AudioSystem::Open());
    EXPECT_TRUE(AudioSystem::isSilent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio is silent"));
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(test_wav::Clip(1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// The disk driver writes what the mixer produced to a file, as fast as it can.
TEST_F(AudioDeviceTest, SamplesReachTheDeviceAtTheSourceVolumeOnlyWhileAListenerExists) {
    struct Case {
        float volume;
        bool mute;
        bool listener;
        std::int16_t expected;
    };
    // Each frame holds a left and a right value, so the clip comes to 4800 samples in the file.
    const int frames = 2400;
    for (const Case& c : {Case{1.0f, false, true, 8000}, Case{0.5f, false, true, 4000}, Case{1.0f, true, true, 0},
                          Case{1.0f, false, false, 0}}) {
        // A fresh folder for each case keeps one case's output out of the next one's file.
        testing_support::TempFolder folder;
        const auto file = folder.path() / "out.raw";
        UseDriver("disk");
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // With no delay the driver does not pace its writes to real time, which keeps the test
        // short.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        auto* object = SceneObject::Create("Speaker");
        if (c.listener) object->AddComponent<AudioListener>();
        auto* source = object->AddComponent<AudioSource>();
        // Opened anew for each case, after the variables are set, because the file name changes
        // each time.
        ASSERT_TRUE(AudioSystem::Open());
        source->SetClip(DeviceClip(frames, 8000));
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        source->Play();
        // Frames are not stepped here; the end of the clip is seen by polling the source.
        ASSERT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
        // Two more buffers, so the clip's last samples have left the mixer.
        const auto size = std::filesystem::file_size(file);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(file) >= size + 8192; }));
        // Closed before the file is read, so the driver has finished writing to it.
        AudioSystem::Close();
        Object::Destroy(object);
        Frame();

        auto samples = ReadSamples(file);
        // The device may write silence before the clip starts, so the comparison begins at the
        // first non-zero sample.
        std::size_t first = 0;
        while (first < samples.size() && samples[first] == 0) ++first;
        if (c.expected == 0) {
            // For a silent case the search has to run through to the end: one non-zero sample
            // anywhere would stop it earlier.
            EXPECT_EQ(first, samples.size()) << "volume " << c.volume << " mute " << c.mute << " listener " << c.listener;
            continue;
        }
        // Asks for one stereo frame beyond the clip, which is where the last check looks for
        // silence.
        ASSERT_GE(samples.size(), first + frames * 2 + 2);
        std::size_t run = first;
        while (run < samples.size() && samples[run] == c.expected) ++run;
        // The run must have exactly the clip's length at the scaled value: at volume 0.5, 4800
        // samples of 4000. A shorter run would mean a gap or a fade, a longer one a repeat.
        EXPECT_EQ(run - first, static_cast<std::size_t>(frames * 2)) << "volume " << c.volume;
        EXPECT_EQ(samples[run], 0);
    }
}

TEST_F(AudioDeviceTest, ALoopingClipRepeatsUntilStopped) {
    testing_support::TempFolder folder;
    const auto file = folder.path() / "out.raw";
    UseDriver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto* object = SceneObject::Create("Speaker");
    object->AddComponent<AudioListener>();
    auto* source = object->AddComponent<AudioSource>();
    ASSERT_TRUE(AudioSystem::Open());
    // A ramp of 100 frames, so each pass can be told from the next.
    std::vector<std::int16_t> ramp;
    // Values run from 10 to 1000, the same on both channels. None is zero, so skipping the leading
    // silence stops exactly at the ramp's first sample.
    for (int i = 1; i <= 100; ++i) ramp.insert(ramp.end(), {static_cast<std::int16_t>(i * 10), static_cast<std::int16_t>(i * 10)});
    source->SetClip(AudioClip::FromBytes(test_wav::Bytes(MixerAudioBackend::kFrequency, 2, ramp), "ramp"));
    source->SetLoop(true);
    source->Play();
    // 64 KiB is 32768 samples, while five passes need 5 * 200 = 1000, so plenty is left even after
    // some leading silence.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(file) > 64 * 1024; }));
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    AudioSystem::Close();

    auto samples = ReadSamples(file);
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    ASSERT_GE(samples.size(), first + 5 * ramp.size());
    // Passes must follow each other without a gap. For pass 2 and sample 3 the index is first +
    // 403, and the value there has to be ramp[3], which is 20.
    for (std::size_t pass = 0; pass < 5; ++pass)
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ASSERT_EQ(samples[first + pass * ramp.size() + i], ramp[i]) << "pass " << pass << " sample " << i;
}
