#pragma once
#include <string>

#include "Managers/Framework/Event.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

/// The event hub of one ad kind: the ads manager owns one per kind and hands it to its module,
/// which raises the events on whatever thread its SDK reports on. Handlers run on that thread.
class AdListener {
public:
    virtual ~AdListener() = default;

    /// An ad of the category finished loading.
    Event<AdCategory> OnAdLoaded;
    /// Loading failed; the text is the module's message.
    Event<AdCategory, const std::string&> OnAdFailedToLoad;
    /// The ad is being displayed.
    Event<AdCategory> OnAdOpening;
    /// The ad was closed, or a full-screen ad failed to display.
    Event<AdCategory> OnAdClosed;
    /// The user clicked the ad.
    Event<AdCategory> OnAdLeavingApplication;

    /// Raises OnAdLoaded. Any thread.
    void InvokeAdLoaded(AdCategory category) const;
    /// Raises OnAdFailedToLoad. Any thread.
    void InvokeAdFailedToLoad(AdCategory category, const std::string& message) const;
    /// Raises OnAdOpening. Any thread.
    void InvokeAdOpening(AdCategory category) const;
    /// Raises OnAdClosed. Any thread.
    void InvokeAdClosed(AdCategory category) const;
    /// Raises OnAdLeavingApplication. Any thread.
    void InvokeAdLeavingApplication(AdCategory category) const;
};

} // namespace Torvask
