#include <gtest/gtest.h>

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Foundation/CanvasElement.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using namespace Vortane;

namespace {
class Panel : public CanvasElement {
    ENGINE_COMPONENT(Panel)
};

using CanvasElements = testing_support::RuntimeTest;
} // namespace

TEST_F(CanvasElements, AnEmptyOrDestroyedLookupIsMadeAgain) {
    auto* object = SceneObject::Create("panel");
    auto* panel = object->AddComponent<Panel>();
    EXPECT_EQ(panel->rectTransform(), nullptr);
    auto* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(panel->rectTransform(), rect) << "an empty result is looked up again";
    Object::Destroy(rect);
    Frame();
    EXPECT_EQ(panel->rectTransform(), nullptr) << "a destroyed transform is not served from the cache";
}

// A second rectangle transform that a new lookup would find instead shows whether the first answer
// is kept: it is, for as long as that transform lives.
TEST_F(CanvasElements, TheFirstFoundTransformIsKeptWhileItLives) {
    auto* object = SceneObject::Create("panel");
    auto* first = object->AddComponent<RectTransform>();
    auto* panel = object->AddComponent<Panel>();
    ASSERT_EQ(panel->rectTransform(), first);
    auto* second = object->AddComponent<RectTransform>();
    Object::Destroy(first); // lookups skip it from now on; it lives until the destruction phase
    ASSERT_EQ(object->GetComponent<RectTransform>(), second);
    EXPECT_EQ(panel->rectTransform(), first) << "looked up once, not on every read";
    Frame();
    EXPECT_EQ(panel->rectTransform(), second) << "once it is freed, the next read looks again";
}
