#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Text;
class Transform;
class Tween;
} // namespace engine

namespace Vortane {
class PlayableDirectorPlayer;
}

namespace Vortane::Tests {

class TesterButton;

/// Checks the timeline playback controller by hand: runs a PlayableDirectorPlayer beside an
/// equivalent tween and writes every event of both to the log ("OnStart \tloopCount:{0}" and
/// so on; the controller's at information level, the tween's as warnings), and shows in a label
/// the time since the controller's last start. Its actions are triggered by TesterButtons in the
/// scene; each calls the controller first and the tween second. Game thread.
class PlayableDirectorPlayerTester final : public engine::Behaviour {
    ENGINE_COMPONENT(PlayableDirectorPlayerTester)
public:
    PlayableDirectorPlayerTester();
    ~PlayableDirectorPlayerTester() override;

    /// Authored; set before the component first becomes active.
    void SetPlayer(PlayableDirectorPlayer* player);
    void SetTweenerTarget(engine::Transform* target);
    void SetTimeText(engine::Text* text);

    float initialTime() const noexcept { return _initialTime; }
    /// Clamps to [0, largest float], stores, and sets the controller's initial time.
    void SetInitialTime(float value);
    float timeScale() const noexcept { return _timeScale; }
    /// Clamps to [0, largest float], stores, and sets the controller's time scale.
    void SetTimeScale(float value);
    /// Seconds since the controller's last start.
    float time() const noexcept { return _time; }
    /// Stores `value` and shows it in the label as "0.000s".
    void SetTime(float value);
    /// The comparison tween, or null.
    const std::shared_ptr<engine::Tween>& tweener() const noexcept { return _tweener; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    friend class TesterButton;
    void Clear();
    void Play();
    void Pause();
    void Kill();
    void KillWithComplete();
    void Complete();
    void NormalizedTimeEqual0();
    void TimeEqual1();
    void NormalizedTimeEqual099();
    void NormalizedTimeEqual1();
    void MakeTween();

    engine::Handle<PlayableDirectorPlayer> _player;
    engine::Handle<engine::Transform> _tweenerTarget;
    float _initialTime = 0.0f;
    float _timeScale = 1.0f;
    float _time = 0.0f;
    engine::Handle<engine::Text> _timeText;
    std::shared_ptr<engine::Tween> _tweener;
};

} // namespace Vortane::Tests
