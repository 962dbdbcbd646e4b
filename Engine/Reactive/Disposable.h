#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

/// A subscription (or any resource) that ends when disposed. Copies share one state, so any copy
/// may dispose it; dropping every copy does NOT dispose it (use ScopedDisposable for that).
class Disposable {
public:
    Disposable() = default;
    /// A disposable that runs `dispose` once, on the first Dispose().
    explicit Disposable(std::function<void()> dispose);
    /// Runs the dispose action once; later calls do nothing.
    void Dispose() const;
    /// Whether Dispose() has run (an empty disposable counts as disposed).
    bool IsDisposed() const;
    /// Disposes this when `component` is destroyed; returns *this.
    Disposable AddTo(Component* component) const;
    /// Adds this to `bag`, which disposes it with the rest; returns *this.
    Disposable AddTo(class CompositeDisposable& bag) const;

private:
    struct State {
        std::function<void()> dispose;
        bool disposed = false;
    };
    std::shared_ptr<State> _state;
};

/// Disposes what it holds when it is destroyed.
class ScopedDisposable {
public:
    ScopedDisposable() = default;
    ScopedDisposable(Disposable d) : _d(std::move(d)) {}
    ScopedDisposable(ScopedDisposable&&) noexcept = default;
    ScopedDisposable& operator=(ScopedDisposable&& other) noexcept {
        if (this != &other) {
            _d.Dispose();
            _d = std::move(other._d);
            other._d = Disposable();
        }
        return *this;
    }
    ~ScopedDisposable() { _d.Dispose(); }
    /// The held disposable.
    const Disposable& get() const noexcept { return _d; }

private:
    Disposable _d;
};

/// A bag of disposables disposed together (on Dispose or when the bag is destroyed).
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }
    /// Adds `d`; disposes it at once when the bag is already disposed.
    void Add(Disposable d);
    /// Disposes everything in the bag, newest last; the bag stays disposed.
    void Dispose();
    /// Disposes everything and empties the bag, which stays usable.
    void Clear();

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

} // namespace engine
