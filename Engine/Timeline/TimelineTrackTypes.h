#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Timeline/TrackAsset.h"

namespace engine {

/// The track kinds a timeline file may name, by type name. The built-in kinds ("ActivationTrack",
/// "AnimationTrack", "TimeScaleTrack", "TextSizeTrack") are always known; a library with its own
/// kind registers it once at start-up. Game thread.
class TimelineTrackTypes {
public:
    using Factory = std::function<std::shared_ptr<TrackAsset>()>;
    /// Registers T (default-constructible) under `typeName` (replacing an earlier one).
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::shared_ptr<TrackAsset>(std::make_shared<T>()); });
    }
    static void Register(const std::string& typeName, Factory factory);
    /// A new track of the kind `typeName`, or null when none is registered under it.
    static std::shared_ptr<TrackAsset> Create(const std::string& typeName);
};

} // namespace engine
