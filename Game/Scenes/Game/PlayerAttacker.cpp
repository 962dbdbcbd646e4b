/*
 * Reads the primary pointer button for two purposes. A loop started at construction measures each
 * press and publishes short ones as taps; separately, a combo started by a subscriber plays
 * motions in a row, moving on when the button is released in time. The two share no state, and a
 * tap starts no combo by itself: that is up to whoever listens.
 */
#include "Game/Scenes/Game/PlayerAttacker.h"

#include <cmath>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Async/WhenAny.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Time.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

PlayerAttacker::Settings PlayerAttacker::Settings::FromJson(const AuthoredJson& fields) {
    Settings settings;
    fields.Read("keyCode", settings._keyCode);
    return settings;
}

void PlayerAttacker::InjectFields(engine::Injector& inject) {
    inject(_settings);
    inject(_timeline);
}

void PlayerAttacker::Construct() { TapTask(GetCancellationTokenOnDestroy()).Forget(this); }

bool PlayerAttacker::TriggerInput() const { return engine::Input::GetMouseButtonUp(0); }

engine::Task<> PlayerAttacker::TapTask(engine::CancellationToken ct) {
    for (;;) {
        co_await engine::WaitUntil([] { return engine::Input::GetMouseButtonDown(0); }, ct);
        const float pressed = engine::Time::time();
        bool released = false;
        co_await engine::WaitUntil(
            [&] {
                // Time is tested before the release, so a release seen on the frame where the
                // limit is reached is no tap. Pressed at 2.0 s, a release at 2.2 s counts and one
                // at 2.4 s does not.
                if (engine::Time::time() - pressed >= kTapSeconds) return true;
                released = engine::Input::GetMouseButtonUp(0);
                return released;
            },
            ct);
        if (released) _trigger.OnNext(engine::Unit{});
    }
}

engine::Observable<engine::Unit> PlayerAttacker::AttackAsync() {
    engine::Handle<PlayerAttacker> self(this);
    return engine::Observable<engine::Unit>([self](engine::detail::SinkPtr<engine::Unit> sink) {
        // The handle is checked at subscription, which may come after the component is gone; the
        // stream then completes without a value.
        if (!self) {
            sink->Completed();
            return engine::Disposable();
        }
        auto cts = std::make_shared<engine::CancellationTokenSource>();
        // Whether this combo has ended; a late disposal must not clear the flag of a newer combo.
        auto over = std::make_shared<bool>(false);
        // Raised before the run starts, since the run itself clears it at the end.
        self->_isAttacking = true;
        auto run = [](engine::Handle<PlayerAttacker> attacker, std::shared_ptr<engine::CancellationTokenSource> source,
                      std::shared_ptr<bool> ended, engine::detail::SinkPtr<engine::Unit> down) -> engine::Task<> {
            co_await attacker->AttackAsyncTask(source->Token());
            *ended = true;
            // The component may have been destroyed during the combo, so the handle is tested
            // again.
            if (attacker) attacker->_isAttacking = false;
            down->Next(engine::Unit{});
            down->Completed();
        };
        run(self, cts, over, sink).Forget(self.get());
        return engine::Disposable([self, cts, over] {
            cts->Cancel();
            if (!*over && self) self->_isAttacking = false;
            *over = true;
        });
    });
}

engine::Task<> PlayerAttacker::ReleaseWindowTask(float minMotionDuration, engine::CancellationToken ct) {
    // Releases during this delay do not count. A minimum of 0.35 s becomes 350 ms, rounded to the
    // nearest millisecond.
    co_await engine::Delay(static_cast<int>(std::lround(minMotionDuration * 1000.0f)), false, ct);
    // Accepts a release on the very frame the delay ends.
    if (TriggerInput()) co_return;
    co_await engine::WaitUntil([this] { return TriggerInput(); }, ct);
}

engine::Task<> PlayerAttacker::AttackAsyncTask(engine::CancellationToken ct) {
    auto& combos = _timeline->combos();
    if (combos.empty()) {
        co_await engine::NextFrame(ct);
        co_return;
    }
    std::size_t i = 0;
    for (;;) {
        PlayerTimeline::Data& d = combos[i];
        auto motion = _timeline->PlayTask(d, true, ct);
        auto window = ReleaseWindowTask(d.minMotionDuration(), ct);
        const int first = co_await engine::WhenAny(std::move(motion), std::move(window));
        // Index 0 is the motion: it ended before any accepted release, so the chain stops.
        if (first == 0) co_return;
        // With three motions the order is 0, 1, 2, then 0 again.
        i = (i + 1) % combos.size();
    }
}

} // namespace Vortane::Scenes::Game
