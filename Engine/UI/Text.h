#pragma once
#include <string>

#include "Engine/UI/Graphic.h"
#include "Engine/UI/TextAnchor.h"

namespace engine {

/// A text label: one string drawn in the rectangle of its object with the game's UI font, at
/// `fontSize` canvas pixels, tinted by `color` (times the effective opacity of its canvas groups),
/// placed by `alignment`. Drawing belongs to the renderer. Game thread.
class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// The string shown (UTF-8; "\n" breaks lines).
    const std::string& text() const noexcept { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    /// Glyph height in canvas pixels (default 14); values below 1 draw as 1.
    int fontSize() const noexcept { return _fontSize; }
    void SetFontSize(int value) { _fontSize = value; }
    /// Placement of the text in the rectangle (default upper left).
    TextAnchor alignment() const noexcept { return _alignment; }
    void SetAlignment(TextAnchor value) { _alignment = value; }

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
};

} // namespace engine
