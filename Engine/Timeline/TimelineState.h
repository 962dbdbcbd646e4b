#pragma once
#include <memory>
#include <vector>

#include "Engine/Animation/AnimationState.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"

namespace engine {

class TimelineAsset;
class TimelineInstance;

/// An animation state that plays a timeline: its length is the timeline's duration, and each
/// evaluation shows the timeline at the state's time (wrapped when looping) with the state's
/// weight. The graph is built when the state first contributes and released when it stops.
class TimelineState final : public AnimationState {
public:
    /// Made by TimelineTransition::CreateState.
    TimelineState(AnimationPlayer& player, AnimationKey key, std::shared_ptr<TimelineAsset> asset, bool loop,
                  std::vector<Handle<Object>> bindings);
    ~TimelineState() override;

    /// The timeline.
    const std::shared_ptr<TimelineAsset>& asset() const noexcept { return _asset; }
    float length() const override;
    void Sample(PoseMixer& mixer, float weight) override;
    void OnDeactivated() override;

private:
    std::shared_ptr<TimelineAsset> _asset;
    std::vector<Handle<Object>> _bindings;
    std::unique_ptr<TimelineInstance> _instance;
    double _lastTime = 0.0;
};

} // namespace engine
