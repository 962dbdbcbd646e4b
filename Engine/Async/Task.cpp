/*
 * Keeps one process-wide handler behind a mutex and gives it the errors of detached tasks,
 * dropping null errors and cancellations and falling back to the engine log while no handler is
 * set.
 */
#include "Engine/Async/Task.h"

#include <mutex>

#include "Engine/Core/Log.h"

namespace engine {
namespace {
std::mutex g_reporterMutex;
TaskErrorReporter::Handler g_reporter;
} // namespace

TaskErrorReporter::Handler TaskErrorReporter::SetHandler(Handler handler) {
    std::lock_guard lock(g_reporterMutex);
    return std::exchange(g_reporter, std::move(handler));
}

void TaskErrorReporter::Report(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return; // a cancelled task ends quietly
    } catch (...) {
    }
    // Copied under the lock but called after it is released, because the mutex is not recursive: a
    // handler that calls SetHandler would otherwise deadlock.
    Handler handler;
    {
        std::lock_guard lock(g_reporterMutex);
        handler = g_reporter;
    }
    if (handler) {
        handler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unhandled exception in a detached task: ") + e.what());
    } catch (...) {
        Debug::LogError("Unhandled non-standard exception in a detached task.");
    }
}

Task<> CompletedTask() { co_return; }

} // namespace engine
