/*
 * Counts the enabled listeners and turns that count into a master gain of 1 or 0, which goes to
 * the current back end at each change.
 */
#include "Engine/Audio/AudioListener.h"

#include "Engine/Audio/AudioSystem.h"

namespace engine {
namespace {
int g_activeListeners = 0;
}

int AudioListener::activeCount() noexcept { return g_activeListeners; }

void AudioListener::ApplyTo(AudioBackend& backend) { backend.SetMasterGain(g_activeListeners > 0 ? 1.0f : 0.0f); }

void AudioListener::OnEnable() {
    ++g_activeListeners;
    ApplyTo(AudioSystem::backend());
}

void AudioListener::OnDisable() {
    --g_activeListeners;
    ApplyTo(AudioSystem::backend());
}

} // namespace engine
