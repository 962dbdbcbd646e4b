#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/IPointerClickHandler.h"

namespace Vortane::Tests {

class PlayableDirectorPlayerTester;

/// A scene button bound to one test action of a PlayableDirectorPlayerTester, by the action's
/// name ("Play", "Kill", "NormalizedTimeEqual099", ...): a click runs it. An unknown name logs
/// an error at the click. Authored fields "_tester", "_action". Game thread.
class TesterButton final : public engine::Behaviour, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(TesterButton)
public:
    void SetTester(PlayableDirectorPlayerTester* tester);
    void SetAction(std::string action) { _action = std::move(action); }
    const std::string& action() const noexcept { return _action; }

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<PlayableDirectorPlayerTester> _tester;
    std::string _action;
};

} // namespace Vortane::Tests
