/*
 * Implements cancellation through one shared state: a flag, a callback list and a mutex. Register
 * adds a callback or, after cancellation, runs it at once; cancelling sets the flag and then
 * drains the list. Callbacks run with the mutex released, so they may use the same source, its
 * tokens and registrations. A registration refers to the state weakly and finds its callback by
 * id, with 0 meaning that it holds none.
 */
#include "Engine/Core/Cancellation.h"

#include "Engine/Errors/Exceptions.h"

namespace engine {

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(other._id) {
    // Otherwise the moved-from object's destructor would remove the callback that now belongs
    // here.
    other._id = 0;
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Removes the callback held so far; overwriting the id would leave it registered with no
        // means of disposing it.
        Dispose();
        _state = std::move(other._state);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() { Dispose(); }

void CancellationRegistration::Dispose() {
    if (_id == 0) return;
    if (auto state = _state.lock()) {
        std::lock_guard lock(state->mutex);
        auto& cbs = state->callbacks;
        for (auto it = cbs.begin(); it != cbs.end(); ++it) {
            if (it->first == _id) {
                cbs.erase(it);
                break;
            }
        }
    }
    _id = 0;
    _state.reset();
}

// Lets go without removing the callback, which therefore still runs on cancellation.
void CancellationRegistration::Release() {
    _id = 0;
    _state.reset();
}

CancellationToken CancellationToken::Canceled() {
    CancellationTokenSource source;
    source.Cancel();
    return source.Token();
}

bool CancellationToken::IsCancellationRequested() const {
    // A token without a state can never be cancelled.
    if (!_state) return false;
    std::lock_guard lock(_state->mutex);
    return _state->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    std::uint64_t id;
    {
        // The flag test and the insertion share one lock; otherwise a cancel could drain the list
        // between them and the new callback would never run.
        std::lock_guard lock(_state->mutex);
        if (!_state->cancelled) {
            id = _state->nextId++;
            _state->callbacks.emplace_back(id, std::move(callback));
            return CancellationRegistration(_state, id);
        }
    }
    // Already cancelled: the callback runs on the calling thread before Register returns, leaving
    // nothing to dispose.
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource()
    : _state(std::make_shared<detail::CancellationState>()),
      _links(std::make_shared<std::vector<CancellationRegistration>>()) {}

namespace {
void CancelState(detail::CancellationState& state) {
    {
        std::lock_guard lock(state.mutex);
        // Only the first cancel goes on to the callbacks; later or nested calls return here.
        if (state.cancelled) return;
        state.cancelled = true;
    }
    // Newest first; a callback may dispose registrations that have not run yet.
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(state.mutex);
            if (state.callbacks.empty()) break;
            // Taken off the list before it runs, so it cannot run twice. With A, B and C
            // registered, C runs first; if it disposes A, only B follows.
            callback = std::move(state.callbacks.back().second);
            state.callbacks.pop_back();
        }
        callback();
    }
}
} // namespace

void CancellationTokenSource::Cancel() { CancelState(*_state); }

bool CancellationTokenSource::IsCancellationRequested() const {
    std::lock_guard lock(_state->mutex);
    return _state->cancelled;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    // Held weakly so that a long-lived parent token does not keep the linked state alive.
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    for (const auto& token : tokens) {
        auto registration = token.Register([weak] {
            if (auto state = weak.lock()) CancelState(*state);
        });
        // Destroying _links disposes these registrations, which takes the callbacks off the parent
        // tokens.
        linked._links->push_back(std::move(registration));
    }
    return linked;
}

} // namespace engine
