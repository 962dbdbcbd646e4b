#pragma once
#include <filesystem>
#include <memory>

namespace engine {

class SceneRenderer;

/// The UI pass: draws every active, enabled Canvas of the current runtime's scenes over the
/// scene, lowest sortingOrder first (ties in scene order), each canvas's subtree depth first so
/// that children lie over their parents. Images fill their screen rectangle with their texture
/// (or plain colour); text labels draw their string with the UI font at their font size and
/// alignment; both are tinted by their colour times the opacity of the canvas groups above them,
/// and a graphic at opacity 0 draws nothing. Canvases are laid out in screen units, which the
/// pass stretches over the whole framebuffer (ScreenScaling); text is rasterised at the
/// framebuffer's resolution. Game thread.
class UiRenderer {
public:
    /// Adds the pass to `renderer` (removed again on destruction). A font file that is missing or
    /// cannot be read is logged as an error naming the file; text labels then draw nothing and
    /// the rest of the UI goes on.
    explicit UiRenderer(SceneRenderer& renderer, std::filesystem::path fontPath = DefaultFontPath());
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// The game's UI font: DejaVu Sans Bold from the fonts-dejavu-core package
    /// (/usr/share/fonts/truetype/dejavu), unless VORTANE_FONT names another file.
    static std::filesystem::path DefaultFontPath();
    /// Whether the font loaded (false after the logged error).
    bool hasFont() const noexcept;

private:
    struct Impl;
    SceneRenderer& _renderer;
    std::unique_ptr<Impl> _impl;
    int _overlay = 0;
};

} // namespace engine
