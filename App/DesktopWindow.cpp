/*
 * Owns an SDL window with its OpenGL context and turns SDL events into engine input. The
 * constructor sets up SDL, the window and the context in that order, and the destructor undoes
 * them in reverse. PumpEvents drains the event queue into the runtime's input, keeps the stored
 * drawable size current and pauses the runtime while minimised. Present uses that stored size for
 * its viewport, so a resize shows once its event has been pumped.
 */
#include "App/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

#include "Engine/Core/Application.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Runtime.h"

namespace app {
namespace {
// Letters, digits and function keys are mapped by their distance from the first of their range:
// SDLK_c lies 2 after SDLK_a and becomes KeyCode::A + 2. This needs both enumerations to be
// contiguous there. Keys without a mapping give None.
engine::KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE: return engine::KeyCode::Space;
    case SDLK_RETURN: return engine::KeyCode::Return;
    case SDLK_ESCAPE: return engine::KeyCode::Escape;
    case SDLK_BACKSPACE: return engine::KeyCode::Backspace;
    case SDLK_TAB: return engine::KeyCode::Tab;
    case SDLK_LSHIFT: return engine::KeyCode::LeftShift;
    case SDLK_RSHIFT: return engine::KeyCode::RightShift;
    case SDLK_LCTRL: return engine::KeyCode::LeftControl;
    case SDLK_RCTRL: return engine::KeyCode::RightControl;
    case SDLK_UP: return engine::KeyCode::UpArrow;
    case SDLK_DOWN: return engine::KeyCode::DownArrow;
    case SDLK_LEFT: return engine::KeyCode::LeftArrow;
    case SDLK_RIGHT: return engine::KeyCode::RightArrow;
    default: return engine::KeyCode::None;
    }
}
} // namespace

// Keeps the SDL types out of the header.
struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

DesktopWindow::DesktopWindow(const std::string& title, int width, int height)
    : _impl(std::make_unique<Impl>()), _width(width), _height(height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set beforehand.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_impl->window) {
        // The message is copied before the clean-up, since later SDL calls can change it. A
        // constructor that throws gets no destructor call, so each failure path releases by hand
        // what was made so far.
        std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("Cannot open the game window: " + error);
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(_impl->window);
        SDL_Quit();
        throw std::runtime_error("Cannot create an OpenGL 3.3 core context: " + error);
    }
    // On a high-density display the drawable can be larger than the size asked for: 1280x720 may
    // become 2560x1440 pixels. The stored size is the drawable one.
    SDL_GL_GetDrawableSize(_impl->window, &_width, &_height);
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it was created for, and SDL itself last.
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_Quit();
}

bool DesktopWindow::PumpEvents(engine::Runtime& runtime) {
    auto& input = runtime.input();
    SDL_Event event;
    // A quit event only clears this flag; the loop still drains the remaining events.
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: open = false; break;
        case SDL_MOUSEMOTION:
            // SDL counts y downwards from the top. Subtracting it from _height makes it count
            // upwards: with a height of 720, y 100 becomes 620.
            input.SetPointerPosition({static_cast<float>(event.motion.x), static_cast<float>(_height - event.motion.y), 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Left is 0 and right is 1; the middle button and any further ones share 2.
            int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The position is set before the press or release, so the click lands where it
            // happened even without a preceding motion event.
            input.SetPointerPosition({static_cast<float>(event.button.x), static_cast<float>(_height - event.button.y), 0});
            if (event.type == SDL_MOUSEBUTTONDOWN) input.PressPointer(button);
            else input.ReleasePointer(button);
            break;
        }
        case SDL_KEYDOWN:
            // SDL repeats the key-down event while a key is held; skipping the repeats makes a
            // held key a single press.
            if (!event.key.repeat) input.PressKey(MapKey(event.key.keysym.sym));
            break;
        case SDL_KEYUP: input.ReleaseKey(MapKey(event.key.keysym.sym)); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Updates the size used by Present and the engine's screen size together, so that
                // they agree.
                SDL_GL_GetDrawableSize(_impl->window, &_width, &_height);
                engine::Screen::SetSize(_width, _height);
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

void DesktopWindow::ApplyVSync(int vSyncCount) {
    // The swap interval is set only when the count changes. The field starts at -2, so a first
    // call with 0 or 1 gets through.
    if (vSyncCount == _vSync) return;
    _vSync = vSyncCount;
    // Any positive count becomes an interval of 1.
    SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0);
}

void DesktopWindow::Present() {
    // Set on every call, so that a changed window size applies to the next frame shown.
    glViewport(0, 0, _width, _height);
    glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(_impl->window);
}

} // namespace app
