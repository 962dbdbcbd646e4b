/*
 * Settles one consent decision and hands it to callbacks registered before or after it. Initialize
 * takes the first source that gives an answer and ends in consentComplete, either directly or
 * later from a module callback; until then callbacks wait in the queue. The state lives in one
 * static object, and the dialog's answer is also kept in the preferences for the next run.
 */
#include "Managers/Consent/GDPRConsentManager.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/Runtime.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"

namespace Torvask {
namespace {
// lockObj guards the two flags and the queue. It is recursive because a callback run under it may
// call RegisterConsentedCallback on the same thread, where a plain mutex would deadlock.
struct ConsentState {
    std::recursive_mutex lockObj;
    std::vector<GDPRConsentManager::ConsentedCallback> consentedCallbackQueue;
    bool initialized = false;
    bool consentStatus = false;
    std::unique_ptr<GDPRConsentModule> module;
};

ConsentState& State() {
    static ConsentState state;
    return state;
}
} // namespace

void GDPRConsentManager::RegisterInitializeHook(engine::Runtime& runtime) {
    runtime.AddBeforeFirstSceneLoad([] { Initialize(); });
}

void GDPRConsentManager::Initialize() {
    const auto config = AppConfig::Instance();
    const auto setting = config ? config->PrivacySetting : AppConfig::PrivacySettingConfig{};
    if (!setting.GDPREnabled) {
        consentComplete(true);
        return;
    }
    auto& state = State();
    state.module = GDPRConsentModuleRegistry::Create(setting.GDPRConsentModuleClass);
    if (!state.module) {
        engine::Debug::LogError("Consent module class '" + setting.GDPRConsentModuleClass +
                                "' is not registered; consent counts as refused.");
        consentComplete(false);
        return;
    }
    state.module->Initialize();
    // Must follow the module's creation, since GetSavedData gives None without one. A stored
    // Rejected yields false with no dialog; a stored None counts as no answer and goes on to the
    // EEA check.
    const PrivacyStatus saved = GetSavedData();
    if (saved != PrivacyStatus::None) {
        consentComplete(saved == PrivacyStatus::Allowed);
        return;
    }
    state.module->GetEEAStatus([](EEAStatus status) {
        // Every status but InEEA, Unknown and None included, settles consent as granted without a
        // dialog and stores nothing, so the next run asks the module again.
        if (status != EEAStatus::InEEA) {
            consentComplete(true);
            return;
        }
        ShowConsentDialog([](PrivacyStatus answer) { consentComplete(answer == PrivacyStatus::Allowed); });
    });
}

void GDPRConsentManager::RegisterConsentedCallback(ConsentedCallback callback) {
    if (!callback) throw engine::ArgumentNullException("callback");
    auto& state = State();
    std::lock_guard lock(state.lockObj);
    // The flag is tested and the queue filled under the lock that consentComplete takes, so a
    // callback cannot slip in between the decision and the emptying of the queue and be left
    // waiting.
    if (state.initialized) callback(state.consentStatus);
    else state.consentedCallbackQueue.push_back(std::move(callback));
}

PrivacyStatus GDPRConsentManager::GetSavedData() {
    if (!State().module) return PrivacyStatus::None;
    return static_cast<PrivacyStatus>(engine::PlayerPrefs::GetInt(PREF_KEY, static_cast<int>(PrivacyStatus::None)));
}

void GDPRConsentManager::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    if (!State().module) {
        if (onComplete) onComplete(PrivacyStatus::None);
        return;
    }
    State().module->ShowConsentDialog([onComplete = std::move(onComplete)](PrivacyStatus answer) {
        engine::PlayerPrefs::SetInt(PREF_KEY, static_cast<int>(answer));
        engine::PlayerPrefs::Save();
        if (onComplete) onComplete(answer);
    });
}

void GDPRConsentManager::GetEEAStatus(std::function<void(EEAStatus)> callback) {
    if (State().module) State().module->GetEEAStatus(std::move(callback));
    else if (callback) callback(EEAStatus::None);
}

GDPRConsentModule* GDPRConsentManager::module() noexcept { return State().module.get(); }

void GDPRConsentManager::consentComplete(bool status) {
    auto& state = State();
    std::lock_guard lock(state.lockObj);
    state.consentStatus = status;
    // Set before the queue runs, so that a callback registered from inside another one is called
    // at once instead of joining a queue that was already taken.
    state.initialized = true;
    // Every waiting service gets the decision: one failing callback is logged and does not keep
    // the decision from the callbacks behind it.
    auto queue = std::move(state.consentedCallbackQueue);
    state.consentedCallbackQueue.clear();
    for (auto& callback : queue) {
        try {
            callback(status);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("A consent callback failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("A consent callback failed with an unknown error.");
        }
    }
}

// Waiting callbacks are dropped without being called. The stored preference stays, so a later
// Initialize can still settle consent from it.
void GDPRConsentManager::Reset() {
    auto& state = State();
    std::lock_guard lock(state.lockObj);
    state.consentedCallbackQueue.clear();
    state.initialized = false;
    state.consentStatus = false;
    state.module.reset();
}

} // namespace Torvask
