/*
 * Turns a stream of kill signals into a combo count. Each signal raises a reactive property, and
 * the property's own change stream restarts a one-shot timer that writes 0 back. The counter
 * therefore reacts to its own writes, and the positive-value filter keeps that reset from arming
 * another timer.
 */
#include "Game/Scenes/Game/ComboCounter.h"

#include <cmath>
#include <limits>

#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Game/KillEnemySignal.h"

namespace Vortane::Scenes::Game {

std::optional<std::int64_t> ComboCounter::CountdownMilliseconds(float seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double ms = std::round(double{seconds} * 1000.0);
    if (ms < 0) return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (ms >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(ms);
}

void ComboCounter::InjectFields(engine::Injector& inject) {
    inject(_settings);
    inject(_signalBus);
}

void ComboCounter::Construct() {
    _signalBus->Subscribe<KillEnemySignal>([this](const KillEnemySignal&) { setCount(count() + 1); }).AddTo(this);
    // The property hands a new subscriber its current value first; Skip(1) drops it, so only later
    // changes arm the timer.
    _Count.AsObservable()
        .Skip(1)
        .Where([](const std::int32_t& value) { return value > 0; })
        .Subscribe([this](const std::int32_t&) {
            // Disposed before the duration is checked, so a duration that yields no countdown also
            // leaves no older timer running.
            _countdown.Dispose();
            const auto ms = CountdownMilliseconds(_settings->comboDuration());
            if (!ms) return;
            _countdown = engine::Timer(static_cast<float>(static_cast<double>(*ms) / 1000.0))
                             .Subscribe([this](const long&) { setCount(0); });
        })
        .AddTo(this);
    engine::Disposable([this] { _countdown.Dispose(); }).AddTo(this);
}

} // namespace Vortane::Scenes::Game
