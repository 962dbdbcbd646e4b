#pragma once
// Shared by the enemy and cut-target tests: the player's stage with the player far behind, the run's
// cutter (auto-destroy off), the cut-push settings, a camera, blades on the HitTrigger layer and
// enemies and props built in code.
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Game/KillEnemySignal.h"
#include "Game/Scenes/Game/CutterTargetSettings.h"
#include "Game/Scenes/Game/Enemy/EnemyTypes.h"
#include "Game/StartLevelSignal.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/CutterTarget.h"
#include "PlayerFixture.h"

namespace enemy_tests {

using namespace Vortane::Scenes::Game;

class EnemyStage : public player_tests::PlayerStage {
protected:
    EnemyStage() : PlayerStage(0.0f) {
        EnemyTypes::Register();
        engine::Physics::SetGravity(engine::Vector3::zero()); // pieces stay where blades can reach them
        Spawn({0.0f, 0.0f, -15.0f});
        scene->Bind<Player>().FromInstance(player);
        cutter = engine::SceneObject::Create("Cutter")->AddComponent<MeshCutter::Cutter>();
        cutter->SetAutoDestroyTarget(false);
        scene->Bind<MeshCutter::Cutter>().FromInstance(cutter);
        scene->Bind<const CutterTargetSettings>().FromInstance(std::make_shared<const CutterTargetSettings>());
        bus->DeclareSignal<Vortane::KillEnemySignal>().OptionalSubscriber();
        bus->DeclareSignal<Vortane::StartLevelSignal>().OptionalSubscriber();
        bus->Subscribe<Vortane::KillEnemySignal>([this](const Vortane::KillEnemySignal&) { ++kills; });
        crate = engine::AssetDatabase::Load<engine::Mesh>("Models/Props/Crate#Crate");
    }

    /// A camera at `position` looking along +z (sees what lies ahead of it).
    engine::Camera* CameraAt(engine::Vector3 position) {
        auto* object = engine::SceneObject::Create("Camera");
        object->transform().SetPosition(position);
        return object->AddComponent<engine::Camera>();
    }

    /// A named material.
    static std::shared_ptr<engine::Material> Named(const std::string& name) {
        auto material = std::make_shared<engine::Material>();
        material->name = name;
        return material;
    }

    /// `object` made a static mesh object showing the crate mesh with `materials`.
    void ShowCrate(engine::SceneObject& object, std::vector<std::shared_ptr<engine::Material>> materials) {
        object.AddComponent<engine::MeshFilter>()->SetSharedMesh(crate);
        object.AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
    }

    /// A kinematic trigger box on `layer` far from everything; Touch() moves it.
    engine::SceneObject* Blade(int layer = Vortane::Layer::HitTrigger) {
        auto* object = engine::SceneObject::Create("Blade");
        object->SetLayer(layer);
        object->transform().SetPosition({50.0f, 50.0f, 50.0f});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({0.2f, 0.05f, 1.2f});
        box->SetIsTrigger(true);
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return object;
    }
    /// Moves `blade` to `position` and steps until the physics has seen it there.
    void Touch(engine::SceneObject* blade, engine::Vector3 position) {
        blade->transform().SetPosition(position);
        Frames(3);
    }
    /// Moves `blade` away again.
    void Withdraw(engine::SceneObject* blade) {
        blade->transform().SetPosition({50.0f, 50.0f, 50.0f});
        Frames(3);
    }

    /// Steps frames until `done` holds, giving the cutter's worker real time between frames; false
    /// when it still does not hold after `seconds` of wall-clock time.
    template <class F>
    bool FramesUntilAnswered(F done, double seconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    MeshCutter::Cutter* cutter = nullptr;
    std::shared_ptr<engine::Mesh> crate;
    int kills = 0;
};

} // namespace enemy_tests
