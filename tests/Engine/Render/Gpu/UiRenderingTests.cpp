/*
 * Draws screen canvases through a UiRenderer attached to the fixture's renderer and checks the
 * pixels read back. Constructing the UiRenderer is enough for canvases to appear in Draw, so the
 * tests just change components and draw again. They cover text, group opacity, tinted images, the
 * mapping from screen units to framebuffer pixels, and a font that cannot be loaded. Pixel
 * positions are derived from a 120 x 60 panel in the middle of a 160 x 240 frame.
 */
#include <gtest/gtest.h>

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Application.h"
#include "Engine/Render/ScreenScaling.h"
#include "Engine/Render/UI/UiRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "RenderFixture.h"

using namespace engine;
using namespace render_tests;

namespace {

/// A screen canvas over an empty scene, with a panel in the middle holding a label.
class UiRendering : public RenderTest {
protected:
    UiRendering() {
        MainCamera({0, 0, -5}, {0, 0, 0});
        ui = std::make_unique<UiRenderer>(*renderer);
        auto* canvasObject = SceneObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        panel = SceneObject::Create("Panel", &canvasObject->transform());
        auto* rect = panel->AddComponent<RectTransform>();
        // With the default anchors the panel is centred, covering columns 20 to 139 and rows 90 to
        // 149 while one screen unit is one pixel.
        rect->sizeDelta = {120, 60};
        group = panel->AddComponent<CanvasGroup>();
        labelObject = SceneObject::Create("Label", &panel->transform());
        // The label has the panel's size and centre, so both share the same pixel rectangle.
        labelObject->AddComponent<RectTransform>()->sizeDelta = {120, 60};
        label = labelObject->AddComponent<Text>();
        label->SetText("88");
        label->SetFontSize(40);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetColor(Color(1.0f, 0.1f, 0.1f));
    }
    // The UI pass was built on the base fixture's renderer, so it is released while that renderer
    // and its context still exist.
    ~UiRendering() override { ui.reset(); }

    // Counts strongly red pixels. The label's green and blue of 0.1 are about 26 of 255 and pass,
    // white fails on green and blue, and faint glyph edges may fall below the red limit.
    static int Reddish(const Texture& frame) {
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const Pixel p = At(frame, x, y);
                if (p.r > 200 && p.g < 80 && p.b < 80) ++n;
            }
        return n;
    }

    std::unique_ptr<UiRenderer> ui;
    SceneObject* panel = nullptr;
    SceneObject* labelObject = nullptr;
    CanvasGroup* group = nullptr;
    Text* label = nullptr;
};

TEST_F(UiRendering, ATextLabelDrawsItsGlyphsInItsColourInsideItsRectangle) {
    // Without a font there are no glyphs to measure, so the test stops here instead of failing on
    // the counts.
    ASSERT_TRUE(ui->hasFont());
    auto frame = Draw();
    const int glyphs = Reddish(*frame);
    EXPECT_GT(glyphs, 150) << "the glyphs show in the label's colour";
    // Half of the rectangle's 7200 pixels is 3600; a solid red box would exceed it.
    EXPECT_LT(glyphs, 120 * 60 / 2) << "glyphs, not a filled box";
    // Nothing red outside the label's rectangle (the middle 120 x 60 of the screen).
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The bounds are half open, so the inside is exactly 120 columns and 60 rows.
            const bool inside = x >= kWidth / 2 - 60 && x < kWidth / 2 + 60 && y >= kHeight / 2 - 30 && y < kHeight / 2 + 30;
            if (!inside) {
                ASSERT_LT(At(*frame, x, y).r, 150) << x << "," << y;
            }
        }

    // The new colour has to reach the next frame. Its red of 0.1 is far below the limit in
    // Reddish, so one glyph left in the old colour would show up in the count.
    label->SetColor(Color(0.1f, 0.2f, 1.0f));
    auto blue = Draw("blue");
    EXPECT_EQ(Reddish(*blue), 0);
}

TEST_F(UiRendering, ACanvasGroupAtOpacityZeroDrawsNothingAndHalfwayBlends) {
    // The image sits on the same object as the group, so the group's opacity has to apply to its
    // own object as well as to the label below it.
    auto* backdrop = panel->AddComponent<Image>();
    backdrop->SetColor(Color(1.0f, 1.0f, 1.0f));
    auto shown = Draw("shown");
    // Column 25, row 95 is five pixels inside the panel's top left corner, clear of the centred
    // glyphs.
    const Pixel corner = At(*shown, kWidth / 2 - 55, kHeight / 2 - 25);
    EXPECT_GT(corner.brightness(), 740) << "the panel's image fills its rectangle";

    group->SetAlpha(0.0f);
    // Rendered directly to read the draw count of a frame at opacity zero. The scene has no
    // meshes, so any draw counted here would come from the UI.
    renderer->Render();
    const int uiDraws = renderer->stats().drawCalls;
    auto hidden = Draw("hidden");
    // This pixel lies outside the panel and serves as the background that the whole hidden frame
    // must equal exactly.
    const Pixel empty = At(*hidden, 5, 5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = At(*hidden, x, y);
            ASSERT_TRUE(p.r == empty.r && p.g == empty.g && p.b == empty.b) << "drawn at " << x << "," << y;
        }
    EXPECT_EQ(uiDraws, 0) << "nothing at all is drawn for it";

    group->SetAlpha(0.5f);
    auto half = Draw("half");
    const Pixel blended = At(*half, kWidth / 2 - 55, kHeight / 2 - 25);
    // White at half opacity gives the mean of 255 and the background: over a red of 51 that is
    // 153. The margin of 3 absorbs rounding.
    EXPECT_NEAR(blended.r, (255 + empty.r) / 2, 3) << "opacity blends with what lies behind";
}

TEST_F(UiRendering, AnImageShowsItsTextureTinted) {
    // The label is hidden so that its glyphs cannot cover the sampled pixels.
    labelObject->SetActive(false);
    auto* image = panel->AddComponent<Image>();
    // Left half green, right half white, tinted yellow-ish: left shows dark-green-times-tint.
    auto texture = std::make_shared<Texture>(2, 1, Color::white());
    texture->SetPixel(0, 0, Color(0, 1, 0));
    image->SetTexture(texture);
    // The tint multiplies per channel: green stays (0, 1, 0), and white becomes (1, 1, 0). The
    // samples lie 40 pixels either side of the seam, away from any mixing there.
    image->SetColor(Color(1.0f, 1.0f, 0.0f));
    auto frame = Draw();
    const Pixel left = At(*frame, kWidth / 2 - 40, kHeight / 2);
    const Pixel right = At(*frame, kWidth / 2 + 40, kHeight / 2);
    EXPECT_TRUE(left.r < 10 && left.g > 245 && left.b < 10);
    EXPECT_TRUE(right.r > 245 && right.g > 245 && right.b < 10);
}

TEST_F(UiRendering, CanvasesAreLaidOutInScreenUnitsAndStretchedOverTheFramebuffer) {
    // A screen of twice the framebuffer's size in each direction, as ScreenScaling makes it for a
    // window smaller than the reference resolution.
    Screen::SetSize(kWidth * 2, kHeight * 2);
    // Two units now make one pixel, so the panel spans columns 50 to 109 and rows 105 to 134. The
    // samples sit just inside its top left corner, then just past its left and top edges.
    auto* backdrop = panel->AddComponent<Image>();
    backdrop->SetColor(Color(1.0f, 1.0f, 1.0f));
    auto frame = Draw();
    // The 120 x 60 unit panel covers the middle 60 x 30 pixels.
    EXPECT_GT(At(*frame, kWidth / 2 - 28, kHeight / 2 - 13).brightness(), 700);
    EXPECT_LT(At(*frame, kWidth / 2 - 33, kHeight / 2).brightness(), 400);
    EXPECT_LT(At(*frame, kWidth / 2, kHeight / 2 - 17).brightness(), 400);

    // Fit fixes the height at the reference and derives the width from the aspect, here two thirds
    // of the height.
    ScreenScaling::Fit(kWidth, kHeight);
    EXPECT_EQ(Screen::height(), ScreenScaling::kReferenceHeight);
    EXPECT_EQ(Screen::width(), ScreenScaling::kReferenceHeight * kWidth / kHeight) << "the framebuffer's aspect";
    // Window rows count down from the top while screen y counts up, so row 0 maps to the full
    // screen height.
    const Vector3 point = ScreenScaling::ToScreen(kWidth / 2.0f, 0.0f, kWidth, kHeight);
    EXPECT_FLOAT_EQ(point.x, Screen::width() / 2.0f);
    EXPECT_FLOAT_EQ(point.y, static_cast<float>(Screen::height())) << "the top row is the top of the screen";
}

TEST_F(UiRendering, AMissingFontIsReportedByNameAndTheRestOfTheUiGoesOn) {
    // The old pass is released first; assigning directly would construct the second one on the
    // same renderer while the first was still alive.
    ui.reset();
    ui = std::make_unique<UiRenderer>(*renderer, data.path() / "NoSuchFont.ttf");
    EXPECT_FALSE(ui->hasFont());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (data.path() / "NoSuchFont.ttf").string()));
    // The label above this image has no font to draw with, so the middle pixel shows the image's
    // blue.
    auto* image = panel->AddComponent<Image>();
    image->SetColor(Color(0, 0, 1));
    auto frame = Draw();
    EXPECT_GT(At(*frame, kWidth / 2, kHeight / 2).b, 240) << "images still draw";
}

} // namespace
