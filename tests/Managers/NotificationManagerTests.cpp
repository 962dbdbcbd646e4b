/*
 * Checks when NotificationManager and its module start, relative to the consent decision. The
 * module journals its start and the privacy status it gets, and a scripted gate puts the decision
 * after or before Initialize. While the decision is open the manager exists, but its module is not
 * started and the manager is not registered. The decision brings the start, then the status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managers/Notifications/DummyNotificationModule.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Notifications/NotificationManager.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::NotificationManager;

namespace notification_tests {

using Calls = std::vector<std::string>;

class RecordingNotificationModule : public Torvask::DummyNotificationModule {
public:
    // Static, so it can be read without the module instance, and so it must be cleared before each
    // run.
    static inline Calls journal;
    void OnInitialize() override { journal.push_back("OnInitialize"); }
    void SetPrivacyStatus(bool status) override { journal.push_back(std::string("SetPrivacyStatus(") + (status ? "true" : "false") + ")"); }
};

class NotificationManagerTest : public kit_testing::ServiceKitTest {
protected:
    NotificationManagerTest() {
        Torvask::ManagerBaseTesting::Reset<NotificationManager>();
        RecordingNotificationModule::journal.clear();
    }
    ~NotificationManagerTest() override { Torvask::ManagerBaseTesting::Reset<NotificationManager>(); }
    static bool Registered(const NotificationManager* manager) {
        for (auto* object : Torvask::ManagersBehaviour::callbackObjects())
            if (object == manager) return true;
        return false;
    }
    kit_testing::ScriptedConsent consent;
};

TEST_F(NotificationManagerTest, StartedBeforeTheDecisionTheModuleStartsOnlyWhenItArrives) {
    for (bool granted : {true, false}) {
        // The gate keeps its decision, so the second pass needs a fresh one to begin undecided.
        ResetKit();
        RecordingNotificationModule::journal.clear();
        consent.Start();
        auto* manager = NotificationManager::Initialize<RecordingNotificationModule>();
        EXPECT_TRUE(RecordingNotificationModule::journal.empty());
        EXPECT_FALSE(Registered(manager));
        consent.Decide(granted);
        // A refusal starts the module as well; it only changes the status passed after the start.
        EXPECT_EQ(RecordingNotificationModule::journal,
                  (Calls{"OnInitialize", std::string("SetPrivacyStatus(") + (granted ? "true" : "false") + ")"}));
        EXPECT_TRUE(Registered(manager));
    }
}

TEST_F(NotificationManagerTest, StartedAfterTheDecisionEverythingRunsDuringTheStart) {
    kit_testing::ScriptedConsent::StartDecided();
    auto* manager = NotificationManager::Initialize<RecordingNotificationModule>();
    EXPECT_EQ(RecordingNotificationModule::journal, (Calls{"OnInitialize", "SetPrivacyStatus(true)"}));
    EXPECT_TRUE(Registered(manager));
    EXPECT_EQ(manager->GetModule<RecordingNotificationModule>(), manager->Module());
}

} // namespace notification_tests
