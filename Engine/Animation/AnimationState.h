#pragma once
#include <memory>
#include <string>

#include "Engine/Animation/AnimationEventSequence.h"
#include "Engine/Animation/AnimationKey.h"

namespace engine {

class AnimationClip;
class AnimationPlayer;
class PoseMixer;

/// One thing an AnimationPlayer can play (a clip, or a timeline played as an animation), with
/// its own time, speed, weight and events. Owned by its player and valid while the player lives;
/// the player advances it in the animation phase of each frame. Game thread.
class AnimationState {
public:
    virtual ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// The player that owns this state.
    AnimationPlayer& player() const noexcept { return *_player; }
    /// The key the state is registered under.
    AnimationKey key() const noexcept { return _key; }
    /// Display name (the clip's or the timeline's name).
    const std::string& name() const noexcept { return _name; }
    /// The clip played, or null for a state that plays something else (a timeline).
    virtual const std::shared_ptr<AnimationClip>& clip() const;
    /// Length of one pass in seconds.
    virtual float length() const = 0;
    /// Whether the state starts again at 0 after each pass.
    bool isLooping() const noexcept { return _looping; }

    /// Time since the state started (seconds; a looping state counts on past its length).
    float time() const noexcept { return _time; }
    /// Sets the time; a non-looping state set back before its end can raise its end event again.
    void SetTime(float seconds);
    /// time() / length() (0 for a state of length 0).
    float normalizedTime() const;
    /// Sets the time to `value` * length().
    void SetNormalizedTime(float value);
    /// Playback rate (1 = authored speed; 0 holds the time).
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    /// Blend weight, 0 (no influence) to 1.
    float weight() const noexcept { return _weight; }
    /// Sets the weight at once and ends any fade of this state.
    void SetWeight(float value);
    /// The weight a running fade moves toward (the weight itself when none runs).
    float targetWeight() const noexcept { return _fading ? _targetWeight : _weight; }
    /// Whether a fade of this state runs.
    bool isFading() const noexcept { return _fading; }
    /// Whether the time advances. False holds the time and the weight, so the pose reached stays.
    bool isPlaying() const noexcept { return _playing; }
    void SetIsPlaying(bool value) { _playing = value; }
    /// The state's events (its end event).
    AnimationEventSequence& events() noexcept { return _events; }

    /// Stops the state: weight 0, time 0, not playing, no fade.
    void Stop();

    /// Moves the state's time and weight on by `deltaTime` seconds and raises its end event when
    /// it reaches its end. Called by its player once per evaluation.
    void Advance(float deltaTime);
    /// Adds this state's pose at its time, with `weight`, to `mixer`. Called by its player.
    virtual void Sample(PoseMixer& mixer, float weight) = 0;
    /// Called by its player when the state stops contributing (stopped or faded out to 0).
    virtual void OnDeactivated() {}

    /// Starts a fade of the weight toward `target` at `rate` weight per second (rate <= 0:
    /// at once). Called by its player.
    void StartFade(float target, float rate);

protected:
    AnimationState(AnimationPlayer& player, AnimationKey key, std::string name, bool looping);

private:
    AnimationPlayer* _player;
    AnimationKey _key;
    std::string _name;
    bool _looping;
    float _time = 0.0f;
    float _speed = 1.0f;
    float _weight = 0.0f;
    float _targetWeight = 0.0f;
    float _fadeRate = 0.0f;
    bool _fading = false;
    bool _playing = false;
    bool _endRaised = false; // non-looping: the end has been raised for the current pass
    AnimationEventSequence _events;
};

} // namespace engine
