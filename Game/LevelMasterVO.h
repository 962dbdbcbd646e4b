#pragma once
#include <memory>
#include <string>

#include "Game/AuthoredJson.h"

namespace Vortane {

/// One authored level of the catalogue. Immutable; shared by reference.
class LevelMasterVO {
public:
    /// An entry whose template is the asset at `templatePath` (may be empty: the game scene then
    /// refuses to start the level).
    explicit LevelMasterVO(std::string templatePath = {}, bool showHowToControl = true)
        : _template(std::move(templatePath)), _showHowToControl(showHowToControl) {}

    /// Asset path of the level's template object, whose root carries the Level component.
    const std::string& template_() const noexcept { return _template; }
    /// Whether the how-to-control tutorial overlay shows in this level.
    bool showHowToControl() const noexcept { return _showHowToControl; }

    /// The entry authored in `fields` ("template", "showHowToControl").
    static std::shared_ptr<const LevelMasterVO> FromJson(const AuthoredJson& fields);

private:
    std::string _template;
    bool _showHowToControl;
};

} // namespace Vortane
