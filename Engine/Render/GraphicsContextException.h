#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// No window or OpenGL context could be made (no display, no driver, no GL 3.3 core); the
/// message says which and what to try.
class GraphicsContextException : public std::runtime_error {
public:
    explicit GraphicsContextException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
