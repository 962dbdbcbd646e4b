#pragma once
#include "Engine/Core/Component.h"

namespace engine {

class AudioBackend;

/// The ears of the scene: sound is heard while at least one listener is active and enabled, and
/// is silent (voices still run) while there is none. Game thread.
class AudioListener : public Behaviour {
    ENGINE_COMPONENT(AudioListener)
public:
    /// Number of active and enabled listeners in every loaded scene.
    static int activeCount() noexcept;
    /// Sets `backend`'s master gain from whether any listener is active (the audio system calls it
    /// when it installs a back end).
    static void ApplyTo(AudioBackend& backend);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
