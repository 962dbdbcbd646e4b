/*
 * Tracks which state of a controller is current, as an index, and how far it has run, counted in
 * passes. Play picks the state by hash, Update moves the position, and GetCurrentAnimatorStateInfo
 * reports both. The readers go through CurrentState, which gives null when the index names no
 * state.
 */
#include "Engine/Animation/Animator.h"

#include <cstdint>
#include <cstring>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

namespace engine {
namespace {
constexpr const char* kBaseLayerPrefix = "Base Layer.";

void CheckLayer(int layer, bool allowDefault) {
    // Layer -1 is accepted by Play but not by the state query.
    if (layer == 0 || (allowDefault && layer == -1)) return;
    throw ArgumentOutOfRangeException("layer", "The animator has only layer 0 (got " + std::to_string(layer) + ").");
}
} // namespace

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    _controller = std::move(controller);
    _state = 0;
    _normalizedTime = 0.0f;
}

int Animator::StringToHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // Reading bytes as unsigned gives the same hash whether plain char is signed or not, and the
    // unsigned multiplication wraps by definition.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    int result;
    // Copies the bits unchanged, so about half of the possible hashes come out negative.
    std::memcpy(&result, &hash, sizeof result);
    return result;
}

const RuntimeAnimatorController::State* Animator::CurrentState() const {
    // An empty controller leaves _state at 0 with nothing to index, so the range is checked at
    // each use.
    if (!_controller || _state < 0 || _state >= static_cast<int>(_controller->states().size())) return nullptr;
    return &_controller->states()[static_cast<std::size_t>(_state)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    CheckLayer(layer, false);
    AnimatorStateInfo info;
    const auto* state = CurrentState();
    if (!state) return info;
    info.fullPathHash = StringToHash(kBaseLayerPrefix + state->name);
    info.shortNameHash = StringToHash(state->name);
    info.normalizedTime = _normalizedTime;
    info.length = state->length;
    info.loop = state->loop;
    return info;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    CheckLayer(layer, true);
    if (_controller) {
        const auto& states = _controller->states();
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Either form of the name matches, and the first matching state in controller order
            // wins.
            if (StringToHash(kBaseLayerPrefix + states[i].name) == stateHash || StringToHash(states[i].name) == stateHash) {
                _state = static_cast<int>(i);
                _normalizedTime = normalizedTime;
                return;
            }
        }
    }
    Debug::LogWarning("Animator.Play: no state with hash " + std::to_string(stateHash) + " on '" + name() + "'");
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Update() {
    const auto* state = CurrentState();
    // The negated test also stops a NaN length, and it keeps the division below from dividing by
    // zero.
    if (!state || !(state->length > 0.0f)) return;
    // With length 2 and speed 1, a frame of 0.5 seconds adds 0.25. The value is not wrapped or
    // clamped at 1, so it keeps counting passes, looping or not.
    _normalizedTime += Time::deltaTime() * _speed / state->length;
}

void Animator::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "controller", _controller);
    Field(visitor, "avatar", _avatar);
    Field(visitor, "speed", _speed);
}

} // namespace engine
