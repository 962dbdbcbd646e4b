/*
 * Runs teardown actions at most once through state shared by all copies, and groups them in bags.
 * Both types mark themselves disposed before running anything, so calls made from inside a
 * teardown action see the final state.
 */
#include "Engine/Reactive/Disposable.h"

#include "Engine/Core/Component.h"

namespace engine {

Disposable::Disposable(std::function<void()> dispose) : _state(std::make_shared<State>()) {
    _state->dispose = std::move(dispose);
}

void Disposable::Dispose() const {
    if (!_state || _state->disposed) return;
    _state->disposed = true;
    // Moved to a local so the captures are freed when this call ends, even while other copies keep
    // the state alive.
    auto dispose = std::move(_state->dispose);
    _state->dispose = nullptr;
    if (dispose) dispose();
}

bool Disposable::IsDisposed() const { return !_state || _state->disposed; }

Disposable Disposable::AddTo(Component* component) const {
    if (!component) return *this;
    Disposable self = *this;
    component->GetCancellationTokenOnDestroy().Register([self] { self.Dispose(); }).Release();
    return *this;
}

Disposable Disposable::AddTo(CompositeDisposable& bag) const {
    bag.Add(*this);
    return *this;
}

void CompositeDisposable::Add(Disposable d) {
    if (_disposed) {
        d.Dispose();
        return;
    }
    _items.push_back(std::move(d));
}

void CompositeDisposable::Dispose() {
    _disposed = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Emptied first, so an action that adds to the bag does not disturb this loop.
    auto items = std::move(_items);
    _items.clear();
    for (auto& d : items) d.Dispose();
}

} // namespace engine
