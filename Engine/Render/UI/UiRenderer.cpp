/*
 * Draws the UI over the finished scene, as an overlay registered with the scene renderer. Each
 * frame Draw gathers the enabled canvases, orders them, sets up blending and the shader, and walks
 * each canvas's objects; every image or label ends as one textured quad. Labels are rasterised by
 * SDL_ttf into textures kept by text and pixel size, and dropped after a spell without use. Font
 * trouble is logged and stops the labels only, while images go on drawing. The GL context must be
 * current when the GL objects are made, used and deleted.
 */
#include "Engine/Render/UI/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/detail/GlResources.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace engine {
namespace {
// Maps screen units to clip space with y up: on a 1080 x 1920 screen, (540, 960) lands at (0, 0)
// and (1080, 1920) at (1, 1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The colour multiplies the texel, so a white texel shows the plain colour, and white glyphs take
// the label's colour while their alpha keeps the edges smooth.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor * texture(uTexture, vUv); }
)";

// The test in Draw is strictly greater: a text last used 120 frames ago stays, one at 121 goes.
constexpr long kForgetTextAfterFrames = 120;

// `size` is in framebuffer pixels, not canvas units, so resizing the window can make new entries
// for the same labels.
struct TextKey {
    std::string text;
    int size;
    bool operator<(const TextKey& other) const { return std::tie(size, text) < std::tie(other.size, other.text); }
};
struct RenderedText {
    std::shared_ptr<Texture> texture; // white glyphs, coverage in alpha
    long lastUsedFrame = 0;
};
} // namespace

struct UiRenderer::Impl {
    detail::GlProgram program{kVertex, kFragment, "UI"};
    detail::GpuTextureCache textures;
    GLuint vao = 0, buffer = 0, white = 0;
    std::filesystem::path fontPath;
    // Guards every label in DrawGraphic; Font clears it when a size fails to open, and nothing
    // sets it again after construction.
    bool fontOk = false;
    bool ttfStarted = false;
    std::map<int, TTF_Font*> fonts;
    std::map<TextKey, RenderedText> texts;
    long frame = 0;
    // Reset at the start of Draw and read by the overlay callback once Draw returns.
    int drawCalls = 0;
    float pixelsPerUnit = 1.0f; // framebuffer pixels per screen unit (ScreenScaling)

    Impl() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Room for one quad: 4 corners of x, y, u, v. Quad overwrites it for each draw, so the
        // storage is allocated once.
        glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
        glBindVertexArray(0);
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps; with this single level the texture would
        // be incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    ~Impl() {
        // Fonts must be closed while the library is still running, hence before TTF_Quit.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (ttfStarted) TTF_Quit();
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &buffer);
        glDeleteTextures(1, &white);
    }

    // Opens each size once and keeps it until destruction. A failure logs once and turns all
    // labels off through `fontOk`, rather than logging again for each label and frame.
    TTF_Font* Font(int size) {
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(fontPath.string().c_str(), size);
        if (!font) {
            Debug::LogError("UI font " + fontPath.string() + " cannot be read: " + TTF_GetError() + "; text labels are not drawn");
            fontOk = false;
            return nullptr;
        }
        fonts.emplace(size, font);
        return font;
    }

    // Returns the texture for a text at a pixel size, rasterising on first use. The entry is
    // stamped before the lookup succeeds, so a text in use is not dropped; after a failure it
    // stays without a texture and the next call tries again.
    std::shared_ptr<Texture> Rendered(const std::string& text, int size) {
        auto& entry = texts[TextKey{text, size}];
        entry.lastUsedFrame = frame;
        if (entry.texture) return entry.texture;
        TTF_Font* font = Font(size);
        if (!font) return nullptr;
        // A wrap width of 0 breaks lines only at newlines in the text.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (!glyphs) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0); // bytes r, g, b, a
        SDL_FreeSurface(glyphs);
        if (!rgba) return nullptr;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        // Copied row by row because a surface's pitch may be larger than w * 4, while Texture
        // wants packed rows.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        entry.texture = Texture::FromPixels(rgba->w, rgba->h, std::move(pixels));
        SDL_FreeSurface(rgba);
        return entry.texture;
    }

    // Draws one rectangle given by its bottom-left corner and size in screen units. Relies on the
    // program and vertex array that Draw has bound; the corners are in triangle strip order.
    void Quad(float x, float y, float w, float h, GLuint texture, const Color& color) {
        // Texture rows run top-first: the top edge samples v = 0.
        const float vertices[16] = {x, y, 0, 1, x + w, y, 1, 1, x, y + h, 0, 0, x + w, y + h, 1, 0};
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
        glUniform4f(program.Uniform("uColor"), color.r, color.g, color.b, color.a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls;
    }

    void DrawGraphic(Graphic& graphic) {
        Color color = graphic.color();
        // Fades from enclosing groups multiply the graphic's own alpha; at zero nothing would
        // show, so the draw is skipped.
        color.a *= CanvasGroup::EffectiveAlpha(graphic.sceneObject());
        if (color.a <= 0.0f) return;
        const Rect rect = graphic.screenRect();
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            if (rect.width <= 0 || rect.height <= 0) return;
            // An image without a texture becomes a flat rectangle of its colour, through the 1 x 1
            // white texture.
            const GLuint texture = image->texture() ? textures.Get(image->texture(), frame) : white;
            Quad(rect.x, rect.y, rect.width, rect.height, texture, color);
        } else if (auto* label = dynamic_cast<Text*>(&graphic)) {
            if (label->text().empty() || !fontOk) return;
            // Glyphs are drawn at the framebuffer's own resolution, so they stay crisp at any scale.
            const int pixelSize = std::max(1, static_cast<int>(std::lround(std::max(1, label->fontSize()) * pixelsPerUnit)));
            auto texture = Rendered(label->text(), pixelSize);
            if (!texture) return;
            // Back from pixels to screen units: at 0.5 pixels per unit, a label of size 40 is
            // rasterised at 20, and a 100 x 24 texture covers 200 x 48 units.
            const float w = texture->width() / pixelsPerUnit, h = texture->height() / pixelsPerUnit;
            // Relies on the alignment values running row by row from upper left: 5 gives column 2
            // and band 1, the right of the middle band.
            const int anchor = static_cast<int>(label->alignment());
            const int column = anchor % 3, band = anchor / 3; // left/centre/right; upper/middle/lower
            const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
            // y grows upwards, so the upper band hangs the text from rect.y + rect.height and the
            // lower band rests it on rect.y.
            const float y = band == 0 ? rect.y + rect.height - h : band == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
            // Whole framebuffer pixels, so that glyphs are not resampled.
            Quad(std::floor(x * pixelsPerUnit) / pixelsPerUnit, std::floor(y * pixelsPerUnit) / pixelsPerUnit, w, h,
                 textures.Get(texture, frame), color);
        }
    }

    // Paints an object before its children, and children in order, so later ones cover earlier
    // ones. An inactive object hides everything below it.
    void DrawSubtree(SceneObject& object, bool isRoot) {
        if (!object.activeInHierarchy()) return;
        if (!isRoot && object.GetComponent<Canvas>()) return; // a nested canvas draws in its own turn
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->enabled()) DrawGraphic(*graphic);
        for (auto& child : object.children()) DrawSubtree(*child, false);
    }

    /// Where a walk of the active scene, then the persistent one, meets the object of a canvas:
    /// the scene, the root's place among the roots and the place of each object below it; empty
    /// when the object is in neither scene. A walk meets an object before everything below it.
    static std::vector<std::size_t> TreePlace(Runtime& runtime, const SceneObject& object) {
        std::vector<std::size_t> place;
        const SceneObject* root = &object;
        // Indices are gathered from the object upwards and reversed at the end: child 2 of root 1
        // in the active scene pushes 2, 1, 0 and yields {0, 1, 2}.
        for (; root->parent(); root = root->parent()) place.push_back(root->transform().GetSiblingIndex());
        const Scene* scenes[] = {&runtime.activeScene(), &runtime.persistentScene()};
        for (std::size_t s = 0; s < 2; ++s) {
            const auto& roots = scenes[s]->roots();
            for (std::size_t r = 0; r < roots.size(); ++r)
                if (roots[r].get() == root) {
                    place.push_back(r);
                    place.push_back(s);
                    std::reverse(place.begin(), place.end());
                    return place;
                }
        }
        return {};
    }

    /// The enabled canvases of active objects in the runtime's scenes, in the order a walk of the
    /// scenes (an object's components, then its children) meets them; found from the canvases
    /// there are rather than from every object of the scenes.
    static std::vector<Canvas*> CollectCanvases(Runtime& runtime) {
        // Each entry holds the tree place, the canvas's index among its object's components, and
        // the canvas; the first two form the sort key.
        std::vector<std::tuple<std::vector<std::size_t>, std::size_t, Canvas*>> found;
        for (Canvas* canvas : Canvas::all()) {
            const SceneObject& object = canvas->sceneObject();
            if (canvas->IsDestroyRequested() || !canvas->enabled() || !object.activeInHierarchy()) continue;
            auto place = TreePlace(runtime, object);
            if (place.empty()) continue;
            const auto& components = object.components();
            std::size_t component = 0;
            while (component < components.size() && components[component].get() != canvas) ++component;
            found.emplace_back(std::move(place), component, canvas);
        }
        // Places compare element by element and a prefix sorts first, so {0, 1} comes before {0,
        // 1, 2}: a parent's canvas precedes those below it. The component index separates canvases
        // on one object.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b)); });
        std::vector<Canvas*> canvases;
        for (auto& entry : found) canvases.push_back(std::get<2>(entry));
        return canvases;
    }

    void Draw(int width, int height) {
        // Advanced before any drawing, so that whatever is used now is stamped with this frame's
        // number.
        ++frame;
        drawCalls = 0;
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime) return;
        std::vector<Canvas*> canvases = CollectCanvases(*runtime);
        if (!canvases.empty()) {
            // Lower orders are painted first and end up underneath. The sort must be stable, since
            // canvases of equal order keep the tree order from CollectCanvases.
            std::stable_sort(canvases.begin(), canvases.end(),
                             [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
            // Paint order alone decides what covers what, so depth testing is off.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Layout is in screen units; the whole screen maps onto the framebuffer.
            const float screenWidth = static_cast<float>(std::max(1, Screen::width()));
            const float screenHeight = static_cast<float>(std::max(1, Screen::height()));
            // The height alone sets the scale, for both axes: 960 pixels over 1920 units gives
            // 0.5. This fits because ScreenScaling::Fit makes the screen's width follow the
            // framebuffer's aspect.
            pixelsPerUnit = static_cast<float>(height) / screenHeight;
            (void)width;
            program.Use();
            glUniform2f(program.Uniform("uScreen"), screenWidth, screenHeight);
            glUniform1i(program.Uniform("uTexture"), 0);
            glBindVertexArray(vao);
            for (Canvas* canvas : canvases) DrawSubtree(canvas->sceneObject(), true);
            glBindVertexArray(0);
            glDisable(GL_BLEND);
        }
        // Runs even when no canvas is left, so the texts of a closed UI are released too. erase
        // returns the next entry, which keeps the iterator valid.
        for (auto it = texts.begin(); it != texts.end();)
            it = frame - it->second.lastUsedFrame > kForgetTextAfterFrames ? texts.erase(it) : std::next(it);
        textures.Collect(frame);
    }
};

UiRenderer::UiRenderer(SceneRenderer& renderer, std::filesystem::path fontPath) : _renderer(renderer) {
    // Impl's constructor issues GL calls, so the context has to be current first.
    renderer.context().MakeCurrent();
    _impl = std::make_unique<Impl>();
    _impl->fontPath = std::move(fontPath);
    // A missing library or font does not throw. When the file exists, opening it at size 14 tests
    // that it can be read, and that font stays in the map for later use.
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("The text library does not start: ") + TTF_GetError() + "; text labels are not drawn");
    } else {
        _impl->ttfStarted = true;
        std::error_code error;
        if (!std::filesystem::is_regular_file(_impl->fontPath, error))
            Debug::LogError("UI font " + _impl->fontPath.string() +
                            " is missing (install fonts-dejavu-core, or point VORTANE_FONT at a .ttf file); text labels are not drawn");
        else
            _impl->fontOk = _impl->Font(14) != nullptr;
    }
    // The callback captures `this`, so it must not outlive this object; the destructor removes it
    // by the id kept here.
    _overlay = renderer.AddOverlay([this](int width, int height) {
        _impl->Draw(width, height);
        _renderer.CountDrawCalls(_impl->drawCalls);
    });
}

// The overlay goes first so that no frame can call into a destroyed Impl; the context is then made
// current because Impl deletes GL objects.
UiRenderer::~UiRenderer() {
    _renderer.RemoveOverlay(_overlay);
    _renderer.context().MakeCurrent();
    _impl.reset();
}

std::filesystem::path UiRenderer::DefaultFontPath() {
    // A variable that is set but empty counts as unset.
    if (const char* font = std::getenv("VORTANE_FONT"); font && *font) return font;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool UiRenderer::hasFont() const noexcept { return _impl->fontOk; }

} // namespace engine
