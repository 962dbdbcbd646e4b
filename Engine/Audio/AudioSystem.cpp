/*
 * Owns the process's single back end and swaps it through Install, which also sets the new one's
 * master gain from the listener count. backend() installs the silent one when there is none, so
 * callers get a back end even before Open.
 */
#include "Engine/Audio/AudioSystem.h"

#include <memory>
#include <string>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/MixerAudioBackend.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Core/Log.h"

namespace engine {
namespace {
// A function-local static is built at first use, so it does not depend on the order in which other
// files' globals are initialised.
std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

void Install(std::unique_ptr<AudioBackend> backend) {
    Current().reset(); // the old device closes before a new one opens
    Current() = std::move(backend);
    if (Current()) AudioListener::ApplyTo(*Current());
}
} // namespace

bool AudioSystem::Open() {
    Install(nullptr); // a device already open is closed first
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(error)) {
        Install(std::move(mixer));
        return true;
    }
    Debug::LogWarning("Audio is silent: " + error);
    Install(std::make_unique<SilentAudioBackend>());
    return false;
}

void AudioSystem::OpenSilent() { Install(std::make_unique<SilentAudioBackend>()); }

void AudioSystem::Close() { OpenSilent(); }

AudioBackend& AudioSystem::backend() {
    if (!Current()) Install(std::make_unique<SilentAudioBackend>());
    return *Current();
}

bool AudioSystem::isSilent() { return dynamic_cast<SilentAudioBackend*>(&backend()) != nullptr; }

} // namespace engine
