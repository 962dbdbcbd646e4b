/*
 * Maps the type names used in timeline files to factories that make the tracks.
 */
#include "Engine/Timeline/TimelineTrackTypes.h"

#include <map>

#include "Engine/Timeline/ActivationTrack.h"
#include "Engine/Timeline/AnimationTrack.h"
#include "Engine/Timeline/TextSizeTrack.h"
#include "Engine/Timeline/TimeScaleTrack.h"

namespace engine {
namespace {
// A function-local static is built on first use, so even a Register call during static
// initialisation finds the built-in kinds in place.
std::map<std::string, TimelineTrackTypes::Factory>& Factories() {
    static std::map<std::string, TimelineTrackTypes::Factory> factories = {
        {"ActivationTrack", [] { return std::shared_ptr<TrackAsset>(std::make_shared<ActivationTrack>()); }},
        {"AnimationTrack", [] { return std::shared_ptr<TrackAsset>(std::make_shared<AnimationTrack>()); }},
        {"TimeScaleTrack", [] { return std::shared_ptr<TrackAsset>(std::make_shared<TimeScaleTrack>()); }},
        {"TextSizeTrack", [] { return std::shared_ptr<TrackAsset>(std::make_shared<TextSizeTrack>()); }},
    };
    return factories;
}
} // namespace

// Assigning through the index replaces an existing entry, a built-in kind included.
void TimelineTrackTypes::Register(const std::string& typeName, Factory factory) { Factories()[typeName] = std::move(factory); }

// Each call runs the factory again. An empty std::function registered under the name would throw
// std::bad_function_call here.
std::shared_ptr<TrackAsset> TimelineTrackTypes::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

} // namespace engine
