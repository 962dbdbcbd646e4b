#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/ReactiveProperty.h"
#include "Game/GameSettings.h"

namespace Vortane::Scenes::Game {

/// Counts the kills made in quick succession: each KillEnemySignal adds one, and `comboDuration`
/// seconds of scaled game time without a kill set the count back to 0. One per game scene. Game thread.
class ComboCounter final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(ComboCounter)
public:
    /// The count for observers; a new subscriber gets the current value first.
    engine::ReadOnlyReactiveProperty<std::int32_t> Count() const { return _Count.AsReadOnly(); }
    /// The current count.
    std::int32_t count() const noexcept { return _Count.Value(); }
    /// Sets the count; a change notifies the observers, and a positive new value restarts the countdown.
    void setCount(std::int32_t value) { _Count.SetValue(value); }

    /// The countdown for `seconds`, to the millisecond; none when it does not fit a time span
    /// (not finite, or more milliseconds than a 64-bit count holds), so such a combo never resets.
    static std::optional<std::int64_t> CountdownMilliseconds(float seconds);

    /// Injected initialiser: counts the kill signals and runs the countdown until the component goes.
    void Construct() override;
    void InjectFields(engine::Injector& inject) override;

private:
    std::shared_ptr<const GameSettings> _settings;
    std::shared_ptr<engine::SignalBus> _signalBus;
    engine::ReactiveProperty<std::int32_t> _Count{0};
    engine::Disposable _countdown;
};

} // namespace Vortane::Scenes::Game
