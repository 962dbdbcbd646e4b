/*
 * Follows scene loads from being asked for to being carried out, by way of the shared record that
 * stands for one load. NotedLoad writes a line when it is replaced, and the fixture's loaded
 * callback writes whether the current record is the expected one. Both write to the same vector,
 * so its order is the order of events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoadRequest.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
// A load record that notes what happens to it.
class NotedLoad : public SceneLoadRequest {
public:
    NotedLoad(std::string scene, std::vector<std::string>& notes) : SceneLoadRequest(std::move(scene)), _notes(notes) {}
    void OnReplaced() override { _notes.push_back("replaced " + sceneName()); }

private:
    // Borrowed from the fixture. The vector has to outlive the record, because OnReplaced writes
    // through it.
    std::vector<std::string>& _notes;
};

class SceneLoads : public testing_support::RuntimeTest {
protected:
    SceneLoads() {
        for (const char* name : {"Menu", "Level"}) runtime->RegisterScene(name, [](Scene&) { SceneObject::Create("root"); });
        runtime->AddSceneLoaded([this](Scene& scene) {
            // current() still holds the record at this point of the load. It is compared by
            // address, so another record for the same scene doesn't match.
            auto& current = runtime->sceneLoading().current();
            notes.push_back("loaded " + scene.name() + (current.get() == expected ? " by its record" : " by another"));
        });
    }
    std::vector<std::string> notes;
    const SceneLoadRequest* expected = nullptr;
};
} // namespace

TEST_F(SceneLoads, TheWaitingLoadIsOneRecordThatANewerAskReplaces) {
    auto menu = std::make_shared<NotedLoad>("Menu", notes);
    auto level = std::make_shared<NotedLoad>("Level", notes);
    runtime->LoadScene(menu);
    // No scene is registered under this name. The refusal must come before the waiting load is
    // touched, otherwise "replaced Menu" would be noted here already.
    runtime->LoadScene(std::make_shared<NotedLoad>("Missing", notes)); // logged, changes nothing
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Missing' couldn't be loaded"));
    EXPECT_EQ(runtime->sceneLoading().pending(), menu);
    runtime->LoadScene(level);
    EXPECT_EQ(notes, (std::vector<std::string>{"replaced Menu"}));

    // The replaced Menu record is expected on purpose: had the immediate load reused it, the note
    // would say "by its record".
    expected = menu.get();
    runtime->LoadSceneNow("Menu"); // an immediate load of its own; the waiting one stays
    EXPECT_EQ(runtime->sceneLoading().pending(), level);

    expected = level.get();
    // The waiting Level load is carried out inside this frame, and both pending and current are
    // empty afterwards.
    Frame();
    EXPECT_EQ(notes, (std::vector<std::string>{"replaced Menu", "loaded Menu by another", "loaded Level by its record"}));
    EXPECT_EQ(runtime->sceneLoading().pending(), nullptr);
    EXPECT_EQ(runtime->sceneLoading().current(), nullptr) << "only while a load is carried out";
    EXPECT_EQ(runtime->activeScene().name(), "Level");

    EXPECT_THROW(runtime->LoadScene(std::shared_ptr<SceneLoadRequest>()), ArgumentException);
}
