#include "Managers/Config/AudioConfig.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Managers/Config/ConfigReader.h"

namespace Torvask {
namespace {
std::shared_ptr<const AudioConfig>& Cached() {
    static std::shared_ptr<const AudioConfig> cached;
    return cached;
}

void ReadList(const ConfigReader& reader, AudioConfig::AudioListConfig& list) {
    std::vector<std::string> paths;
    reader.Read("AudioList", paths);
    list.AudioList.assign(paths.size(), nullptr);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        list.AudioList[i] = engine::AssetDatabase::Load<engine::AudioClip>(paths[i]);
        if (!list.AudioList[i])
            reader.Fail(("AudioList[" + std::to_string(i) + "]").c_str(), "the clip '" + paths[i] + "' could not be loaded");
    }
}
} // namespace

AudioConfig AudioConfig::FromJson(const nlohmann::json& json, const std::string& resource) {
    AudioConfig config;
    const ConfigReader top(resource, json);
    top.Read("CreateAudioListener", config.CreateAudioListener);
    top.ReadRecord("BGM", [&](const ConfigReader& r) { ReadList(r, config.BGM); });
    top.ReadRecord("SE", [&](const ConfigReader& r) { ReadList(r, config.SE); });
    return config;
}

std::shared_ptr<const AudioConfig> AudioConfig::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    auto json = engine::Resources::LoadJson("AudioConfig");
    if (!json) {
        engine::Debug::LogWarning("Configuration 'AudioConfig' is unavailable; the code defaults apply.");
        return nullptr;
    }
    if (!json->is_object()) {
        engine::Debug::LogError("Configuration 'AudioConfig' is not a JSON object; the code defaults apply.");
        return nullptr;
    }
    cached = std::make_shared<const AudioConfig>(FromJson(*json));
    return cached;
}

void AudioConfig::ResetForTests(std::shared_ptr<const AudioConfig> replacement) { Cached() = std::move(replacement); }

} // namespace Torvask
