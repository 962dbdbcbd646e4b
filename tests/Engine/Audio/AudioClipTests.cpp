/*
 * Covers the two ways to get an AudioClip: decoding bytes or a file directly, which throws on bad
 * data, and loading through AssetDatabase, which logs an error and gives null. Direct tests check
 * the shape read from WAV and Ogg data. Load tests write files into a temporary assets folder and
 * ask for them by path.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Errors/Exceptions.h"
#include "Support/RuntimeFixture.h"
#include "TestWav.h"

using namespace engine;

namespace {

// A runtime whose assets folder is a fresh temp folder the test fills.
class AudioClipLoadTest : public ::testing::Test {
protected:
    AudioClipLoadTest() {
        auto options = testing_support::OptionsFor(data.path());
        options.assetsPath = assets.path();
        runtime = std::make_unique<Runtime>(options);
        // The cache is emptied before and after each test, so a clip loaded from one test's folder
        // cannot answer the same path in another.
        AssetDatabaseTesting::ClearCache();
    }
    ~AudioClipLoadTest() override { AssetDatabaseTesting::ClearCache(); }

    // Both folders and the log capture are declared before the runtime, so they are destroyed
    // after it and stay usable while it shuts down.
    testing_support::TempFolder data;
    testing_support::TempFolder assets;
    LogCapture log;
    std::unique_ptr<Runtime> runtime;
};

} // namespace

TEST(AudioClip, ReadsTheShapeOfWavAndOggStreams) {
    auto mono = AudioClip::FromBytes(test_wav::Bytes(22050, 1, test_wav::Constant(11025, 1, 5)), "mono.wav");
    EXPECT_EQ(mono->encoding(), AudioClip::Encoding::Wav);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 22050);
    EXPECT_EQ(mono->samples(), 11025);
    EXPECT_FLOAT_EQ(mono->length(), 0.5f);

    auto stereo = AudioClip::FromBytes(test_wav::Bytes(48000, 2, test_wav::Constant(4800, 2, 5)), "stereo.wav");
    EXPECT_EQ(stereo->channels(), 2);
    // Samples are counted per channel: 4800 at 48000 Hz is 0.1 s, although the stereo data holds
    // 9600 values.
    EXPECT_EQ(stereo->samples(), 4800);
    EXPECT_FLOAT_EQ(stereo->length(), 0.1f);

    // tone.ogg: a quarter second of a 440 Hz tone, mono at 22.05 kHz.
    auto ogg = AudioClip::FromFile(std::filesystem::path(AUDIO_TEST_DATA) / "tone.ogg");
    EXPECT_EQ(ogg->encoding(), AudioClip::Encoding::OggVorbis);
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_EQ(ogg->frequency(), 22050);
    // A quarter of 22050 is 5512.5, so the count is the whole number below it.
    EXPECT_EQ(ogg->samples(), 5512);
}

TEST(AudioClip, BadBytesNameTheirSource) {
    auto wav = test_wav::Bytes(8000, 1, test_wav::Constant(100, 1, 5));
    // Twenty bytes stop inside the header, which takes 44 bytes in a plain PCM WAV file.
    std::vector<std::uint8_t> truncatedHeader(wav.begin(), wav.begin() + 20);
    // The right Ogg marker with nothing usable after it, so recognising the format is not enough
    // to be accepted. The list below also includes an empty input.
    std::vector<std::uint8_t> brokenOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    for (const auto& bytes : {truncatedHeader, brokenOgg, text, std::vector<std::uint8_t>{}}) {
        try {
            (void)AudioClip::FromBytes(bytes, "Sounds/bad.wav");
            ADD_FAILURE() << "accepted " << bytes.size() << " bad bytes";
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), "Sounds/bad.wav");
        }
    }
}

TEST_F(AudioClipLoadTest, LoadsByAssetPathWithOrWithoutExtension) {
    test_wav::Write(assets.path() / "Sounds" / "hit.wav", test_wav::Bytes(8000, 1, test_wav::Constant(800, 1, 5)));
    std::filesystem::copy_file(std::filesystem::path(AUDIO_TEST_DATA) / "tone.ogg", assets.path() / "Sounds" / "tone.ogg");

    auto hit = AssetDatabase::Load<AudioClip>("Sounds/hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name, "hit");
    // The asset path is stored as it was asked for, without the extension that was found on disk.
    EXPECT_EQ(hit->assetPath, "Sounds/hit");
    EXPECT_FLOAT_EQ(hit->length(), 0.1f);
    auto tone = AssetDatabase::Load<AudioClip>("Sounds/tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->encoding(), AudioClip::Encoding::OggVorbis);
    auto explicitExtension = AssetDatabase::Load<AudioClip>("Sounds/tone.ogg");
    ASSERT_TRUE(explicitExtension);
    EXPECT_EQ(explicitExtension->samples(), tone->samples());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioClipLoadTest, MissingMalformedAndEscapingPathsGiveNullAndAnError) {
    // A RIFF/WAVE marker with no chunks behind it: the file is found, but decoding it fails.
    test_wav::Write(assets.path() / "Sounds" / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'});
    struct Case {
        const char* path;
        const char* logged;
    };
    // A missing clip is reported with the .wav extension added to the requested path. Paths that
    // climb out of the assets folder or are absolute are refused.
    for (const Case& c : {Case{"Sounds/none", "Sounds/none.wav"}, Case{"Sounds/broken", "broken.wav"},
                          Case{"../outside", "refused"}, Case{"/etc/passwd", "refused"}}) {
        // Cleared for each case, so an earlier case's error cannot satisfy this one's check.
        log.Clear();
        EXPECT_FALSE(AssetDatabase::Load<AudioClip>(c.path)) << c.path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.path;
    }
}
