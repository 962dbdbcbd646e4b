#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Timeline/PlayableBehaviour.h"

namespace engine {
class CanvasGroup;
}

namespace Vortane {

/// The per-frame mix of a canvas-group fade track: the clips' opacities blended by weight with
/// the group's own opacity where they leave weight over, the flags of the heaviest clip (the
/// lower index on a tie), and the group's own values back between clips. What another component
/// sets on the group while the timeline runs becomes the group's own value from the next frame.
/// The mixed opacity is kept within [0, 1] even when the clip weights add up to more than 1.
class CanvasGroupControlMixerBehaviour : public engine::PlayableBehaviour {
public:
    /// Mixes the inputs of `playable` into `playerData` when it is a canvas group; else nothing.
    void ProcessFrame(engine::Playable& playable, const engine::FrameData& info, engine::Object* playerData) override;

    /// Whether a and b are approximately equal: |b - a| below the larger of 1e-6 times the larger
    /// magnitude and eight times the smallest positive float.
    static bool Approximately(float a, float b);

private:
    float m_DefaultAlpha = 0.0f;
    bool m_DefaultInteractable = false;
    bool m_DefaultBlocksRaycasts = false;
    bool m_DefaultIgnoreParentGroups = false;
    float m_AssignedAlpha = 0.0f;
    bool m_AssignedInteractable = false;
    bool m_AssignedBlocksRaycasts = false;
    bool m_AssignedIgnoreParentGroups = false;
    engine::Handle<engine::CanvasGroup> m_TrackBinding;
};

} // namespace Vortane
