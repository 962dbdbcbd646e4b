/*
 * Runs a text size clip on a director and checks the font size it gives at chosen times, what a
 * stop restores, and that a scale of zero is refused on load. The fixture authors the timeline
 * file first, since loading reads it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TextSizeTrack.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/UI/Text.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class TextSizeTrackTest : public testing_support::AuthoredAssetsTest {
protected:
    TextSizeTrackTest() {
        auto* object = SceneObject::Create("Count");
        text = object->AddComponent<Text>();
        text->SetFontSize(40);
        director = object->AddComponent<PlayableDirector>();
        // A pop: twice the size at once, easing back over the last half second.
        Author("Timelines/Pop", R"({"tracks": [{"type": "TextSizeTrack", "binding": "",
            "clips": [{"duration": 1, "easeOutDuration": 0.5, "scale": 2}]}]})");
        director->SetPlayableAsset(TimelineAsset::Load("Timelines/Pop"));
    }
    // Setting the time is followed by Evaluate, which applies the track without playing the
    // director.
    int At(double time) {
        director->SetTime(time);
        director->Evaluate();
        return text->fontSize();
    }
    Text* text;
    PlayableDirector* director;
};

TEST_F(TextSizeTrackTest, TheTextGrowsByTheClipsFactorAndEasesBackToItsOwnSize) {
    struct Case {
        double time;
        int size;
    };
    // At 0.75 the ease-out is half done: the factor is 1 + (2 - 1) * 0.5 = 1.5 and 40 becomes 60.
    // At 0.9 it is 1.2, giving 48.
    for (const Case c : {Case{0.0, 80}, Case{0.5, 80}, Case{0.75, 60}, Case{0.9, 48}, Case{1.0, 40}})
        EXPECT_EQ(At(c.time), c.size) << "t = " << c.time;
}

TEST_F(TextSizeTrackTest, AStopGivesTheTextItsOwnSizeBackUnlessSomethingElseSetOne) {
    ASSERT_EQ(At(0.2), 80);
    director->Stop();
    EXPECT_EQ(text->fontSize(), 40);

    ASSERT_EQ(At(0.2), 80);
    text->SetFontSize(50);
    director->Stop();
    EXPECT_EQ(text->fontSize(), 50) << "set by someone else";
    // 50 * 1.5 = 75, where the old base of 40 would give 60.
    EXPECT_EQ(At(0.75), 75) << "and that is its own size from then on";
}

TEST_F(TextSizeTrackTest, AFactorOfZeroOrLessIsRefused) {
    Author("Timelines/Bad", R"({"tracks": [{"type": "TextSizeTrack", "clips": [{"duration": 1, "scale": 0}]}]})");
    ExpectRefused("Timelines/Bad", [](const std::string& path) { TimelineAsset::Load(path); }, "tracks[0].clips[0].scale");
}

} // namespace
