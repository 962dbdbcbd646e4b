#pragma once
#include <atomic>

namespace Torvask {

/// The analytics SDK's process-wide start flag; set by the analytics module's start, read by nothing.
class Firebase {
public:
    Firebase() = delete;
    /// Sets the start flag. Game thread.
    static void Initialize();
    /// Whether Initialize has run.
    static bool initialized() noexcept;
};

} // namespace Torvask
