/*
 * Keeps a list of handlers and runs them in order from a copy, so a handler may change the list
 * while it is being invoked.
 */
#include "Engine/Animation/AnimationCallback.h"

#include <exception>

namespace engine {

void AnimationCallback::Add(Handler handler) {
    if (handler) _handlers.push_back(std::move(handler));
}

void AnimationCallback::Set(Handler handler) {
    _handlers.clear();
    Add(std::move(handler));
}

void AnimationCallback::Invoke() const {
    const auto handlers = _handlers;
    std::exception_ptr error;
    for (const auto& handler : handlers) {
        try {
            handler();
        } catch (...) {
            // Only the first exception is kept; later ones are dropped.
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

} // namespace engine
