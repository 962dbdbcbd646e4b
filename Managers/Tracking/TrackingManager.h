#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Managers/Framework/EventHandler.h"
#include "Managers/Framework/MultiModuleManagerBase.h"
#include "Managers/Tracking/TrackingModule.h"

namespace Torvask {

/// The kit's install-attribution facade over an ordered list of tracking modules. Once consent is
/// known it gives the modules the decision and a conversion callback; a conversion becomes the
/// analytics install source. Started on the game thread; conversions arrive on the SDK's thread.
class TrackingManager : public MultiModuleManagerBase<TrackingManager, TrackingModule> {
public:
    /// A conversion handler; copies of one handler are equal (keep one to unsubscribe).
    using ConversionHandler = EventHandler<const std::string&>;

    /// The conversion event: an immutable list of handlers in subscription order, replaced as a
    /// whole on each change. Safe from any thread.
    class ConversionEvent {
    public:
        using List = std::vector<ConversionHandler>;
        /// Appends `handler` and returns it.
        ConversionHandler Subscribe(ConversionHandler handler);
        /// Removes the last occurrence of `handler`; one not subscribed changes nothing.
        void Unsubscribe(const ConversionHandler& handler);
        /// The handlers subscribed now, in order (the list later changes do not touch).
        std::shared_ptr<const List> Snapshot() const;

    private:
        mutable std::mutex _swap; // guards the pointer only; no handler runs under it
        std::shared_ptr<const List> _handlers = std::make_shared<const List>();
    };

    TrackingManager() = default;

    /// Handlers of conversions. The modules call the handlers subscribed when consent became
    /// known: later subscriptions are never called and later unsubscriptions do not remove.
    ConversionEvent OnConversion;

protected:
    /// Starts the modules and the manager, then registers the consent callback.
    void init() override;

private:
    /// The consent callback: privacy status, the install-source handler, then the conversion
    /// callback to every module.
    void OnConsented(bool status);
};

} // namespace Torvask
