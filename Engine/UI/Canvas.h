#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

namespace engine {

/// The root of a UI tree drawn over the whole screen: its rectangle is the screen, whatever its
/// own rectangle transform says, and canvas pixels are screen pixels. Graphics below it take
/// pointer events; between canvases, the higher `sortingOrder` is on top.
class Canvas final : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// Every canvas that exists, in every scene and state, in no particular order. Game thread.
    static const std::vector<Canvas*>& all() noexcept;

    void VisitFields(FieldVisitor& visitor) override;

    /// Draw and hit order among canvases (higher on top).
    int sortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// The screen rectangle, from (0, 0) to the current screen size.
    static Rect ScreenRect();

private:
    int _sortingOrder = 0;
};

} // namespace engine
