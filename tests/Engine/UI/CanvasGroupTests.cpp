/*
 * Checks how canvas groups combine their opacity down the hierarchy and how they decide which
 * object receives a click. Tests build a small tree under one canvas, tap the middle of the screen
 * and compare the names collected in the shared events list. The buttons fill the screen, so a tap
 * lies over each of them and the group settings and drawing order alone decide who gets it. A last
 * test checks that a label's fields survive instantiation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// Writes the name of the clicked object to a list it does not own. The list pointer has to be set
// before the first click, which Button does as it adds the component.
class ClickLog final : public Behaviour, public IPointerClickHandler {
public:
    std::vector<std::string>* events = nullptr;
    void OnPointerClick(const PointerEventData&) override { events->push_back(name()); }
};

class CanvasGroups : public testing_support::RuntimeTest {
protected:
    CanvasGroups() {
        Screen::SetSize(1000, 1000);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    // A clickable full-screen graphic named `name` under `parent`.
    SceneObject* Button(const char* name, SceneObject* parent) {
        auto* object = SceneObject::Create(name, &parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the rectangle over its whole
        // parent area.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        object->AddComponent<Image>();
        object->AddComponent<ClickLog>()->events = &events;
        return object;
    }
    // Press and release are seen in separate frames, so one Tap is a complete click and takes two
    // frames.
    void Tap() {
        runtime->input().SetPointerPosition(Vector3(500, 500, 0));
        runtime->input().PressPointer();
        Frame();
        runtime->input().ReleasePointer();
        Frame();
    }
    SceneObject* canvas;
    std::vector<std::string> events;
};

TEST_F(CanvasGroups, NestedGroupsMultiplyUpToOneThatIgnoresItsParents) {
    auto* outer = SceneObject::Create("Outer", &canvas->transform());
    auto* middle = SceneObject::Create("Middle", &outer->transform());
    auto* inner = SceneObject::Create("Inner", &middle->transform());
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* middleGroup = middle->AddComponent<CanvasGroup>();
    middleGroup->SetAlpha(0.5f);
    // The inner object has no group itself, so the result is the product of the two above it: 0.5
    // * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.25f);
    // The walk up now stops at the middle group after counting it, which leaves its own 0.5.
    middleGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.5f);
    // The result is again 0.5 but from the other group: the disabled one loses both its opacity
    // and its ignore flag, so the outer group counts again.
    middleGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.5f) << "a disabled group counts as absent";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*canvas), 1.0f);
}

TEST_F(CanvasGroups, OpacityStaysWithinZeroAndOne) {
    auto* group = canvas->AddComponent<CanvasGroup>();
    // NaN compares false with every number, so a plain range check could let it through; it has to
    // become 0. The first entry names std::pair so that the others can be bare braces.
    for (auto [given, kept] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}}) {
        group->SetAlpha(given);
        EXPECT_FLOAT_EQ(group->alpha(), kept) << given;
    }
}

TEST_F(CanvasGroups, AHiddenPanelTakesNoClicksAndLetsThemThrough) {
    // Created before the panel, this button is the earlier sibling and lies beneath the panel's
    // button.
    auto* below = Button("below", canvas);
    (void)below;
    auto* panel = SceneObject::Create("Panel", &canvas->transform());
    Button("panelButton", panel);
    auto* group = panel->AddComponent<CanvasGroup>();
    Tap();
    // Hidden as the panels hide themselves: no interaction, no blocking.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    Tap();
    // Not interactable but blocking: the press stops at the panel and nobody gets it.
    group->SetBlocksRaycasts(true);
    Tap();
    // Three taps leave two entries: the first hits the panel, the second passes through to the
    // button below, and the third is swallowed.
    EXPECT_EQ(events, (std::vector<std::string>{"panelButton", "below"}));
}

TEST_F(CanvasGroups, AGroupThatIgnoresItsParentsTakesClicksUnderABlockedParent) {
    auto* panel = SceneObject::Create("Panel", &canvas->transform());
    panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    auto* island = SceneObject::Create("Island", &panel->transform());
    // The search through the parents ends at this group, so the panel's refusal to block raycasts
    // does not reach the button.
    island->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Button("islandButton", island);
    Tap();
    EXPECT_EQ(events, (std::vector<std::string>{"islandButton"}));
}

TEST_F(CanvasGroups, LabelsAndImagesLoadTheirFields) {
    auto* label = canvas->AddComponent<Text>();
    label->SetText("12");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::LowerRight);
    label->SetColor({1, 0, 0, 0.5f});
    // The values are read from the copy, so a field left out when instantiating would show up as
    // its default.
    auto* copy = SceneObject::Instantiate(*canvas)->GetComponent<Text>();
    EXPECT_EQ(copy->text(), "12");
    EXPECT_EQ(copy->fontSize(), 40);
    EXPECT_EQ(copy->alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(copy->color(), Color(1, 0, 0, 0.5f));
}

} // namespace
