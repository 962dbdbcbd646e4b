/*
 * Builds an OpenGL 3.3 core context through EGL without any surface and gives it a framebuffer
 * object to draw into. The constructor obtains the process-wide display, creates the context,
 * makes it current and only then builds the framebuffer, because GL calls act on the current
 * context. Resize and the destructor make the context current first for the same reason. The
 * destructor destroys its own context but leaves the shared display running.
 */
#include "Engine/Render/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <mutex>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/GraphicsContextException.h"

namespace engine {
namespace {
// eglGetError reports on the latest EGL call of this thread and resets the code, so call this
// directly after the failure, before any other EGL call.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

// One surfaceless display for the process: terminating it would end every context made on it.
EGLDisplay SharedDisplay() {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    // A failed start also counts as done: it is not tried again, and later calls throw with the
    // same stored text.
    std::call_once(once, [] {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            failure = "EGL has no surfaceless platform (Mesa's EGL is needed: libegl-mesa0, libgl1-mesa-dri)";
            return;
        }
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) {
            failure = EglError("no surfaceless EGL display");
            return;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            failure = EglError("the surfaceless EGL display does not start");
            return;
        }
        // Set only after eglInitialize succeeds, so a value other than EGL_NO_DISPLAY means a
        // started display.
        display = d;
    });
    if (display == EGL_NO_DISPLAY)
        throw GraphicsContextException("Cannot create an offscreen OpenGL 3.3 context: " + failure);
    return display;
}
} // namespace

OffscreenContext::OffscreenContext(int width, int height) : _width(width), _height(height) {
    if (width < 1) throw ArgumentOutOfRangeException("width", "The framebuffer needs at least one pixel.");
    if (height < 1) throw ArgumentOutOfRangeException("height", "The framebuffer needs at least one pixel.");
    EGLDisplay display = SharedDisplay();
    // EGL's current API is per thread and starts as OpenGL ES; without this, eglCreateContext
    // would not make a desktop context.
    if (!eglBindAPI(EGL_OPENGL_API))
        throw GraphicsContextException("Cannot create an offscreen OpenGL 3.3 context: " + EglError("desktop OpenGL is not offered"));
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is needed because the context never draws to an EGL surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        throw GraphicsContextException("Cannot create an offscreen OpenGL 3.3 context: " + EglError("the driver refused the context"));
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // The text is built before eglDestroyContext, which would replace the error code.
        std::string error = EglError("the context cannot be made current");
        eglDestroyContext(display, context);
        throw GraphicsContextException("Cannot create an offscreen OpenGL 3.3 context: " + error);
    }
    _display = display;
    _context = context;
    CreateFramebuffer();
}

OffscreenContext::~OffscreenContext() {
    MakeCurrent();
    DeleteFramebuffer();
    auto display = static_cast<EGLDisplay>(_display);
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(_context));
}

void OffscreenContext::MakeCurrent() {
    if (eglGetCurrentContext() != static_cast<EGLContext>(_context))
        eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(_context));
}

void OffscreenContext::Resize(int width, int height) {
    // Both sizes are checked before anything is deleted, so a rejected size leaves the old
    // framebuffer usable.
    if (width < 1) throw ArgumentOutOfRangeException("width", "The framebuffer needs at least one pixel.");
    if (height < 1) throw ArgumentOutOfRangeException("height", "The framebuffer needs at least one pixel.");
    MakeCurrent();
    DeleteFramebuffer();
    _width = width;
    _height = height;
    CreateFramebuffer();
}

void OffscreenContext::CreateFramebuffer() {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // One renderbuffer holds 24 bits of depth and 8 of stencil and serves both attachments.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsContextException("Cannot create an offscreen framebuffer of " + std::to_string(_width) + "x" +
                                       std::to_string(_height) + " pixels");
}

void OffscreenContext::DeleteFramebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteRenderbuffers(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names make a second call do nothing.
    _framebuffer = _colour = _depth = 0;
}

} // namespace engine
