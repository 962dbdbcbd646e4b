#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"

namespace Vortane {

/// Base of the game's UI components: gives each its own rectangle transform, looked up once and
/// cached for as long as it lives.
class CanvasElement : public engine::Behaviour {
public:
    /// The rectangle transform of this element's object, or null when it has none (then the next
    /// read looks again).
    engine::RectTransform* rectTransform() {
        if (auto* cached = _rectTransform.get()) return cached;
        _rectTransform = sceneObject().GetComponent<engine::RectTransform>();
        return _rectTransform.get();
    }

protected:
    CanvasElement() = default;

private:
    engine::Handle<engine::RectTransform> _rectTransform;
};

} // namespace Vortane
