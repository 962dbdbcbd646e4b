#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/UI/IPointerClickHandler.h"

namespace engine {

/// Pointer clicks on its object as a stream and as an awaitable. The stream completes when the
/// trigger is destroyed. Game thread.
class ObservablePointerClickTrigger final : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(ObservablePointerClickTrigger)
public:
    /// The trigger of `object`, added when it has none.
    static ObservablePointerClickTrigger& Of(SceneObject& object);

    /// Every later click on the object.
    Observable<PointerEventData> OnPointerClickAsObservable() const { return _clicks.AsObservable(); }
    /// The first click after this call. Cancelling `token`, or destroying the trigger, ends the
    /// wait with OperationCanceledException.
    Task<PointerEventData> OnPointerClickAsync(CancellationToken token = {}) const;

    void OnPointerClick(const PointerEventData& eventData) override { _clicks.OnNext(eventData); }

protected:
    void OnDestroy() override { _clicks.OnCompleted(); }

private:
    Subject<PointerEventData> _clicks;
};

} // namespace engine
