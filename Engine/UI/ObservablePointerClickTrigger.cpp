#include "Engine/UI/ObservablePointerClickTrigger.h"

#include "Engine/Async/CompletionSource.h"
#include "Engine/Reactive/Disposable.h"

namespace engine {

ObservablePointerClickTrigger& ObservablePointerClickTrigger::Of(SceneObject& object) {
    if (auto* trigger = object.GetComponent<ObservablePointerClickTrigger>()) return *trigger;
    return *object.AddComponent<ObservablePointerClickTrigger>();
}

Task<PointerEventData> ObservablePointerClickTrigger::OnPointerClickAsync(CancellationToken token) const {
    token.ThrowIfCancellationRequested();
    CompletionSource<PointerEventData> click;
    ScopedDisposable subscription(_clicks.Subscribe([click](const PointerEventData& data) mutable { click.TrySetResult(data); },
                                                    {}, [click]() mutable { click.TrySetCanceled(); }));
    auto registration = token.Register([click]() mutable { click.TrySetCanceled(); });
    co_return co_await click;
}

} // namespace engine
