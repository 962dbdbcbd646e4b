#pragma once
#include "Engine/Audio/AudioBackend.h"

namespace engine {

/// The process's audio back end, chosen at start-up: the game opens the device, tests keep the
/// silent back end (or open the device on SDL's dummy or disk driver). Replacing the back end
/// ends every voice of the old one. Game thread.
struct AudioSystem {
    /// Opens the SDL_mixer back end on the audio device; when that fails, logs a warning with the
    /// reason and goes on with the silent back end. Returns whether the device opened.
    static bool Open();
    /// Switches to the silent back end (closing the device if it was open).
    static void OpenSilent();
    /// Closes the device, if open; the silent back end takes over.
    static void Close();
    /// The back end in use (the silent one until Open succeeds). Never null.
    static AudioBackend& backend();
    /// Whether the silent back end is in use.
    static bool isSilent();
};

} // namespace engine
