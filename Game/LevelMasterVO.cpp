/*
 * Builds a level entry from its authored fields; the locals' starting values are the defaults for
 * absent ones.
 */
#include "Game/LevelMasterVO.h"

namespace Vortane {

std::shared_ptr<const LevelMasterVO> LevelMasterVO::FromJson(const AuthoredJson& fields) {
    std::string templatePath;
    bool showHowToControl = true;
    fields.Read("template", templatePath);
    fields.Read("showHowToControl", showHowToControl);
    return std::make_shared<const LevelMasterVO>(std::move(templatePath), showHowToControl);
}

} // namespace Vortane
