#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

namespace detail {
/// One receiver of one signal type: `call` gets the signal; `onEnd` runs once when the receiver
/// ends with its bus (not when its subscription is disposed).
struct SignalReceiver {
    std::function<void(const void*)> call;
    std::function<void()> onEnd;
    bool active = true;
};
} // namespace detail

/// The declaration of one signal type on one signal bus, with its receivers in subscription order.
class SignalDeclaration {
public:
    /// The declaration of `type`, named `signalName` in messages (SignalBus::DeclareSignal makes these).
    SignalDeclaration(std::type_index type, std::string signalName) : _type(type), _signalName(std::move(signalName)) {}
    SignalDeclaration(const SignalDeclaration&) = delete;
    SignalDeclaration& operator=(const SignalDeclaration&) = delete;

    /// Lets the signal be fired while nothing receives it, without a report; returns *this.
    SignalDeclaration& OptionalSubscriber() {
        _optionalSubscriber = true;
        return *this;
    }
    /// Whether a fire without a receiver is silent.
    bool optionalSubscriber() const noexcept { return _optionalSubscriber; }
    /// The signal type's readable name.
    const std::string& signalName() const noexcept { return _signalName; }
    /// The signal type.
    std::type_index type() const noexcept { return _type; }
    /// The number of current receivers.
    std::size_t receiverCount() const noexcept { return _receivers.size(); }

private:
    friend class SignalBus;
    std::type_index _type;
    std::string _signalName;
    bool _optionalSubscriber = false;
    std::vector<std::shared_ptr<detail::SignalReceiver>> _receivers;
};

} // namespace engine
