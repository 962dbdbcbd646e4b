/*
 * Checks how the consent gate reaches its decision and passes it to the registered callbacks.
 * Initialize() creates the configured module through the registry, takes a stored answer if there
 * is one, and otherwise asks for the EEA status and, inside the EEA, shows the dialog. A scripted
 * module records these requests and holds their callbacks, so a test plays the module's part by
 * calling them itself. Callbacks registered before the decision wait in a queue, and later ones
 * run inside their own registration. The tests read the outcome from the recorded calls, the list
 * of decisions and the stored preference.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/Runtime.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "ServiceKitTest.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"

namespace consent_tests {

using Torvask::EEAStatus;
using Torvask::GDPRConsentManager;
using Torvask::PrivacyStatus;

/// What the scripted consent module was asked, and the answers it still owes.
struct Script {
    // Holds the requests in the order they came. Tests compare the whole list, so an unexpected
    // extra request fails them too.
    std::vector<std::string> calls;
    // Empty until the gate asks for the status, which is why a test checks it before calling it.
    std::function<void(EEAStatus)> eeaCallback;
    std::function<void(PrivacyStatus)> dialogCallback;
};

// Never answers by itself: the gate stays undecided until the test calls the stored callback. It
// writes to the fixture's Script by reference, because the gate owns the module and the test has
// no handle on it, so the Script must outlive the module.
class ScriptedConsentModule : public Torvask::GDPRConsentModule {
public:
    explicit ScriptedConsentModule(Script& script) : _script(script) {}
    void Initialize() override { _script.calls.push_back("Initialize"); }
    void GetEEAStatus(std::function<void(EEAStatus)> callback) override {
        _script.calls.push_back("GetEEAStatus");
        _script.eeaCallback = std::move(callback);
    }
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override {
        _script.calls.push_back("ShowConsentDialog");
        _script.dialogCallback = std::move(onComplete);
    }

private:
    Script& _script;
};

class ConsentGate : public kit_testing::ServiceKitTest {
protected:
    ConsentGate() {
        // This is also the class name the code uses by default, as the test without a
        // configuration relies on. The factory runs when the gate asks for a module, not here.
        Torvask::GDPRConsentModuleRegistry::Register("Torvask.GDPRConsentMAXAdsModule",
                                                     [this] { return std::make_unique<ScriptedConsentModule>(script); });
    }
    void UseConfig(bool enabled, std::string moduleClass = "Torvask.GDPRConsentMAXAdsModule") {
        auto config = std::make_shared<Torvask::AppConfig>();
        config->PrivacySetting.GDPREnabled = enabled;
        config->PrivacySetting.GDPRConsentModuleClass = std::move(moduleClass);
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
    }
    /// Registers a callback that records "<name>:<decision>".
    void Expect(const std::string& name) {
        // The name is captured by value because the callback may run long after Expect() has
        // returned.
        GDPRConsentManager::RegisterConsentedCallback(
            [this, name](bool status) { decisions.push_back(name + ":" + (status ? "true" : "false")); });
    }
    /// The stored answer as a fresh store reads it from disk.
    int StoredOnDisk() const {
        // A second store opened on the same file sees what has been saved and not what is merely
        // held in memory; -1 stands for no entry.
        engine::PlayerPrefs fresh(runtime->prefs().file());
        return fresh.GetIntValue(GDPRConsentManager::PREF_KEY, -1);
    }

    Script script;
    std::vector<std::string> decisions;
};

TEST_F(ConsentGate, WithConsentHandlingOffConsentIsGrantedAtOnceWithoutAModule) {
    UseConfig(false);
    GDPRConsentManager::Initialize();

    // Registered after the decision, so the callback runs before RegisterConsentedCallback()
    // returns and needs no queue.
    Expect("tracking");
    EXPECT_EQ(decisions, std::vector<std::string>{"tracking:true"}); // inside its own registration
    EXPECT_EQ(GDPRConsentManager::module(), nullptr);
    EXPECT_TRUE(script.calls.empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GDPRConsentManager::PREF_KEY));
}

TEST_F(ConsentGate, AStoredAnswerDecidesWithoutAskingAfterTheModuleStarts) {
    // A stored 1 grants consent and 2 refuses it. A number that is neither, such as 7, counts as a
    // refusal.
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {7, false}};
    for (auto [stored, decision] : cases) {
        SCOPED_TRACE(stored);
        // The kit is reset first, and the configuration, module registration and stored number are
        // then set up again for this pass.
        ResetKit();
        ConsentGate::UseConfig(true);
        Torvask::GDPRConsentModuleRegistry::Register("Torvask.GDPRConsentMAXAdsModule",
                                                     [this] { return std::make_unique<ScriptedConsentModule>(script); });
        script = {};
        decisions.clear();
        engine::PlayerPrefs::SetInt(GDPRConsentManager::PREF_KEY, stored);
        Expect("analytics");

        GDPRConsentManager::Initialize();

        // The module is started even though the answer is known, but it is asked neither for the
        // status nor for the dialog.
        EXPECT_EQ(script.calls, std::vector<std::string>{"Initialize"});
        EXPECT_EQ(decisions, std::vector<std::string>{std::string("analytics:") + (decision ? "true" : "false")});
    }
}

TEST_F(ConsentGate, OutsideTheEEAOrWithAnUndeterminedStatusConsentIsGrantedAndNothingStored) {
    for (auto status : {EEAStatus::OutsideEEA, EEAStatus::Unknown, EEAStatus::None}) {
        SCOPED_TRACE(static_cast<int>(status));
        Torvask::GDPRConsentManagerTesting::Reset();
        script = {};
        decisions.clear();
        UseConfig(true);
        Expect("ads");

        GDPRConsentManager::Initialize();
        EXPECT_TRUE(decisions.empty()); // waits for the module
        ASSERT_TRUE(script.eeaCallback);
        // The decision is made inside this call. An undetermined status grants consent just as one
        // outside the EEA does, and since nothing is stored the next start has to ask again.
        script.eeaCallback(status);

        EXPECT_EQ(script.calls, (std::vector<std::string>{"Initialize", "GetEEAStatus"}));
        EXPECT_EQ(decisions, std::vector<std::string>{"ads:true"});
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GDPRConsentManager::PREF_KEY));
    }
}

TEST_F(ConsentGate, InTheEEATheDialogsAnswerIsStoredAndSavedBeforeTheDecision) {
    const std::pair<PrivacyStatus, bool> cases[] = {{PrivacyStatus::Rejected, false}, {PrivacyStatus::Allowed, true}};
    for (auto [answer, decision] : cases) {
        SCOPED_TRACE(static_cast<int>(answer));
        Torvask::GDPRConsentManagerTesting::Reset();
        // Removes the answer stored by the previous pass; with it in place the gate would decide
        // at once and never hand over the status callback used below.
        engine::PlayerPrefs::DeleteAll();
        script = {};
        UseConfig(true);
        int storedWhenDecided = -1;
        bool decided = false, granted = false;
        GDPRConsentManager::RegisterConsentedCallback([&](bool status) {
            // Read from disk inside the callback, so the check below proves that the answer was
            // saved before the callbacks ran and not merely by the end of the test.
            storedWhenDecided = StoredOnDisk();
            decided = true;
            granted = status;
        });

        GDPRConsentManager::Initialize();
        script.eeaCallback(EEAStatus::InEEA);
        // Being in the EEA decides nothing yet; the gate now waits for the dialog's answer.
        EXPECT_FALSE(decided);
        ASSERT_TRUE(script.dialogCallback);
        script.dialogCallback(answer);

        EXPECT_TRUE(decided);
        EXPECT_EQ(granted, decision);
        EXPECT_EQ(storedWhenDecided, static_cast<int>(answer));
        EXPECT_EQ(GDPRConsentManager::GetSavedData(), answer);
    }
}

TEST_F(ConsentGate, QueuedCallbacksRunOnceInOrderAndLaterOnesRunAtOnce) {
    UseConfig(true);
    Expect("tracking");
    Expect("analytics");
    GDPRConsentManager::RegisterConsentedCallback([this](bool) {
        decisions.push_back("ads");
        Expect("nested"); // the lock is re-entrant and the decision is already made
        decisions.push_back("ads done");
    });
    GDPRConsentManager::Initialize();
    script.eeaCallback(EEAStatus::OutsideEEA);
    Expect("late");

    // "nested:true" stands between "ads" and "ads done", so a registration made inside a callback
    // ran on the spot and not behind the rest of the queue.
    EXPECT_EQ(decisions, (std::vector<std::string>{"tracking:true", "analytics:true", "ads", "nested:true", "ads done",
                                                   "late:true"}));
}

TEST_F(ConsentGate, AFailingCallbackIsLoggedAndTheOnesBehindItStillRun) {
    // With consent handling off no module is created, so the empty class name does no harm.
    UseConfig(false, "");
    Expect("first");
    GDPRConsentManager::RegisterConsentedCallback([](bool) { throw std::runtime_error("analytics flush failed"); });
    Expect("second");

    // The exception from the second callback must not leave this call, or the test itself would
    // fail.
    GDPRConsentManager::Initialize();

    EXPECT_EQ(decisions, (std::vector<std::string>{"first:true", "second:true"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics flush failed"));
    decisions.clear();
    Expect("later");
    EXPECT_EQ(decisions, std::vector<std::string>{"later:true"}); // nothing left waiting in the queue
}

TEST_F(ConsentGate, AnUnknownModuleClassRefusesConsentWithAClearLogLine) {
    UseConfig(true, "Torvask.NoSuchConsentModule");
    Expect("ads");

    GDPRConsentManager::Initialize();

    // A module that cannot be created refuses consent, while an unknown EEA status grants it. The
    // refusal is not stored, so it does not bind a later start.
    EXPECT_EQ(decisions, std::vector<std::string>{"ads:false"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Torvask.NoSuchConsentModule' is not registered"));
    EXPECT_TRUE(script.calls.empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GDPRConsentManager::PREF_KEY));
}

TEST_F(ConsentGate, WithoutAModuleTheQuestionsAnswerNoneAtOnce) {
    std::vector<int> answers;
    // Initialize() has not run, so there is no module to ask. Both questions call back with None,
    // which is 0, before they return.
    GDPRConsentManager::ShowConsentDialog([&](PrivacyStatus p) { answers.push_back(static_cast<int>(p)); });
    GDPRConsentManager::GetEEAStatus([&](EEAStatus e) { answers.push_back(static_cast<int>(e)); });
    engine::PlayerPrefs::SetInt(GDPRConsentManager::PREF_KEY, 1);

    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
    // The stored 1 is ignored as long as no module exists.
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), PrivacyStatus::None);
    // The braces make an empty std::function, which is rejected at registration and not left to
    // fail when the queue runs.
    EXPECT_THROW(GDPRConsentManager::RegisterConsentedCallback({}), engine::ArgumentNullException);
}

TEST_F(ConsentGate, TheStartHookDecidesBeforeTheFirstSceneIsBuilt) {
    UseConfig(false);
    runtime->RegisterScene("Init", [this](engine::Scene&) { Expect("scene"); });
    // The test never calls Initialize() itself, so the decision the scene's callback receives has
    // to come from this hook during the load.
    GDPRConsentManager::RegisterInitializeHook(*runtime);

    runtime->LoadSceneNow("Init");

    EXPECT_EQ(decisions, std::vector<std::string>{"scene:true"});
}

TEST_F(ConsentGate, AMissingConfigurationFallsBackToTheCodeDefaults) {
    // The fixture sets no configuration by itself, and this runtime has an empty assets folder, so
    // the gate finds none to load.
    testing_support::TempFolder emptyAssets;
    auto options = testing_support::OptionsFor(data.path());
    options.assetsPath = emptyAssets.path();
    auto ownRuntime = std::make_unique<engine::Runtime>(options);
    Expect("ads");

    GDPRConsentManager::Initialize(); // consent on, the default module class

    EXPECT_EQ(script.calls, (std::vector<std::string>{"Initialize", "GetEEAStatus"}));
    script.eeaCallback(EEAStatus::Unknown);
    EXPECT_EQ(decisions, std::vector<std::string>{"ads:true"});
}

} // namespace consent_tests
