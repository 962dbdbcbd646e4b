#pragma once
#include <functional>
#include <optional>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/Render/Renderer.h"
#include "Foundation/SubtractiveRandom.h"

namespace Vortane::Scenes::Game {

class EnemyController;

/// An enemy's reaction to the first stroke of the player's blade that reaches its body: detects it
/// once and hands it out as a one-shot stream of the hitting collider; the concrete reactions decide
/// what happens to the body. Game thread.
class AttackReactor : public engine::Behaviour, public engine::Injectable {
public:
    /// The enemy body (null before injection or once gone).
    EnemyController* controller() const noexcept { return _controller.get(); }

    /// Completes with the first blade collider that hit the body; a subscriber arriving after the
    /// hit gets that collider at once.
    virtual engine::Observable<engine::Handle<engine::Collider>> TriggerAsObservable();
    /// The reaction, bound to `ct`; started once per enemy after the level's start, not awaited.
    virtual engine::Task<> ReactLoopTask(engine::CancellationToken ct) = 0;

    /// One uniform draw in [min, max) from this reactor's own generator, seeded with its instance id.
    float GetRandomRange(float min, float max);

    /// Injected initialiser: arms the hit detection on the body's collider.
    void Construct() override;
    void InjectFields(engine::Injector& inject) override;

protected:
    /// Whether `other` is a blade collider that counts for this reactor now.
    bool IsQualifyingHit(const engine::Collider* other) const;
    /// From the next frame on, samples `renderer` once per update; the first sample that finds it
    /// seen by no camera runs `action` once. Ends with this reactor or the renderer.
    void WatchOutOfView(engine::Handle<engine::Renderer> renderer, std::function<void()> action);

    engine::Handle<EnemyController> _controller;
    engine::AsyncSubject<engine::Handle<engine::Collider>> trigger;

private:
    std::optional<SubtractiveRandom> _random;
};

} // namespace Vortane::Scenes::Game
