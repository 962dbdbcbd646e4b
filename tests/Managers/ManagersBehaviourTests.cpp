/*
 * Checks the host object that passes application pause, resume and quit on to registered callback
 * objects. Listeners write the calls they get to a vector in the fixture, and the tests drive the
 * runtime and compare that record. The list of registrations is kept apart from the host, so it
 * survives the host's destruction. Tests that send a notification run a frame between registering
 * and notifying.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "ServiceKitTest.h"

namespace host_tests {

using Torvask::ManagersBehaviour;

/// Records its lifecycle calls, with the number of log lines seen at the time.
class Listener : public Torvask::CallbackObject {
public:
    Listener(std::string name, std::vector<std::string>& calls, const engine::LogCapture* log = nullptr)
        : _name(std::move(name)), _calls(calls), _log(log) {}
    void OnPause() override {
        Record("pause");
        if (onPause) onPause();
    }
    void OnResume() override { Record("resume"); }
    void OnQuit() override { Record("quit"); }
    std::string ToString() const override { return "Listener " + _name; }
    bool failOnPause = false;
    /// Runs after the pause is recorded.
    std::function<void()> onPause;

private:
    void Record(const std::string& what) {
        // With a log, the entry carries the number of Info lines at that moment, as in "pause a
        // after 3 lines"; without one it is just "pause a".
        _calls.push_back(what + " " + _name +
                         (_log ? " after " + std::to_string(_log->Count(engine::LogLevel::Info)) + " lines" : ""));
        // Thrown after the entry is stored, so the failing call still appears in the record.
        if (failOnPause && what == "pause") throw std::runtime_error("pause handler failed");
    }
    std::string _name;
    std::vector<std::string>& _calls;
    const engine::LogCapture* _log;
};

class ManagersBehaviourHost : public kit_testing::ServiceKitTest {
protected:
    // Looks at the roots of both the active and the persistent scene, so a second host or one made
    // in the wrong scene is counted as well.
    int HostObjects() const {
        int count = 0;
        for (auto* scene : {&runtime->activeScene(), &runtime->persistentScene()})
            for (auto& root : scene->roots()) count += root->name() == "~ManagersBehavior";
        return count;
    }
    // Listeners hold a reference to this vector; they are locals of the test bodies and so end
    // before it.
    std::vector<std::string> calls;
};

TEST_F(ManagersBehaviourHost, FirstRegistrationMakesOnePersistentHostThatSurvivesSceneLoads) {
    runtime->RegisterScene("Game", [](engine::Scene&) {});
    Listener a("a", calls), b("b", calls);
    EXPECT_FALSE(ManagersBehaviour::Instance());

    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    // Loading replaces the active scene, so a host living there would be lost; two loads must
    // leave exactly one.
    runtime->LoadSceneNow("Game");
    runtime->LoadSceneNow("Game");

    ASSERT_TRUE(ManagersBehaviour::Instance());
    EXPECT_EQ(HostObjects(), 1);
    auto& host = ManagersBehaviour::Instance()->sceneObject();
    EXPECT_EQ(&host.scene(), &runtime->persistentScene());
    EXPECT_EQ(host.components().size(), 2u); // the transform and the host
}

TEST_F(ManagersBehaviourHost, PauseLogsEveryObjectThenPausesThemInRegistrationOrder) {
    Listener a("a", calls, &log), b("b", calls, &log), c("c", calls, &log);
    for (auto* listener : {&a, &b, &c}) ManagersBehaviour::RegisterCallbackObject(listener);
    Frame();
    // Drops earlier lines so that the counts start at zero. The pause logs three lines before its
    // first call, and the resume adds three more, which gives the 6 seen by the resume calls.
    log.Clear();

    runtime->SetApplicationPaused(true);
    runtime->SetApplicationPaused(false);

    EXPECT_EQ(calls, (std::vector<std::string>{"pause a after 3 lines", "pause b after 3 lines", "pause c after 3 lines",
                                               "resume a after 6 lines", "resume b after 6 lines",
                                               "resume c after 6 lines"}));
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].message, "Listener a");
    EXPECT_EQ(entries[2].message, "Listener c");
}

TEST_F(ManagersBehaviourHost, ChangesMadeDuringAPauseApplyFromTheNextNotification) {
    Listener a("a", calls), b("b", calls), c("c", calls);
    // Runs in the middle of the pause round. Although b is removed it still gets this pause, and
    // c, though added, does not. By the resume only c is registered, hence "pause a", "pause b",
    // "resume c".
    a.onPause = [&] {
        ManagersBehaviour::UnRegisterCallbackObject(&a);
        ManagersBehaviour::UnRegisterCallbackObject(&b);
        ManagersBehaviour::RegisterCallbackObject(&c);
    };
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    Frame();

    runtime->SetApplicationPaused(true);
    runtime->SetApplicationPaused(false);

    EXPECT_EQ(calls, (std::vector<std::string>{"pause a", "pause b", "resume c"}));
}

TEST_F(ManagersBehaviourHost, AnObjectRegisteredTwiceIsNotifiedOnce) {
    Listener a("a", calls);
    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&a);
    Frame();

    runtime->SetApplicationPaused(true);
    runtime->Quit();

    EXPECT_EQ(calls, (std::vector<std::string>{"pause a", "quit a"}));
}

TEST_F(ManagersBehaviourHost, ADestroyedHostIsMadeAgainAndEarlierRegistrationsStillHearThePause) {
    Listener a("a", calls), b("b", calls);
    ManagersBehaviour::RegisterCallbackObject(&a);
    // The destruction is carried out during the next frame, after which Instance is empty and no
    // host root remains.
    engine::Object::Destroy(&ManagersBehaviour::Instance()->sceneObject());
    Frame();
    EXPECT_FALSE(ManagersBehaviour::Instance());
    EXPECT_EQ(HostObjects(), 0);

    // Registering b brings a new host into being. The object a is not registered again, yet it
    // hears the pause first, because its entry outlived the old host.
    ManagersBehaviour::RegisterCallbackObject(&b);
    Frame();
    runtime->SetApplicationPaused(true);

    EXPECT_EQ(HostObjects(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause a", "pause b"}));
}

TEST_F(ManagersBehaviourHost, AFailingHandlerEndsThatFanOutAndIsLogged) {
    Listener a("a", calls), b("b", calls), c("c", calls);
    b.failOnPause = true;
    for (auto* listener : {&a, &b, &c}) ManagersBehaviour::RegisterCallbackObject(listener);
    Frame();

    runtime->SetApplicationPaused(true);
    runtime->SetApplicationPaused(false);

    // The throw from b ends the pause before c is reached, and it is logged instead of reaching
    // the caller. The resume is a round of its own and gets to all three.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause a", "pause b", "resume a", "resume b", "resume c"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pause handler failed"));
}

TEST_F(ManagersBehaviourHost, UnregisteringNeverMakesAHostAndStopsNotifications) {
    Listener a("a", calls), b("b", calls);
    // Removing an object that was not registered is accepted without an error.
    ManagersBehaviour::UnRegisterCallbackObject(&a);
    EXPECT_FALSE(ManagersBehaviour::Instance());

    ManagersBehaviour::RegisterCallbackObject(&a);
    ManagersBehaviour::RegisterCallbackObject(&b);
    ManagersBehaviour::UnRegisterCallbackObject(&a);
    Frame();
    runtime->Quit();

    EXPECT_EQ(calls, std::vector<std::string>{"quit b"});
}

TEST_F(ManagersBehaviourHost, RegisteringNullIsAnArgumentError) {
    EXPECT_THROW(ManagersBehaviour::RegisterCallbackObject(nullptr), engine::ArgumentNullException);
}

} // namespace host_tests
