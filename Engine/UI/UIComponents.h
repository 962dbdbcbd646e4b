#pragma once

namespace engine {

/// The UI library's loadable components.
struct UIComponents {
    /// Registers Canvas, Graphic, Image, Text, CanvasGroup and EventSystem with the
    /// ComponentRegistry. Start-up, game thread.
    static void Register();
};

} // namespace engine
