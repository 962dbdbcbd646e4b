#pragma once
#include <string>

#include "Managers/Framework/Event.h"
#include "Managers/Framework/MultiModuleManagerBase.h"
#include "Managers/Tracking/TrackingModule.h"

namespace Torvask {

/// The kit's install-attribution facade over an ordered list of tracking modules. Once consent is
/// known it gives the modules the decision and a conversion callback; a conversion becomes the
/// analytics install source. Started on the game thread; conversions arrive on the SDK's thread.
class TrackingManager : public MultiModuleManagerBase<TrackingManager, TrackingModule> {
public:
    /// The conversion event, an event of the kit: safe from any thread.
    using ConversionEvent = Event<const std::string&>;
    /// A conversion handler; copies of one handler are equal (keep one to unsubscribe).
    using ConversionHandler = ConversionEvent::Handler;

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
