#pragma once
// Shared by the player's tests: a small stage built in code (a Stage-layer floor, the UI drag
// input, a scene container with the signal bus and the player's settings) and the player's template
// instantiated on it, driven frame by frame with scripted pointer and key input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Content/ContentAssets.h"
#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Game/CanvasDragInput.h"
#include "Game/EnterGoalSignal.h"
#include "Game/Layer.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerAttacker.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerController.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"
#include "Game/Scenes/Game/PlayerTypes.h"
#include "Support/RuntimeFixture.h"

namespace player_tests {

using namespace Vortane::Scenes::Game;

/// A runtime over the real assets with a stage, the drag input and the scene's bindings; Spawn()
/// puts the player's template on it.
class PlayerStage : public testing_support::RuntimeTest {
public:
    using RuntimeTest::Frame;
    using RuntimeTest::Frames;
    using RuntimeTest::log;
    using RuntimeTest::runtime;

    static constexpr float kDt = 1.0f / 60.0f;

    explicit PlayerStage(float moveSpeed = 3.0f) {
        engine::AssetDatabaseTesting::ClearCache();
        engine::ContentAssets::Register();
        PlayerTypes::Register();
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* pad = engine::SceneObject::Create("DragInput", &canvas->transform());
        auto* rect = pad->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        pad->AddComponent<engine::Graphic>();
        drag = pad->AddComponent<Vortane::CanvasDragInput>();

        engine::SignalBus::Install(*scene);
        bus = scene->Resolve<engine::SignalBus>();
        bus->DeclareSignal<Vortane::EnterGoalSignal>().OptionalSubscriber();
        bus->DeclareSignal<Vortane::PlayerDroppedDownSignal>().OptionalSubscriber();
        bus->Subscribe<Vortane::PlayerDroppedDownSignal>([this](const Vortane::PlayerDroppedDownSignal&) { ++drops; });
        scene->Bind<Vortane::IInput>().FromInstance(drag);
        settings = std::make_shared<const Player::Settings>(PlayerController::Settings::WithMoveSpeed(moveSpeed),
                                                            PlayerAttacker::Settings());
        // Taken when the first player is injected, so a test may author its own first.
        scene->Bind<const Player::Settings>().FromMethod([this] { return settings; });
        scene->InjectHierarchy(*canvas);
        floor = Box("Stage", Vortane::Layer::Stage, {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 40.0f});
    }
    ~PlayerStage() override { engine::AssetDatabaseTesting::ClearCache(); }

    /// A static box collider on `layer` centred at `centre`.
    engine::SceneObject* Box(const std::string& name, int layer, engine::Vector3 centre, engine::Vector3 size) {
        auto* object = engine::SceneObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    /// A kinematic body with a solid box on `layer` (an enemy or a marked prop the sensors hear).
    engine::SceneObject* Body(const std::string& name, int layer, engine::Vector3 centre, engine::Vector3 size = {0.6f, 1.8f, 0.6f}) {
        auto* object = Box(name, layer, centre, size);
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return object;
    }

    /// Instantiates the player's template at `position` and injects it from the scene container.
    void Spawn(engine::Vector3 position = {0.0f, 0.0f, 0.0f}) {
        root = engine::SceneTemplate::Load("Templates/PlayerCharacter")->Instantiate();
        root->transform().SetPosition(position);
        scene->InjectHierarchy(*root);
        player = root->GetComponent<Player>();
        character = root->GetComponent<PlayerCharacter>();
        controller = root->GetComponent<PlayerController>();
        attacker = root->GetComponent<PlayerAttacker>();
        timeline = root->GetComponent<PlayerTimeline>();
        animation = character->animationPlayer();
        Frames(3); // the body settles and the first ground probe runs
    }

    /// The position of the player's body.
    engine::Vector3 Position() const { return root->transform().position(); }
    /// The name of the animation state played last ("" for none).
    std::string Playing() const {
        auto* state = animation->currentState();
        return state ? state->name() : std::string();
    }

    void Press(float x = 400.0f, float y = 300.0f) {
        runtime->input().SetPointerPosition(engine::Vector3(x, y, 0.0f));
        runtime->input().PressPointer();
        Frame();
    }
    void PointerAt(float x, float y) {
        runtime->input().SetPointerPosition(engine::Vector3(x, y, 0.0f));
        Frame();
    }
    void Release() {
        runtime->input().ReleasePointer();
        Frame();
    }
    /// Press, then drag by (dx, dy) screen units; the run starts in the second frame.
    void StartDrag(float dx, float dy) {
        Press(400.0f, 300.0f);
        PointerAt(400.0f + dx, 300.0f + dy);
    }
    /// Key X down in the next frame (released in the frame after).
    void Whirlslash() {
        runtime->input().PressKey(Player::kWhirlslashKey);
        Frame();
        runtime->input().ReleaseKey(Player::kWhirlslashKey);
    }
    /// Steps frames until `done` holds or `limit` frames have passed; answers whether it held.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::shared_ptr<engine::DiContainer> scene = std::make_shared<engine::DiContainer>();
    std::shared_ptr<engine::SignalBus> bus;
    std::shared_ptr<const Player::Settings> settings;
    engine::SceneObject* canvas = nullptr;
    Vortane::CanvasDragInput* drag = nullptr;
    engine::SceneObject* floor = nullptr;
    engine::SceneObject* root = nullptr;
    Player* player = nullptr;
    PlayerCharacter* character = nullptr;
    PlayerController* controller = nullptr;
    PlayerAttacker* attacker = nullptr;
    PlayerTimeline* timeline = nullptr;
    engine::AnimationPlayer* animation = nullptr;
    int drops = 0;
};

} // namespace player_tests
