/*
 * Registers the UI component types with one call each, so a new loadable type needs its own line
 * here.
 */
#include "Engine/UI/UIComponents.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace engine {

void UIComponents::Register() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<EventSystem>();
    // Graphic is registered in its own right, beside its subclasses Image and Text.
    ComponentRegistry::Register<Graphic>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
}

} // namespace engine
