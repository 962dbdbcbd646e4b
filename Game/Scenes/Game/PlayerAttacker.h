#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/KeyCode.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Game/AuthoredJson.h"

namespace Vortane::Scenes::Game {

class PlayerTimeline;

/// The player's taps and combos: a press released within 0.3 s of game time raises a tap event;
/// a combo chains the combo motions for as long as the finger is lifted in each motion's open
/// window. Game thread, update phase.
class PlayerAttacker final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerAttacker)
public:
    /// The attack settings of the player.
    class Settings {
    public:
        /// An attack key; no behaviour reads it.
        engine::KeyCode keyCode() const noexcept { return _keyCode; }
        /// The record authored in `fields`, code defaults for absent fields.
        static Settings FromJson(const AuthoredJson& fields);

    private:
        engine::KeyCode _keyCode = engine::KeyCode::Space;
    };

    /// Longest press that still counts as a tap, seconds of game time (a press this long is none).
    static constexpr float kTapSeconds = 0.3f;

    /// One event per tap, raised from the frame update that sees the release.
    engine::Observable<engine::Unit> TriggerAsObservable() const { return _trigger.AsObservable(); }
    /// One combo, cold: subscribing starts it, it emits one value and completes when the combo ends
    /// by itself; disposing the subscription cancels it.
    engine::Observable<engine::Unit> AttackAsync();
    /// The combo chain: combo motion 0, then the next (wrapping) for each release in a motion's
    /// open window; ends when a motion ends without one. With no combo motion at all it plays
    /// nothing and ends at the next frame update.
    engine::Task<> AttackAsyncTask(engine::CancellationToken ct);
    /// Whether the primary pointer button was released in this frame.
    bool TriggerInput() const;
    /// True while a combo runs.
    bool isAttacking() const noexcept { return _isAttacking; }

    /// Injected initialiser: starts the tap loop for as long as this object lives.
    void Construct() override;
    void InjectFields(engine::Injector& inject) override;

private:
    engine::Task<> TapTask(engine::CancellationToken ct);
    engine::Task<> ReleaseWindowTask(float minMotionDuration, engine::CancellationToken ct);

    std::shared_ptr<const Settings> _settings;
    engine::Handle<PlayerTimeline> _timeline;
    engine::Subject<engine::Unit> _trigger;
    bool _isAttacking = false;
};

} // namespace Vortane::Scenes::Game
