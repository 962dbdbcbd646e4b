/*
 * Routes typed signals to receivers through declarations kept per bus. Firing and subscribing look
 * the type up on the bus and then up its chain of parents, so a receiver made through a child bus
 * can sit in a parent's declaration. Each bus therefore also lists the receivers made through it,
 * and Dispose ends both those and the ones left in its own declarations. A type has to be declared
 * before it is subscribed to or fired.
 */
#include "Engine/Inject/SignalBus.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Inject/DiContainer.h"

namespace engine {

namespace {
/// Ends `receiver`: it gets nothing more, leaves its declaration and hears of its end.
void EndReceiver(const std::shared_ptr<detail::SignalReceiver>& receiver,
                 const std::shared_ptr<SignalDeclaration>& declaration,
                 std::vector<std::shared_ptr<detail::SignalReceiver>>* receivers) {
    // Dispose can reach a receiver that has already ended; the flag keeps onEnd from running a
    // second time.
    if (!receiver->active) return;
    receiver->active = false;
    if (declaration && receivers) std::erase(*receivers, receiver);
    // Taken out of the receiver before the call, so what the callback captured is released on
    // return even while a delivery's copy still holds the receiver.
    auto onEnd = std::move(receiver->onEnd);
    receiver->onEnd = nullptr;
    if (onEnd) onEnd();
}
} // namespace

SignalBus::SignalBus(std::shared_ptr<SignalBus> parent) : _state(std::make_shared<State>()) {
    // Holds the parent's state rather than its bus, so lookups through the chain stay valid after
    // the parent bus object is gone.
    if (parent) _state->parent = parent->_state;
}

SignalBus::~SignalBus() { Dispose(); }

void SignalBus::Install(DiContainer& container) {
    container.InstallInSubContainers([](DiContainer& target) {
        std::shared_ptr<SignalBus> parentBus;
        if (target.parent() && target.parent()->HasBinding<SignalBus>()) parentBus = target.parent()->Resolve<SignalBus>();
        auto bus = std::make_shared<SignalBus>(parentBus);
        target.Bind<SignalBus>().FromInstance(bus);
        // The action's shared_ptr keeps the bus alive until the container runs it.
        target.AddDisposeAction([bus] { bus->Dispose(); });
    });
}

SignalDeclaration& SignalBus::Declare(std::type_index type) {
    if (_state->disposed) throw InvalidOperationException("A signal was declared on a disposed signal bus.");
    // Only this bus is checked for a duplicate, so a type that a parent declares can be declared
    // again here.
    auto& slot = _state->declarations[type];
    if (slot) throw InvalidOperationException("Signal '" + slot->signalName() + "' is declared twice on one bus.");
    slot = std::make_shared<SignalDeclaration>(type, TypeName(type));
    _state->declarationOrder.push_back(slot);
    return *slot;
}

std::vector<SignalBus::DeclaredSignal> SignalBus::declaredSignals() const {
    std::vector<DeclaredSignal> declared;
    declared.reserve(_state->declarationOrder.size());
    for (const auto& declaration : _state->declarationOrder)
        declared.push_back({declaration->type(), declaration->signalName(), declaration->optionalSubscriber()});
    return declared;
}

std::shared_ptr<SignalDeclaration> SignalBus::FindDeclaration(const State& state, std::type_index type) {
    // The nearest declaration wins: if child and parent both declare a type, a fire on the child
    // reaches only the receivers in the child's declaration.
    for (const State* s = &state; s; s = s->parent.get()) {
        auto it = s->declarations.find(type);
        if (it != s->declarations.end()) return it->second;
    }
    return nullptr;
}

std::shared_ptr<SignalDeclaration> SignalBus::RequireDeclaration(const State& state, std::type_index type) {
    auto declaration = FindDeclaration(state, type);
    if (!declaration)
        throw InvalidOperationException("Signal '" + TypeName(type) +
                                        "' has not been declared; declare it in an installer with DeclareSignal.");
    return declaration;
}

void SignalBus::FireErased(const std::shared_ptr<State>& state, std::type_index type, const void* signal) {
    // Tested before the lookup, so a disposed bus stays silent even for an undeclared type.
    if (state->disposed) return;
    auto declaration = RequireDeclaration(*state, type);
    auto receivers = declaration->_receivers; // receivers added during the delivery wait for the next fire
    if (receivers.empty()) {
        if (!declaration->optionalSubscriber())
            Debug::LogWarning("Signal '" + declaration->signalName() + "' was fired with no subscriber.");
        return;
    }
    for (auto& receiver : receivers) {
        // The copy still holds receivers that ended during this delivery. If A and B subscribed
        // and A disposes B's subscription, B is still visited here but is skipped.
        if (!receiver->active) continue;
        try {
            receiver->call(signal);
        } catch (const std::exception& e) {
            Debug::LogError("Exception in a receiver of signal '" + declaration->signalName() + "': " + e.what());
        }
    }
}

Disposable SignalBus::SubscribeErased(const std::shared_ptr<State>& state, std::type_index type,
                                      std::function<void(const void*)> call, std::function<void()> onEnd) {
    if (state->disposed) {
        // Ending at once lets a wait started on a disposed bus finish as cancelled instead of
        // staying pending.
        if (onEnd) onEnd();
        return Disposable();
    }
    auto declaration = RequireDeclaration(*state, type);
    auto receiver = std::make_shared<detail::SignalReceiver>();
    receiver->call = std::move(call);
    receiver->onEnd = std::move(onEnd);
    declaration->_receivers.push_back(receiver);
    // Drops entries whose receivers are gone, so the list does not keep growing as subscriptions
    // come and go.
    std::erase_if(state->own, [](const auto& entry) { return entry.first.expired(); });
    state->own.emplace_back(receiver, declaration);
    std::weak_ptr<detail::SignalReceiver> weakReceiver = receiver;
    std::weak_ptr<SignalDeclaration> weakDeclaration = declaration;
    // Weak pointers let the subscription outlive the receiver and its declaration; disposing it
    // then does nothing.
    return Disposable([weakReceiver, weakDeclaration] {
        auto r = weakReceiver.lock();
        if (!r) return;
        r->active = false;
        // The subscriber is leaving by itself, so the end callback, meant for the bus ending, must
        // not run.
        r->onEnd = nullptr;
        if (auto d = weakDeclaration.lock()) std::erase(d->_receivers, r);
    });
}

void SignalBus::Dispose() {
    if (_state->disposed) return;
    // Set before any callback runs: an onEnd that fires, subscribes or disposes on this bus again
    // then meets a disposed bus and cannot add receivers.
    _state->disposed = true;
    // Receivers made through this bus, wherever their signal is declared...
    auto own = std::move(_state->own);
    _state->own.clear();
    for (auto& [weakReceiver, weakDeclaration] : own) {
        auto receiver = weakReceiver.lock();
        if (!receiver) continue;
        auto declaration = weakDeclaration.lock();
        EndReceiver(receiver, declaration, declaration ? &declaration->_receivers : nullptr);
    }
    // ...and every receiver of the signals declared here, made through a child bus.
    std::vector<std::shared_ptr<SignalDeclaration>> declarations;
    // Iterating over copied pointers keeps each declaration alive while callbacks run.
    for (auto& [type, declaration] : _state->declarations) declarations.push_back(declaration);
    for (auto& declaration : declarations) {
        auto receivers = std::move(declaration->_receivers);
        declaration->_receivers.clear();
        // The list was emptied above, so there is nothing to erase the receiver from.
        for (auto& receiver : receivers) EndReceiver(receiver, nullptr, nullptr);
    }
}

} // namespace engine
