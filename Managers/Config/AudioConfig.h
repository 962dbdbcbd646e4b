#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Audio/AudioClip.h"

namespace Torvask {

/// The audio manager's configuration asset, resource "AudioConfig"
/// (assets/Resources/AudioConfig.json): whether to add a listener, and the music and effect clips.
/// Shared and never changed once loaded. Game thread.
class AudioConfig {
public:
    /// One clip list; a music or effect value is an index into AudioList.
    struct AudioListConfig {
        /// The clips, in configuration order (stored as asset paths); an entry that failed to load
        /// is null.
        std::vector<std::shared_ptr<engine::AudioClip>> AudioList;
    };

    /// Add an audio listener to the audio manager's object.
    bool CreateAudioListener = true;
    /// The music clips.
    AudioListConfig BGM;
    /// The sound-effect clips.
    AudioListConfig SE;

    /// The asset, loaded from resource "AudioConfig" on first use and then shared. Null when the
    /// resource is missing or is no JSON object (an error names it; nothing is cached, so the next
    /// call tries again): readers then use the code defaults.
    static std::shared_ptr<const AudioConfig> Instance();
    /// A configuration from the parsed JSON of `resource`; clips load through the asset database
    /// by asset path. Bad fields and clips that fail to load log an error naming the resource and
    /// the field.
    static AudioConfig FromJson(const nlohmann::json& json, const std::string& resource = "AudioConfig");
};

} // namespace Torvask
