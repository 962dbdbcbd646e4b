#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "Managers/Config/AppConfig.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModule.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Config/ConfigAssetTesting.h"

namespace kit_testing {

/// Drives the consent gate to a decision when the test says so: consent handling on, with a
/// consent module whose EEA status (and dialog answer) the test gives.
class ScriptedConsent {
public:
    /// Starts the gate; the decision waits for Decide.
    void Start() {
        auto config = std::make_shared<Torvask::AppConfig>();
        config->PrivacySetting.GDPREnabled = true;
        config->PrivacySetting.GDPRConsentModuleClass = "Torvask.GDPRConsentMAXAdsModule";
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
        Torvask::GDPRConsentModuleRegistry::Register("Torvask.GDPRConsentMAXAdsModule",
                                                     [this] { return std::make_unique<Module>(*this); });
        Torvask::GDPRConsentManager::Initialize();
    }
    /// Delivers the decision on this thread: granted answers "outside the EEA"; refused answers
    /// "in the EEA" and a refusal in the dialog.
    void Decide(bool granted) {
        auto eea = std::move(_eea);
        if (granted) {
            eea(Torvask::EEAStatus::OutsideEEA);
            return;
        }
        eea(Torvask::EEAStatus::InEEA);
        auto dialog = std::move(_dialog);
        dialog(Torvask::PrivacyStatus::Rejected);
    }
    /// Starts the gate with consent handling off: decided (granted) at once.
    static void StartDecided() {
        auto config = std::make_shared<Torvask::AppConfig>();
        config->PrivacySetting.GDPREnabled = false;
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
        Torvask::GDPRConsentManager::Initialize();
    }

private:
    class Module : public Torvask::GDPRConsentModule {
    public:
        explicit Module(ScriptedConsent& script) : _script(script) {}
        void Initialize() override {}
        void GetEEAStatus(std::function<void(Torvask::EEAStatus)> callback) override { _script._eea = std::move(callback); }
        void ShowConsentDialog(std::function<void(Torvask::PrivacyStatus)> onComplete) override {
            _script._dialog = std::move(onComplete);
        }

    private:
        ScriptedConsent& _script;
    };

    std::function<void(Torvask::EEAStatus)> _eea;
    std::function<void(Torvask::PrivacyStatus)> _dialog;
};

} // namespace kit_testing
