/*
 * Blends the weighted clips of a fade track into one canvas group each frame. ProcessFrame first
 * compares the group with the values it assigned last time; a difference means something else
 * wrote to the group, and that value becomes the new default. It then mixes opacity, takes the
 * flags from the heaviest clip, and falls back to the defaults where the clips leave enough weight
 * over.
 */
#include "Foundation/CanvasGroupControlMixerBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Timeline/Playable.h"
#include "Engine/UI/CanvasGroup.h"
#include "Foundation/CanvasGroupControlBehaviour.h"

namespace Vortane {

bool CanvasGroupControlMixerBehaviour::Approximately(float a, float b) {
    // The absolute floor matters at zero: for a = b = 0 the relative part is 0, and the strict
    // comparison below would call them different.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

void CanvasGroupControlMixerBehaviour::ProcessFrame(engine::Playable& playable, const engine::FrameData&,
                                                    engine::Object* playerData) {
    auto* group = dynamic_cast<engine::CanvasGroup*>(playerData);
    m_TrackBinding = group;
    if (!group) return;

    // The defaults and the assigned values start out equal, so on the first frame the group's own
    // values end up as defaults whether or not they differ.
    if (!Approximately(group->alpha(), m_AssignedAlpha)) m_DefaultAlpha = group->alpha();
    if (group->interactable() != m_AssignedInteractable) m_DefaultInteractable = group->interactable();
    if (group->blocksRaycasts() != m_AssignedBlocksRaycasts) m_DefaultBlocksRaycasts = group->blocksRaycasts();
    if (group->ignoreParentGroups() != m_AssignedIgnoreParentGroups) m_DefaultIgnoreParentGroups = group->ignoreParentGroups();

    float weightedAlpha = 0.0f;
    float totalWeight = 0.0f;
    float greatestWeight = 0.0f;
    int activeInputs = 0;
    for (int i = 0; i < playable.GetInputCount(); ++i) {
        const float weight = playable.GetInputWeight(i);
        engine::Playable* input = playable.GetInput(i);
        const auto* clip = input ? input->GetBehaviour<CanvasGroupControlBehaviour>() : nullptr;
        if (!clip) continue;
        // Starting from 0 with a strict comparison, an input of weight 0 never sets the flags.
        if (weight > greatestWeight) {
            group->SetInteractable(clip->interactable);
            group->SetBlocksRaycasts(clip->blocksRaycasts);
            group->SetIgnoreParentGroups(clip->ignoreParentGroups);
            m_AssignedInteractable = clip->interactable;
            m_AssignedBlocksRaycasts = clip->blocksRaycasts;
            m_AssignedIgnoreParentGroups = clip->ignoreParentGroups;
            greatestWeight = weight;
        }
        weightedAlpha += weight * clip->alpha;
        // With one clip of alpha 0.2 at weight 0.25 and a default of 1, the sum is 0.05 and the
        // leftover 0.75 adds 0.75, giving 0.8.
        totalWeight += weight;
        if (!Approximately(weight, 0.0f)) ++activeInputs;
    }

    // Overlapping clips can weigh more than 1 together; an opacity stays within [0, 1], and the
    // value remembered is the one the group holds, so it is not taken for an outside change.
    const float alpha = std::clamp(weightedAlpha + (1.0f - totalWeight) * m_DefaultAlpha, 0.0f, 1.0f);
    m_AssignedAlpha = alpha;
    group->SetAlpha(alpha);

    // A lone active clip keeps its flags at whatever weight. With weights 0.2 and 0.3, 0.3 is
    // below the leftover 0.5 and the defaults return; with 0.4 and 0.3 the clip's flags stay. With
    // no active clip, 0 is below 1 and the defaults return.
    if (activeInputs != 1 && greatestWeight < 1.0f - totalWeight) {
        group->SetInteractable(m_DefaultInteractable);
        group->SetBlocksRaycasts(m_DefaultBlocksRaycasts);
        group->SetIgnoreParentGroups(m_DefaultIgnoreParentGroups);
    }
}

} // namespace Vortane
