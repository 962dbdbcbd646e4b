#pragma once
#include <functional>

#include "Managers/Consent/EEAStatus.h"
#include "Managers/Consent/GDPRConsentModule.h"
#include "Managers/Consent/PrivacyStatus.h"

namespace engine {
class Runtime;
}

namespace Torvask {

/// The consent gate: decides once per run whether the user's consent to data use is granted and
/// holds back the services that need it until then. One re-entrant lock guards the decision and
/// the callback queue; the decision runs the queued callbacks while holding it.
class GDPRConsentManager {
public:
    /// The integer preference that holds the consent dialog's answer (a PrivacyStatus value).
    static constexpr const char* PREF_KEY = "GDPRConsentManager_PrivacyStatus";
    /// Receives the decision: true when the user consented or consent does not apply.
    using ConsentedCallback = std::function<void(bool)>;

    /// Registers Initialize to run before the first scene of `runtime` loads (the game's boot does this).
    static void RegisterInitializeHook(engine::Runtime& runtime);
    /// The start: settles consent from the configuration, the stored answer, the EEA status or the
    /// consent dialog, in that order. Game thread, once, before the first scene loads.
    static void Initialize();

    /// Once the decision is made, calls `callback` at once on the caller's thread (holding the
    /// lock); before that, queues it for the decision. Any thread. Throws
    /// ArgumentNullException("callback") for an empty callback.
    static void RegisterConsentedCallback(ConsentedCallback callback);
    /// The stored dialog answer; None without a consent module. Game thread.
    static PrivacyStatus GetSavedData();
    /// Shows the consent dialog; the answer is stored and saved before `onComplete` gets it.
    /// Without a module `onComplete` gets None at once. Game thread.
    static void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete = {});
    /// Asks the module for the EEA status; without a module `callback` gets None at once. Game thread.
    static void GetEEAStatus(std::function<void(EEAStatus)> callback);
    /// The consent module created by Initialize, or null (consent handling off, or no such class).
    static GDPRConsentModule* module() noexcept;

private:
    // Test hooks: GDPRConsentManagerTesting.h.
    friend struct GDPRConsentManagerTesting;
    static void Reset();
    static void consentComplete(bool status);
};

} // namespace Torvask
