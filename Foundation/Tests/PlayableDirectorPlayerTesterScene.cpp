/*
 * Builds the hand-check scene in code, once per wrap mode. Register only stores three builders
 * under their names; Build then creates the canvas, the timeline holder, the tester and the
 * buttons when a scene is made. The holder and the tester stay inactive until their references are
 * set, and are then switched on in that order. Button names double as the action names that
 * TesterButton looks up.
 */
#include "Foundation/Tests/PlayableDirectorPlayerTesterScene.h"

#include <memory>
#include <vector>

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Foundation/CanvasGroupControlClip.h"
#include "Foundation/CanvasGroupControlTrack.h"
#include "Foundation/FoundationTypes.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Foundation/Tests/PlayableDirectorPlayerTester.h"
#include "Foundation/Tests/TesterButton.h"

namespace Vortane::Tests {
namespace {

using engine::Vector2;

engine::RectTransform& Place(engine::SceneObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = object.AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the rectangle does not stretch with its parent and
    // sizeDelta is its full size.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

// Anchored to the middle of the parent's top edge, so a negative y moves the label down.
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, Vector2 position,
                    Vector2 size) {
    auto* object = engine::SceneObject::Create(name, &parent.transform());
    Place(*object, {0.5f, 1.0f}, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(28);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label lies over its button and must not catch the click meant for it.
    label->SetRaycastTarget(false);
    return *label;
}

// A 3 s timeline that fades the panel to 0.2 and back, beside the tween's 3 s.
std::shared_ptr<engine::TimelineAsset> FadeTimeline() {
    auto timeline = std::make_shared<engine::TimelineAsset>();
    timeline->name = "PlayableDirectorPlayerTester";
    timeline->duration = 3.0;
    auto track = std::make_shared<CanvasGroupControlTrack>();
    track->name = "Panel";
    auto& clip = track->CreateClip();
    clip.start = 0.0;
    clip.duration = 3.0;
    // One second in and one second out of a 3 s clip leave full effect from 1 s to 2 s.
    clip.easeInDuration = clip.easeOutDuration = 1.0;
    // The unchecked cast relies on CanvasGroupControlTrack creating clips whose asset is a
    // CanvasGroupControlClip.
    std::static_pointer_cast<CanvasGroupControlClip>(clip.asset)->template_.alpha = 0.2f;
    timeline->tracks.push_back(track);
    return timeline;
}

void Build(engine::DirectorWrapMode mode) {
    auto* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();

    auto* canvas = engine::SceneObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size make the canvas rectangle fill its whole
    // area.
    canvasRect->anchorMin = {0.0f, 0.0f};
    canvasRect->anchorMax = {1.0f, 1.0f};
    canvasRect->sizeDelta = {0.0f, 0.0f};
    canvas->AddComponent<engine::Canvas>();

    auto* panel = engine::SceneObject::Create("Panel", &canvas->transform());
    Place(*panel, {0.5f, 0.0f}, {0.0f, 160.0f}, {600.0f, 200.0f});
    panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.5f, 0.9f, 1.0f});
    panel->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* group = panel->AddComponent<engine::CanvasGroup>();

    // The starting text matches what the tester's SetTime writes for zero, so the label looks the
    // same before and after the first start.
    engine::Text& timeText = Label(*canvas, "TimeText", "0.000s", {0.0f, -60.0f}, {600.0f, 60.0f});

    auto* holder = engine::SceneObject::Create("Director");
    holder->SetActive(false); // fields first, then Awake
    auto* director = holder->AddComponent<engine::PlayableDirector>();
    director->SetPlayableAsset(FadeTimeline());
    director->SetExtrapolationMode(mode);
    // The binding is keyed by the track object, read back from the director, so the asset has to
    // be set before this. Track 0 is the one that FadeTimeline adds.
    director->SetGenericBinding(director->playableAsset()->tracks[0].get(), group);
    auto* player = holder->AddComponent<PlayableDirectorPlayer>();
    player->SetDirector(director);

    auto* target = engine::SceneObject::Create("TweenTarget");

    auto* testerObject = engine::SceneObject::Create("Tester");
    // Inactive while its references are set: the tester's Awake subscribes to the controller and
    // does nothing if it has none yet.
    testerObject->SetActive(false);
    auto* tester = testerObject->AddComponent<PlayableDirectorPlayerTester>();
    tester->SetPlayer(player);
    tester->SetTweenerTarget(&target->transform());
    tester->SetTimeText(&timeText);

    // These strings must match the keys of the map in TesterButton::OnPointerClick exactly. A
    // mismatch still builds a button, and shows only as a logged error when it is clicked.
    const std::vector<std::string> actions = {"Clear",    "Play",     "Pause",   "Kill",
                                              "KillWithComplete", "Complete", "NormalizedTimeEqual0", "TimeEqual1",
                                              "NormalizedTimeEqual099", "NormalizedTimeEqual1"};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto* button = engine::SceneObject::Create(actions[i], &canvas->transform());
        // Rows are 70 apart and 60 high, which leaves a gap of 10: the first is centred at y =
        // -150, the second at -220, the tenth at -780.
        Place(*button, {0.5f, 1.0f}, {0.0f, -150.0f - 70.0f * static_cast<float>(i)}, {420.0f, 60.0f});
        button->AddComponent<engine::Image>()->SetColor({0.85f, 0.85f, 0.85f, 1.0f});
        auto* binding = button->AddComponent<TesterButton>();
        binding->SetTester(tester);
        binding->SetAction(actions[i]);
        // Half the button's height below its top edge, which centres the text on the 60 high
        // button.
        Label(*button, "Label", actions[i], {0.0f, -30.0f}, {420.0f, 60.0f}).SetColor(engine::Color::black());
    }
    // The controller's object goes first, so it is already active when the tester's Awake
    // subscribes to it.
    holder->SetActive(true);
    testerObject->SetActive(true);
}

} // namespace

void PlayableDirectorPlayerTesterScene::Register(engine::Runtime& runtime) {
    // Types are registered before any scene that uses them can be built.
    FoundationTypes::Register();
    const std::string name = kName;
    // The wrap mode is fixed inside each builder, so the scenes differ in nothing else.
    runtime.RegisterScene(name, [](engine::Scene&) { Build(engine::DirectorWrapMode::Hold); });
    runtime.RegisterScene(name + "Loop", [](engine::Scene&) { Build(engine::DirectorWrapMode::Loop); });
    runtime.RegisterScene(name + "None", [](engine::Scene&) { Build(engine::DirectorWrapMode::None); });
}

} // namespace Vortane::Tests
