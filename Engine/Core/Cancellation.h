#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace detail {
struct CancellationState;
}

class CancellationToken;

/// A callback registered on a token; disposing it (or destroying it) unregisters the callback,
/// after which the callback will not be subsequently called. Release() keeps it registered for good.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    /// Unregisters the callback; a no-op when already disposed, released or run.
    void Dispose();
    /// Leaves the callback registered for as long as the token's source lives.
    void Release();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

/// A view of a cancellation source. The default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    /// A token that is never cancelled.
    static CancellationToken None() { return {}; }
    /// A token that is already cancelled.
    static CancellationToken Canceled();

    /// Whether the source has been cancelled.
    bool IsCancellationRequested() const;
    /// Whether a source stands behind this token.
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    /// Throws OperationCanceledException when cancellation has been requested.
    void ThrowIfCancellationRequested() const;
    /// Registers `callback`: it runs synchronously inside Cancel() (callbacks of one token run in
    /// reverse order of registration), or at once, inside this call, when already cancelled.
    CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

/// The owner side of cancellation. Copies share one state. Thread-safe.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    /// The token of this source.
    CancellationToken Token() const { return CancellationToken(_state); }
    /// Requests cancellation: runs every registered callback once, synchronously, newest first.
    /// Later calls do nothing.
    void Cancel();
    /// Whether Cancel() has been called.
    bool IsCancellationRequested() const;
    /// A source cancelled when this one is or when any of `tokens` is.
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);

private:
    std::shared_ptr<detail::CancellationState> _state;
    std::shared_ptr<std::vector<CancellationRegistration>> _links;
};

namespace detail {
struct CancellationState {
    std::mutex mutex;
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
} // namespace detail

} // namespace engine
