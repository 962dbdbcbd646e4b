/*
 * Drives a UI text's font size from clip factors and gives the text its own size back afterwards.
 * Each clip becomes a node carrying its factor; once a frame the mixer blends these, multiplies
 * the text's own size by the result and writes it. The mixer keeps both the own size and the last
 * size it wrote, and comparing the text with the latter is how it notices changes from elsewhere.
 */
#include "Engine/Timeline/TextSizeTrack.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/ValueClipBlend.h"
#include "Engine/UI/Text.h"

namespace engine {
namespace {

// Blends the clips' factors on the text's own size and hands that size back at the stop.
class TextSizeMixer final : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) override {
        auto* text = dynamic_cast<Text*>(playerData);
        // A changed binding gives the previous text its size back first. Restore also clears
        // _assigned, so the new text's current size is read as its own below.
        if (text != _text.get()) {
            Restore();
            _text = text;
        }
        if (!text) return;
        // A size that is no longer the one the track set was set by someone else: that is the
        // text's own size from now on.
        if (!_assigned || text->fontSize() != *_assigned) _own = text->fontSize();
        // The 1 stands for the text's own size: a clip of scale 2 at weight 0.5 gives 1.5, so an
        // own size of 20 becomes 30.
        const float factor = BlendClipValues(playable, info, 1.0f);
        // Keeps the size at 1 or more: own size 5 at factor 0.05 is 0.25, which rounds to 0 and is
        // raised to 1.
        const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(_own) * factor)));
        text->SetFontSize(size);
        _assigned = size;
    }

    void OnGraphStop(Playable&) override { Restore(); }

private:
    // Clears both fields even when nothing is written back, so a second call does nothing.
    void Restore() {
        if (Text* text = _text.get(); text && _assigned && text->fontSize() == *_assigned) text->SetFontSize(_own);
        _text.Reset();
        _assigned.reset();
    }

    Handle<Text> _text;
    int _own = 0;
    std::optional<int> _assigned;
};

} // namespace

Playable& TextSizePlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) {
    return graph.CreatePlayable(std::make_shared<ValueClipBehaviour>(scale));
}

ClipCaps TextSizePlayableAsset::clipCaps() const { return ClipCaps::Blending; }

void TextSizePlayableAsset::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "scale", scale);
    // NaN passes no comparison, hence the separate finite test. With a visitor that is not a JSON
    // reader, a bad value becomes 1 without an error.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        if (auto* reader = dynamic_cast<JsonFieldReader*>(&visitor)) reader->Fail("scale", "expected a factor above 0");
        scale = 1.0f;
    }
}

std::shared_ptr<PlayableAsset> TextSizeTrack::CreateClipAsset() const { return std::make_shared<TextSizePlayableAsset>(); }

Playable& TextSizeTrack::CreateTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.CreatePlayable(std::make_shared<TextSizeMixer>(), inputCount);
}

// Null is accepted, so a track can be left unbound; ProcessFrame then returns early.
bool TextSizeTrack::AcceptsBinding(const Object* object) const { return !object || dynamic_cast<const Text*>(object); }

Object* TextSizeTrack::BindingFrom(SceneObject& object) const { return object.GetComponent<Text>(); }

} // namespace engine
