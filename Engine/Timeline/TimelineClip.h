#pragma once
#include <memory>
#include <string>

#include "Engine/Timeline/PlayableAsset.h"

namespace engine {

/// One clip on a track: when it runs on the timeline and how it fades in and out. Its weight at
/// a time inside it is 1, ramping linearly from 0 over `easeInDuration` after its start and to
/// 0 over `easeOutDuration` before its end (the smaller of the two ramps where they overlap);
/// outside it the weight is 0. A clip runs from `start` up to, not including, its end, except
/// that a clip ending at or after the timeline's duration also covers that last instant.
struct TimelineClip {
    /// Start on the timeline (seconds).
    double start = 0.0;
    /// Length (seconds).
    double duration = 1.0;
    /// Ramp-up time after the start (seconds, 0 for none).
    double easeInDuration = 0.0;
    /// Ramp-down time before the end (seconds, 0 for none).
    double easeOutDuration = 0.0;
    /// Time inside the clip's content at its start (seconds).
    double clipIn = 0.0;
    /// Name shown for the clip.
    std::string displayName;
    /// The clip's content; never null on a loaded timeline.
    std::shared_ptr<PlayableAsset> asset;

    /// start + duration.
    double end() const noexcept { return start + duration; }
    /// Whether the clip runs at `time` on a timeline of `timelineDuration`.
    bool Contains(double time, double timelineDuration) const;
    /// The clip's weight at `time` on a timeline of `timelineDuration` (see the struct comment).
    float EvaluateWeight(double time, double timelineDuration) const;
    /// The time inside the clip's content at timeline `time`: time - start + clipIn.
    double ToLocalTime(double time) const noexcept { return time - start + clipIn; }
};

} // namespace engine
