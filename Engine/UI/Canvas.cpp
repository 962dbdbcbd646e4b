#include "Engine/UI/Canvas.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/FieldVisitor.h"

namespace engine {

namespace {
// Never freed: a canvas may outlive the statics of the program (a runtime freed at exit).
std::vector<Canvas*>& Registry() {
    static auto* canvases = new std::vector<Canvas*>();
    return *canvases;
}
} // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
    auto& canvases = Registry();
    if (auto it = std::find(canvases.begin(), canvases.end(), this); it != canvases.end()) canvases.erase(it);
}

const std::vector<Canvas*>& Canvas::all() noexcept { return Registry(); }

void Canvas::VisitFields(FieldVisitor& visitor) { Field(visitor, "sortingOrder", _sortingOrder); }

Rect Canvas::ScreenRect() {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

} // namespace engine
