// Which canvases the UI pass draws and in what order: by sorting order, and between equal ones in
// the order a walk of the active scene, then the persistent one, meets them (an object's canvases
// before its children's); disabled canvases, canvases of inactive objects and destroyed ones not
// at all.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/UI/UiRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "RenderFixture.h"

using namespace engine;
using namespace render_tests;

namespace {

class UiCanvasOrder : public RenderTest {
protected:
    UiCanvasOrder() {
        MainCamera({0, 0, -5}, {0, 0, 0});
        ui = std::make_unique<UiRenderer>(*renderer);
    }
    ~UiCanvasOrder() override { ui.reset(); }

    /// A canvas on a new object under `parent` (null: a root) whose full-screen image is `color`.
    Canvas* Painted(const std::string& name, Color color, SceneObject* parent = nullptr) {
        auto* object = SceneObject::Create(name, parent ? &parent->transform() : nullptr);
        object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        auto* fill = SceneObject::Create(name + "Fill", &object->transform());
        auto* rect = fill->AddComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        fill->AddComponent<Image>()->SetColor(color);
        return canvas;
    }

    /// The colour on top in the middle of the frame.
    Pixel Middle(const std::string& label) { return At(*Draw(label), kWidth / 2, kHeight / 2); }

    std::unique_ptr<UiRenderer> ui;
};

bool IsRed(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreen(Pixel p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool IsBlue(Pixel p) { return p.b > 200 && p.r < 60 && p.g < 60; }

TEST_F(UiCanvasOrder, SortingOrderFirstThenTheOrderOfTheScenes) {
    auto* red = Painted("Red", Color(1, 0, 0));
    auto* green = Painted("Green", Color(0, 1, 0));
    EXPECT_TRUE(IsGreen(Middle("roots"))) << "the later root draws over the earlier";
    red->SetSortingOrder(1);
    EXPECT_TRUE(IsRed(Middle("sorted"))) << "a higher sorting order draws on top";
    red->SetSortingOrder(0);
    auto* underRed = Painted("UnderRed", Color(0, 0, 1), &red->sceneObject());
    EXPECT_TRUE(IsGreen(Middle("under the first root"))) << "made last, but met before the second root";
    underRed->SetEnabled(false);

    // A canvas below the green one comes after it in the walk; the persistent scene comes last.
    auto* blue = Painted("Blue", Color(0, 0, 1), &green->sceneObject());
    EXPECT_TRUE(IsBlue(Middle("child"))) << "a child's canvas draws over its parent's";
    auto* persistent = Painted("Persistent", Color(1, 0, 0));
    runtime->DontDestroyOnLoad(persistent->sceneObject());
    Painted("Later", Color(0, 1, 0));
    EXPECT_TRUE(IsRed(Middle("persistent"))) << "the persistent scene's canvases come after the active scene's";

    persistent->SetEnabled(false);
    EXPECT_TRUE(IsGreen(Middle("disabled"))) << "a disabled canvas draws nothing";
    blue->sceneObject().SetActive(false);
    Object::Destroy(&persistent->sceneObject());
    Frame();
    red->SetSortingOrder(2);
    EXPECT_TRUE(IsRed(Middle("after"))) << "the canvases left still sort";
    red->sceneObject().SetActive(false);
    EXPECT_TRUE(IsGreen(Middle("inactive"))) << "an inactive object's canvas draws nothing";
}

} // namespace
