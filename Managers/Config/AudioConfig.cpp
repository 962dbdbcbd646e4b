/*
 * Turns the parsed audio JSON into an AudioConfig: the listener flag is read directly, while each
 * clip list is read as asset paths and loaded clip by clip during the parse. Instance() leaves the
 * caching to ConfigAsset.
 */
#include "Managers/Config/AudioConfig.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Managers/Config/ConfigAsset.h"

namespace Torvask {
namespace {
void ReadList(const engine::JsonFieldReader& reader, AudioConfig::AudioListConfig& list) {
    std::vector<std::string> paths;
    reader.Read("AudioList", paths);
    // Sized up front so that positions survive: the paths "a", "", "b" give clip a, null and clip
    // b, and index 2 still means b.
    list.AudioList.assign(paths.size(), nullptr);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        list.AudioList[i] = engine::AssetDatabase::Load<engine::AudioClip>(paths[i]);
        if (!list.AudioList[i])
            reader.Fail(("AudioList[" + std::to_string(i) + "]").c_str(), "the clip could not be loaded");
    }
}
} // namespace

AudioConfig AudioConfig::FromJson(const nlohmann::json& json, const std::string& resource) {
    AudioConfig config;
    const engine::JsonFieldReader top(json, resource, {}, {}, engine::JsonFieldPolicy::LogAndKeepDefault("Configuration"));
    top.Read("CreateAudioListener", config.CreateAudioListener);
    ReadList(top.Record("BGM"), config.BGM);
    ReadList(top.Record("SE"), config.SE);
    return config;
}

std::shared_ptr<const AudioConfig> AudioConfig::Instance() { return ConfigAsset<AudioConfig>::Instance("AudioConfig"); }

} // namespace Torvask
