/*
 * Keeps the combo label and its animation in step with the counter, one change per turn of a loop
 * that ends on cancellation or once the counter is gone.
 */
#include "Game/Scenes/Game/UI/ComboGroup.h"

#include <string>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/UI/NextEventAsync.h"

namespace Vortane::Scenes::Game::UI {

void ComboGroup::InjectFields(engine::Injector& inject) {
    inject(_comboCounter);
    inject(_settings);
}

void ComboGroup::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_countText", _countText);
    engine::Field(visitor, "_animationDirector", _animationDirector);
}

void ComboGroup::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> ComboGroup::MainTask(engine::CancellationToken ct) {
    for (;;) {
        auto* counter = _comboCounter.get();
        if (!counter) co_return;
        // Each turn subscribes afresh and is handed the current count first; without Skip(1) the
        // wait would end at once and the loop would spin on an unchanged value.
        co_await engine::NextEventAsync(counter->Count().AsObservable().Skip(1), ct);
        // The counter may have been destroyed during the wait, so the handle is resolved again.
        counter = _comboCounter.get();
        if (!counter) co_return;
        const std::int32_t count = counter->count();
        if (auto* text = _countText.get()) text->SetText(std::to_string(count));
        if (count >= _settings->startComboCount()) {
            if (auto* director = _animationDirector.get()) {
                // Rewinding first lets a quick second hit restart an animation still under way.
                director->SetTime(0);
                director->Play();
            }
        }
    }
}

} // namespace Vortane::Scenes::Game::UI
