#include "Game/Scenes/GameSceneBuilder.h"

#include <string>

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/VirtualCamera.h"
#include "Engine/Timeline/DirectorUpdateMode.h"
#include "Engine/Timeline/DirectorWrapMode.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextAnchor.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Game/CanvasDragInput.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/DebugCommander.h"
#include "Game/Scenes/Game/GameCamera.h"
#include "Game/Scenes/Game/GameSceneInstaller.h"
#include "Game/Scenes/Game/GameSceneLoop.h"
#include "Game/Scenes/Game/GameSceneSignalInstaller.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/UI/ClearedGroup.h"
#include "Game/Scenes/Game/UI/ComboGroup.h"
#include "Game/Scenes/Game/UI/FailedGroup.h"
#include "Game/Scenes/Game/UI/HeaderGroup.h"
#include "Game/Scenes/Game/UI/Tutorial.h"

namespace Vortane::Scenes {

namespace {

using engine::SceneObject;
using engine::Vector2;

/// A UI object under `parent` spanning the anchors' rectangle.
SceneObject* Rect(const std::string& name, SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax) {
    auto* object = SceneObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = {0, 0};
    return object;
}

engine::Text* Label(SceneObject& object, const std::string& text, int size) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

/// An end panel: a dimmed full-screen group with a title and one button in the middle band.
template <class Panel>
Panel* EndPanel(const std::string& name, SceneObject& canvas, const std::string& title, const std::string& buttonText) {
    auto* root = Rect(name, canvas, {0, 0}, {1, 1});
    auto* group = root->AddComponent<engine::CanvasGroup>();
    // Plain rectangles, drawn: a bare Graphic only catches the pointer.
    auto* dim = root->AddComponent<engine::Image>();
    dim->SetColor(engine::Color(0, 0, 0, 0.45f));
    Label(*Rect("Title", *root, {0.1f, 0.6f}, {0.9f, 0.75f}), title, 56);
    // The button sits well above the banner band.
    auto* buttonObject = Rect(name + "Button", *root, {0.25f, 0.35f}, {0.75f, 0.47f});
    auto* button = buttonObject->AddComponent<engine::Image>();
    button->SetColor(engine::Color(0.95f, 0.75f, 0.2f, 1.0f));
    Label(*Rect("Label", *buttonObject, {0, 0}, {1, 1}), buttonText, 40);
    auto* panel = root->AddComponent<Panel>();
    panel->SetParts(group, button);
    return panel;
}

/// The timeline at `assetPath`, or null (logged) when the file cannot be read.
std::shared_ptr<engine::TimelineAsset> Timeline(const char* assetPath) {
    engine::TimelineAsset::RegisterLoader();
    return engine::AssetDatabase::Load<engine::TimelineAsset>(assetPath);
}

} // namespace

void GameSceneBuilder::Build(engine::Scene&) {
    auto* contextObject = SceneObject::Create("SceneContext");
    auto* context = contextObject->AddComponent<engine::SceneContext>();
    auto* installer = contextObject->AddComponent<Game::GameSceneInstaller>();
    auto* signalInstaller = contextObject->AddComponent<Game::GameSceneSignalInstaller>();
    context->AddInstaller(installer);
    context->AddInstaller(signalInstaller);

    auto* lightObject = SceneObject::Create("Directional Light");
    lightObject->transform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    lightObject->AddComponent<engine::Light>();
    auto* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(SkyColor);

    auto* levelContainer = SceneObject::Create("Level");
    auto* playerRoot = engine::SceneTemplate::Load("Templates/PlayerCharacter")->Instantiate();
    auto* player = playerRoot->GetComponent<Game::Player>();

    auto* rig = SceneObject::Create("VirtualCamera");
    auto* vcam = rig->AddComponent<engine::VirtualCamera>();
    // Behind and above the runner, looking down the course ahead of it: the runner stands in the
    // lower part of the view and the course runs up towards the horizon.
    vcam->SetFollow(&playerRoot->transform());
    vcam->SetLookAt(&playerRoot->transform());
    vcam->followOffset = CameraFollowOffset;
    vcam->lookAtOffset = CameraLookAhead;
    rig->AddComponent<Game::GameCamera>()->SetVirtualCamera(vcam);

    // The hit-stop slows the game's time scale, so it runs on real time, or it would slow its own
    // end; at its end the director stops, which hands the game its time scale back.
    auto* hitStopObject = SceneObject::Create("HitStop");
    auto* hitStopDirector = hitStopObject->AddComponent<engine::PlayableDirector>();
    hitStopDirector->SetTimeUpdateMode(engine::DirectorUpdateMode::UnscaledGameTime);
    hitStopDirector->SetExtrapolationMode(engine::DirectorWrapMode::None);
    hitStopDirector->SetPlayOnAwake(false);
    hitStopDirector->SetPlayableAsset(Timeline(HitStopTimeline));
    auto* hitStop = hitStopObject->AddComponent<PlayableDirectorPlayer>();
    hitStop->SetDirector(hitStopDirector);

    auto* comboCounter = SceneObject::Create("ComboCounter")->AddComponent<Game::ComboCounter>();
    SceneObject::Create("GameSceneLoop")->AddComponent<Game::GameSceneLoop>();
    SceneObject::Create("DebugCommander")->AddComponent<Game::DebugCommander>();

    SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* dragObject = Rect("DragInput", *canvas, {0, 0}, {1, 1});
    dragObject->AddComponent<engine::Graphic>()->SetColor(engine::Color(0, 0, 0, 0));
    auto* dragInput = dragObject->AddComponent<CanvasDragInput>();

    auto* header = Rect("Header", *canvas, {0.3f, 0.88f}, {0.7f, 0.97f});
    header->AddComponent<Game::UI::HeaderGroup>()->SetText(Label(*header, "1", 48));

    // The count rests dimmed and never takes a touch; from the start combo count on, each new
    // count blinks in, then pops large at full opacity and settles back (on real time, so a
    // hit-stop does not hold it).
    auto* combo = Rect("ComboPanel", *canvas, {0.6f, 0.7f}, {0.95f, 0.85f});
    auto* comboGroup = combo->AddComponent<engine::CanvasGroup>();
    comboGroup->SetAlpha(ComboRestAlpha);
    comboGroup->SetInteractable(false);
    comboGroup->SetBlocksRaycasts(false);
    auto* comboText = Label(*combo, "", 64);
    comboText->SetColor(engine::Color(1.0f, 0.93f, 0.3f, 1.0f));
    auto* comboDirector = combo->AddComponent<engine::PlayableDirector>();
    comboDirector->SetTimeUpdateMode(engine::DirectorUpdateMode::UnscaledGameTime);
    comboDirector->SetPlayOnAwake(false);
    comboDirector->SetPlayableAsset(Timeline(ComboTimeline));
    combo->AddComponent<Game::UI::ComboGroup>()->SetParts(comboText, comboDirector);

    auto* tutorial = Rect("Tutorial", *canvas, {0.1f, 0.45f}, {0.9f, 0.6f});
    Label(*tutorial, "Drag to run, tap to slash", 44);
    tutorial->AddComponent<Game::UI::Tutorial>();
    tutorial->SetActive(false);

    EndPanel<Game::UI::ClearedGroup>("ClearedPanel", *canvas, "Level cleared!", "Next");
    EndPanel<Game::UI::FailedGroup>("FailedPanel", *canvas, "Level failed", "Retry");

    installer->SetParts(dragInput, player, hitStop, &levelContainer->transform(), comboCounter);
}

} // namespace Vortane::Scenes
