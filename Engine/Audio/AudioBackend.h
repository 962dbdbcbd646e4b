#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "Engine/Audio/AudioClip.h"

namespace engine {

/// What the audio sources play through: voices, each one clip playing once or looping at a gain.
/// Voice ids are unique for the whole run (0 is no voice), so an id of a back end that was
/// replaced never addresses a voice of the new one. Game thread.
class AudioBackend {
public:
    /// One playing clip; 0 means none.
    using Voice = std::uint64_t;

    virtual ~AudioBackend() = default;

    /// A short name for logs ("SDL_mixer", "silent").
    virtual const char* name() const = 0;
    /// Starts `clip` (not null) from its beginning at `gain` (0..1), once or looping; 0 when no
    /// voice could be had (the reason is logged).
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float gain, bool loop) = 0;
    /// Ends `voice`; unknown or ended voices are ignored.
    virtual void Stop(Voice voice) = 0;
    /// Holds (true) or resumes (false) `voice` where it is.
    virtual void SetPaused(Voice voice, bool paused) = 0;
    /// Changes the gain (0..1) of `voice`.
    virtual void SetGain(Voice voice, float gain) = 0;
    /// Whether `voice` is sounding now: false once it ended, was stopped, or while it is paused.
    virtual bool IsPlaying(Voice voice) const = 0;
    /// Whether `voice` still exists (playing or paused).
    virtual bool IsAlive(Voice voice) const = 0;
    /// The gain (0..1) applied to everything, after the voices' own gains.
    virtual void SetMasterGain(float gain) = 0;

protected:
    /// A fresh voice id, unique across every back end of the run.
    static Voice NewVoiceId() noexcept {
        static std::atomic<Voice> next{1};
        return next.fetch_add(1);
    }
};

} // namespace engine
