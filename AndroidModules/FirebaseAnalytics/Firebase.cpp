/*
 * Keeps one atomic process-wide flag that goes from false to true and is never reset.
 */
#include "AndroidModules/FirebaseAnalytics/Firebase.h"

namespace Torvask {
namespace {
std::atomic<bool> g_initialized{false};
}

void Firebase::Initialize() {
    if (!g_initialized.load()) g_initialized.store(true);
}

bool Firebase::initialized() noexcept { return g_initialized.load(); }

} // namespace Torvask
