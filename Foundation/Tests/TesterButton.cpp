/*
 * Runs one named test action on the tester when the button is clicked. The name is stored as text
 * and resolved to a member function only at the click, so setting a wrong one raises no error
 * earlier.
 */
#include "Foundation/Tests/TesterButton.h"

#include <map>

#include "Engine/Core/FieldVisitor.h"
#include "Foundation/Log.h"
#include "Foundation/Tests/PlayableDirectorPlayerTester.h"

namespace Vortane::Tests {

void TesterButton::SetTester(PlayableDirectorPlayerTester* tester) { _tester = tester; }

void TesterButton::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_tester", _tester);
    engine::Field(visitor, "_action", _action);
}

void TesterButton::OnPointerClick(const engine::PointerEventData&) {
    using Action = void (PlayableDirectorPlayerTester::*)();
    // Built once, on the first click, and shared by all buttons. The tester's actions are private
    // and reachable here through its friend declaration; a new action needs an entry here as well
    // as a button in the scene.
    static const std::map<std::string, Action> actions = {
        {"Clear", &PlayableDirectorPlayerTester::Clear},
        {"Play", &PlayableDirectorPlayerTester::Play},
        {"Pause", &PlayableDirectorPlayerTester::Pause},
        {"Kill", &PlayableDirectorPlayerTester::Kill},
        {"KillWithComplete", &PlayableDirectorPlayerTester::KillWithComplete},
        {"Complete", &PlayableDirectorPlayerTester::Complete},
        {"NormalizedTimeEqual0", &PlayableDirectorPlayerTester::NormalizedTimeEqual0},
        {"TimeEqual1", &PlayableDirectorPlayerTester::TimeEqual1},
        {"NormalizedTimeEqual099", &PlayableDirectorPlayerTester::NormalizedTimeEqual099},
        {"NormalizedTimeEqual1", &PlayableDirectorPlayerTester::NormalizedTimeEqual1},
    };
    PlayableDirectorPlayerTester* tester = _tester.get();
    // With the tester unset or destroyed, the click is ignored without a log line.
    if (!tester) return;
    auto it = actions.find(_action);
    if (it == actions.end()) {
        Log::Error("TesterButton '{0}': no test action '{1}'", name(), _action);
        return;
    }
    (tester->*(it->second))();
}

} // namespace Vortane::Tests
