/*
 * Opens an SDL window with an OpenGL 3.3 core context and feeds its events to the engine. The
 * constructor checks for a display, starts SDL's video and event subsystems, then makes the window
 * and the context, undoing the finished steps before it throws. Afterwards PumpEvents drains the
 * event queue into the runtime's input and pause state, and Present shows the drawn frame. The
 * drawable size in pixels and the pixels-per-point scale are shared state: set at construction,
 * refreshed on resize and used to convert mouse positions.
 */
#include "Engine/Render/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Application.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/GraphicsContextException.h"
#include "Engine/Render/ScreenScaling.h"

namespace engine {
namespace {
// Letters, digits and function keys are mapped by their offset in the range, which needs the
// matching KeyCode values to be consecutive and in the same order: SDLK_c is 2 past SDLK_a and
// becomes KeyCode::A + 2. A key outside the ranges and the table gives KeyCode::None.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
    }
}

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display SDL quietly picks a driver that shows nothing; say so at once instead.
void RequireDisplay() {
    if (HasEnv("SDL_VIDEODRIVER")) return; // the user chose a driver: let SDL answer for it
#if defined(__linux__)
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
        throw GraphicsContextException(
            "No display to open the game window on: neither DISPLAY nor WAYLAND_DISPLAY is set. "
            "Run with --headless to play without a window.");
#endif
}
} // namespace

// Keeps the SDL types in this source file, so that code including the header does not need SDL's.
struct GameWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    float pointScale = 1.0f; // drawable pixels per window point (high-density screens)
};

GameWindow::GameWindow(const std::string& title, int width, int height) : _impl(std::make_unique<Impl>()) {
    RequireDisplay();
    // Used only in the error messages below; DISPLAY is the one named when both variables are set.
    const std::string display = HasEnv("WAYLAND_DISPLAY") && !HasEnv("DISPLAY") ? std::string("Wayland display '") + std::getenv("WAYLAND_DISPLAY") + "'"
                                : HasEnv("DISPLAY") ? std::string("display '") + std::getenv("DISPLAY") + "'"
                                                    : std::string("the display");
#if defined(__linux__)
    // The one display system the environment names, so that SDL does not wander off to others
    // (which print their own complaints) when that display cannot be reached.
    if (!HasEnv("SDL_VIDEODRIVER") && HasEnv("DISPLAY") != HasEnv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, HasEnv("DISPLAY") ? "x11" : "wayland");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw GraphicsContextException("Cannot open the game window on " + display + ": " + SDL_GetError() +
                                       ". Run with --headless to play without a window.");
    const char* driver = SDL_GetCurrentVideoDriver();
    // Initialisation can succeed with a driver that has no visible output, so success alone is not
    // enough. This also turns down such a driver when SDL_VIDEODRIVER asked for it.
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        // A constructor that throws never reaches the destructor, so each failure from here on has
        // to release what was already started.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw GraphicsContextException("Cannot open the game window on " + display + ": the video driver '" + driver +
                                       "' shows no window. Run with --headless to play without one.");
    }
    // Fit the window to the display's usable area, keeping the portrait aspect.
    SDL_Rect usable{};
    // One factor for both sides keeps the aspect, and the cap of 1 means the window is never
    // enlarged. A 1080 x 1920 request on a usable area of 1920 x 1040 gets min(1, 0.498, 1.636) =
    // 0.498 and opens at 538 x 956. If the query fails, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float scale = std::min({1.0f, 0.92f * usable.h / static_cast<float>(height),
                                      0.92f * usable.w / static_cast<float>(width)});
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    // These attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_impl->window) {
        // Copied before the cleanup, since later SDL calls may overwrite the error text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw GraphicsContextException("Cannot open the game window: " + error);
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(_impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw GraphicsContextException("Cannot create an OpenGL 3.3 core context for the window: " + error);
    }
    SDL_GL_GetDrawableSize(_impl->window, &_width, &_height);
    // `width` is in window points and `_width` in pixels: 500 points with a drawable 1000 pixels
    // wide give a scale of 2.
    _impl->pointScale = width > 0 ? static_cast<float>(_width) / width : 1.0f;
}

GameWindow::~GameWindow() {
    // The context goes before the window it was made for, and the subsystems last.
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::MakeCurrent() {
    // Skips the switch when this context is already current on the thread.
    if (SDL_GL_GetCurrentContext() != _impl->context) SDL_GL_MakeCurrent(_impl->window, _impl->context);
}

bool GameWindow::PumpEvents(Runtime& runtime) {
    auto& input = runtime.input();
    const float s = _impl->pointScale;
    // SDL reports the mouse in window points, while `_width` and `_height` are pixels, hence the
    // scaling first.
    auto toScreen = [&](int x, int y) { return ScreenScaling::ToScreen(x * s, y * s, _width, _height); };
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        // The loop goes on after a quit, so events queued behind it are still handled in this
        // call.
        case SDL_QUIT: open = false; break;
        case SDL_MOUSEMOTION: input.SetPointerPosition(toScreen(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Left is 0, right is 1, and the middle or any extra button is 2.
            const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The position is set before the press or release, so that the button change happens
            // where the click was, even without a preceding motion event.
            input.SetPointerPosition(toScreen(event.button.x, event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) input.PressPointer(button);
            else input.ReleasePointer(button);
            break;
        }
        case SDL_KEYDOWN:
            // The system's auto-repeat is dropped, so a key held down counts as one press.
            if (!event.key.repeat) input.PressKey(MapKey(event.key.keysym.sym));
            break;
        case SDL_KEYUP: input.ReleaseKey(MapKey(event.key.keysym.sym)); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int points = 0, unused = 0;
                SDL_GetWindowSize(_impl->window, &points, &unused);
                SDL_GL_GetDrawableSize(_impl->window, &_width, &_height);
                // With a window width of zero the previous scale stays, which avoids dividing by
                // zero.
                if (points > 0) _impl->pointScale = static_cast<float>(_width) / points;
                ScreenScaling::Fit(_width, _height);
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                runtime.SetApplicationPaused(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                runtime.SetApplicationPaused(false);
            }
            break;
        default: break;
        }
    }
    return open;
}

void GameWindow::ApplyVSync(int vSyncCount) {
    // `_vSync` starts at -2, so a first call with 0 or more always reaches SDL; later calls do so
    // only on a change.
    if (vSyncCount == _vSync) return;
    _vSync = vSyncCount;
    // Any positive count becomes an interval of 1. SDL applies it to the current context, so this
    // window's context must be current here.
    SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0);
}

void GameWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(_impl->window, title.c_str()); }

void GameWindow::Present() { SDL_GL_SwapWindow(_impl->window); }

} // namespace engine
