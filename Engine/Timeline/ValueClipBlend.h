#pragma once
#include <algorithm>

#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/Playable.h"
#include "Engine/Timeline/PlayableBehaviour.h"

namespace engine {

/// The behaviour of a clip that asks for one number while it runs (a time scale, a size factor).
class ValueClipBehaviour final : public PlayableBehaviour {
public:
    explicit ValueClipBehaviour(float value_) : value(value_) {}
    const float value;
};

/// The value a track mixer's clips ask for this frame: their values blended by their weights
/// (times the frame's effective weight), the weight they leave over going to `rest`.
inline float BlendClipValues(const Playable& mixer, const FrameData& info, float rest) {
    float weighted = 0.0f;
    float total = 0.0f;
    for (int i = 0; i < mixer.GetInputCount(); ++i) {
        const Playable* input = mixer.GetInput(i);
        const auto* clip = input ? input->GetBehaviour<ValueClipBehaviour>() : nullptr;
        if (!clip) continue;
        const float weight = mixer.GetInputWeight(i) * info.effectiveWeight;
        weighted += weight * clip->value;
        total += weight;
    }
    return weighted + std::max(0.0f, 1.0f - total) * rest;
}

} // namespace engine
