#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/UI/IBeginDragHandler.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IEndDragHandler.h"

namespace engine {

/// Begin-drag, drag and end-drag events on its object as streams; each completes when the
/// trigger is destroyed. Game thread.
class ObservableDragTrigger final : public Component,
                                    public IBeginDragHandler,
                                    public IDragHandler,
                                    public IEndDragHandler {
    ENGINE_COMPONENT(ObservableDragTrigger)
public:
    /// The trigger of `object`, added when it has none.
    static ObservableDragTrigger& Of(SceneObject& object);

    /// Every later begin-drag on the object.
    Observable<PointerEventData> OnBeginDragAsObservable() const { return _beginDrag.AsObservable(); }
    /// Every later drag event (one per frame in which the pointer moves during a drag).
    Observable<PointerEventData> OnDragAsObservable() const { return _drag.AsObservable(); }
    /// Every later end-drag.
    Observable<PointerEventData> OnEndDragAsObservable() const { return _endDrag.AsObservable(); }

    void OnBeginDrag(const PointerEventData& eventData) override { _beginDrag.OnNext(eventData); }
    void OnDrag(const PointerEventData& eventData) override { _drag.OnNext(eventData); }
    void OnEndDrag(const PointerEventData& eventData) override { _endDrag.OnNext(eventData); }

protected:
    void OnDestroy() override;

private:
    Subject<PointerEventData> _beginDrag;
    Subject<PointerEventData> _drag;
    Subject<PointerEventData> _endDrag;
};

} // namespace engine
