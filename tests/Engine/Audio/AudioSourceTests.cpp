/*
 * Exercises AudioSource against the silent back end, where sound is bookkeeping and time moves
 * with stepped frames. A source starts one voice for its clip and a further one for each one-shot;
 * the tests watch isPlaying, the list of alive voices and their effective gains. Most use a clip
 * of 0.25 s, so runs of 0.2 s and 0.3 s fall on either side of its end.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"
#include "TestWav.h"

using namespace engine;

namespace {

// Sources on the silent back end, which keeps voice time on the runtime's real-time clock.
class AudioSourceTest : public testing_support::RuntimeTest {
protected:
    AudioSourceTest() {
        // The silent back end is opened before the source exists, so its voices are created there.
        // The listener is needed for gains above zero.
        AudioSystem::OpenSilent();
        object = SceneObject::Create("Speaker");
        object->AddComponent<AudioListener>();
        source = object->AddComponent<AudioSource>();
    }
    // The cast to a reference throws std::bad_cast if another back end is open, so a wrong setup
    // fails loudly.
    SilentAudioBackend& backend() { return dynamic_cast<SilentAudioBackend&>(AudioSystem::backend()); }
    /// Steps frames of 10 ms until `seconds` have passed.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 100 + 0.5f), 0.01f); }

    std::shared_ptr<AudioClip> quarter = test_wav::Clip(0.25f, "quarter");
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnceOrLooping) {
    source->SetClip(quarter);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    // Four times the clip's length, so a clip that did not loop would have ended.
    Run(1.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlacePlayRestarts) {
    source->SetClip(quarter);
    source->Play();
    Run(0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the whole clip, so the sound could not resume below if paused time counted.
    Run(1.0f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_TRUE(source->isPlaying()); // 0.2 s played
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    Run(0.2f);
    source->Pause();
    source->Play(); // from the start again, not from 0.2 s
    // Had Play resumed at 0.2 s, the sound would have reached 0.4 s and ended; restarted, it is at
    // 0.2 s of 0.25 s.
    Run(0.2f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSourcesPauseAndStop) {
    source->SetClip(quarter);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(quarter, 0.5f);
    source->PlayOneShot(quarter);
    // One looping voice for the clip and one for each of the two one-shots.
    EXPECT_EQ(backend().aliveVoices().size(), 3u);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Run(1.0f);
    source->UnPause();
    EXPECT_EQ(backend().aliveVoices().size(), 3u); // paused one-shots did not run out
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop ends the one-shots together with the clip's own voice.
    EXPECT_EQ(backend().aliveVoices().size(), 0u);
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerSetWhatIsHeard) {
    source->SetClip(quarter);
    source->SetLoop(true);
    source->Play();
    // Five seconds long, so the one-shot's voice stays in the list for the whole test.
    source->PlayOneShot(test_wav::Clip(5.0f), 0.5f);
    // The clip's voice, then the one-shot's.
    auto gains = [&] {
        std::vector<float> g;
        for (auto voice : backend().aliveVoices()) g.push_back(backend().EffectiveGain(voice));
        return g;
    };
    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(gains()[0], 0.6f);
    // The one-shot's own scale multiplies the source's volume: 0.6 * 0.5 = 0.3. The change reaches
    // voices that are already playing.
    EXPECT_FLOAT_EQ(gains()[1], 0.3f);
    source->SetVolume(7.0f);
    // Volume is clamped to 1, which is also why the first gain at the end of this test is 1.
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetMute(true);
    EXPECT_EQ(gains(), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(source->isPlaying()); // muted sound still runs
    source->SetMute(false);
    Object::Destroy(object->GetComponent<AudioListener>());
    // The listener is removed during the frame, so the count drops after it.
    Frame();
    EXPECT_EQ(AudioListener::activeCount(), 0);
    EXPECT_EQ(gains(), (std::vector<float>{0.0f, 0.0f}));
    SceneObject::Create("Camera")->AddComponent<AudioListener>();
    EXPECT_FLOAT_EQ(gains()[0], 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesActive) {
    for (bool playOnAwake : {true, false}) {
        auto* holder = SceneObject::Create("Holder");
        // Hidden before the source is added, so the clip and the flag are set before the source
        // first becomes active.
        holder->SetActive(false);
        auto* s = holder->AddComponent<AudioSource>();
        s->SetClip(quarter);
        s->SetPlayOnAwake(playOnAwake);
        holder->SetActive(true);
        EXPECT_EQ(s->isPlaying(), playOnAwake);
        holder->SetActive(false);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(AudioSourceTest, DisablingDestroyingOrChangingTheClipEndsTheSound) {
    source->SetClip(quarter);
    source->SetLoop(true);
    source->Play();
    source->SetClip(quarter); // the same clip changes nothing
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(test_wav::Clip(1.0f));
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetEnabled(false);
    // Disabling ends the voice at once, while destroying the object below needs a frame to take
    // effect.
    EXPECT_EQ(backend().aliveVoices().size(), 0u);
    source->SetEnabled(true);
    source->PlayOneShot(quarter);
    Object::Destroy(object);
    Frame();
    EXPECT_EQ(backend().aliveVoices().size(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothingAndAOneShotNeedsOne) {
    source->Play();
    // Play with no clip is silently ignored, unlike PlayOneShot, which throws for a null clip.
    EXPECT_FALSE(source->isPlaying());
    try {
        source->PlayOneShot(nullptr);
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "clip");
    }
}
