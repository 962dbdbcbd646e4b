#pragma once
#include <memory>
#include <string>

#include "Engine/Animation/AnimatorStateInfo.h"
#include "Engine/Animation/Avatar.h"
#include "Engine/Animation/RuntimeAnimatorController.h"
#include "Engine/Core/Component.h"

namespace engine {

/// Plays the states of a controller on one layer (layer 0, "Base Layer"): which state is current
/// and how far it has run. With a controller it starts in the controller's first state at time 0.
/// Game thread.
class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    Animator() = default;

    /// The controller whose states this animator plays; may be null.
    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const noexcept { return _controller; }
    /// Sets the controller and restarts in its first state at time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    /// The skeleton description; may be null.
    const std::shared_ptr<Avatar>& avatar() const noexcept { return _avatar; }
    void SetAvatar(std::shared_ptr<Avatar> avatar) { _avatar = std::move(avatar); }
    /// Playback rate (1 = normal speed; 0 holds the state's time).
    float speed() const noexcept { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    /// A stable 32-bit hash of `name` (FNV-1a over its bytes), the same in every run.
    static int StringToHash(const std::string& name);

    /// The current state of `layer`; all zero without a controller or states. Only layer 0
    /// exists: any other throws ArgumentOutOfRangeException("layer").
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// Switches at once to the state whose full-path hash ("Base Layer." + name) or name hash is
    /// `stateHash`, at `normalizedTime` (in passes). `layer` -1 means the base layer; other layers
    /// than 0 throw ArgumentOutOfRangeException("layer"). An unknown state logs a warning and
    /// changes nothing.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    /// Play by the state's name or full path ("Run" or "Base Layer.Run").
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

    /// Advances the current state by Time::deltaTime() * speed() / its length (a state of length
    /// 0 or less does not advance).
    void Update() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    const RuntimeAnimatorController::State* CurrentState() const;

    std::shared_ptr<RuntimeAnimatorController> _controller;
    std::shared_ptr<Avatar> _avatar;
    float _speed = 1.0f;
    int _state = 0;
    float _normalizedTime = 0.0f;
};

} // namespace engine
