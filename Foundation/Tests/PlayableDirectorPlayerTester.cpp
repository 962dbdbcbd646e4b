/*
 * Drives a timeline controller and a tween side by side so that their events can be compared in
 * the log. Awake subscribes to the controller's events and runs the time label. The tween is made
 * on the first Play and kept in _tweener, and the other actions forward to whichever of the two
 * exists. Controller, target and label are held through handles and looked up at each use, so an
 * action skips one that is gone.
 */
#include "Foundation/Tests/PlayableDirectorPlayerTester.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Text.h"
#include "Foundation/Log.h"
#include "Foundation/PlayableDirectorPlayer.h"

namespace Vortane::Tests {
namespace {
float ClampNonNegative(float value) {
    // NaN fails every ordered comparison, so it needs its own test; infinity is cut to the largest
    // float by the line below.
    if (std::isnan(value) || value < 0.0f) return 0.0f;
    return std::min(value, std::numeric_limits<float>::max());
}
} // namespace

PlayableDirectorPlayerTester::PlayableDirectorPlayerTester() = default;
PlayableDirectorPlayerTester::~PlayableDirectorPlayerTester() = default;

void PlayableDirectorPlayerTester::VisitFields(engine::FieldVisitor& visitor) {
    // Visited before the times, because the setters called below pass their values on through
    // _player.
    engine::Field(visitor, "_player", _player);
    engine::Field(visitor, "_tweenerTarget", _tweenerTarget);
    // Authored values go through their setters, as an edit in the editor would.
    engine::Field(visitor, "_initialTime", _initialTime);
    // The field is read raw and then written back clamped: an authored -2 becomes 0 here.
    SetInitialTime(_initialTime);
    engine::Field(visitor, "_timeScale", _timeScale);
    SetTimeScale(_timeScale);
    engine::Field(visitor, "_timeText", _timeText);
}

void PlayableDirectorPlayerTester::SetPlayer(PlayableDirectorPlayer* player) { _player = player; }
void PlayableDirectorPlayerTester::SetTweenerTarget(engine::Transform* target) { _tweenerTarget = target; }
void PlayableDirectorPlayerTester::SetTimeText(engine::Text* text) { _timeText = text; }

void PlayableDirectorPlayerTester::SetInitialTime(float value) {
    _initialTime = ClampNonNegative(value);
    if (auto* player = _player.get()) player->SetInitialTime(_initialTime);
}

void PlayableDirectorPlayerTester::SetTimeScale(float value) {
    _timeScale = ClampNonNegative(value);
    if (auto* player = _player.get()) player->SetTimeScale(_timeScale);
}

void PlayableDirectorPlayerTester::SetTime(float value) {
    _time = value;
    // Three decimals, so 1.5 shows as "1.500s".
    if (auto* text = _timeText.get()) text->SetText(fmt::format("{:.3f}s", value));
}

void PlayableDirectorPlayerTester::Awake() {
    PlayableDirectorPlayer* player = _player.get();
    // Without a controller at this moment nothing is subscribed, and a later SetPlayer does not
    // make up for it.
    if (!player) return;
    engine::Handle<PlayableDirectorPlayer> handle(player);
    // Builds one logging callback per event. The loop count is read when the event fires, not when
    // the callback is made, and the format pointer is kept as it is, which works because string
    // literals live for the whole program.
    auto line = [handle](const char* format) {
        return [handle, format](const engine::Unit&) {
            if (auto* p = handle.get()) Log::Debug(format, p->CompletedLoops());
        };
    };
    player->OnStartAsObservable().Subscribe(line("OnStart \tloopCount:{0}")).AddTo(this);
    player->OnPlayAsObservable().Subscribe(line("OnPlay \tloopCount:{0}")).AddTo(this);
    player->OnPauseAsObservable().Subscribe(line("OnPause \tloopCount:{0}")).AddTo(this);
    player->OnStepCompleteAsObservable().Subscribe(line("OnStepComplete \tloopCount:{0}")).AddTo(this);
    player->OnCompleteAsObservable().Subscribe(line("OnComplete \tloopCount:{0}")).AddTo(this);
    player->OnKillAsObservable().Subscribe(line("OnKill \tloopCount:{0}")).AddTo(this);

    // Each start sets the count back to 0 and counts the scaled frame times until the next kill.
    auto kills = player->OnKillAsObservable();
    // Switch drops the previous frame stream when a new start arrives. Without it, two starts with
    // no kill between them would leave two streams running, and each frame would be counted twice.
    player->OnStartAsObservable()
        .Select([this, kills](const engine::Unit&) {
            SetTime(0.0f);
            return engine::EveryUpdate().TakeUntil(kills);
        })
        .Switch()
        .Subscribe([this](long) { SetTime(_time + engine::Time::deltaTime()); })
        .AddTo(this);
}

void PlayableDirectorPlayerTester::MakeTween() {
    engine::Transform* target = _tweenerTarget.get();
    if (!target) return;
    const engine::Vector3 local = target->localPosition();
    // Height is set to 0 first, so that a new tween starts from the same place whatever an earlier
    // one left behind; x and z are kept.
    target->SetLocalPosition({local.x, 0.0f, local.z});
    _tweener = engine::Tweens::MoveY(*target, 100.0f, 3.0f);
    // The callbacks are stored in the tween itself, so a shared pointer in them would keep the
    // tween alive for good; a weak one does not.
    std::weak_ptr<engine::Tween> weak = _tweener;
    auto line = [weak](const char* format) {
        return [weak, format] {
            if (auto tween = weak.lock()) Log::Warn(format, tween->CompletedLoops());
        };
    };
    _tweener->SetEase(engine::Ease::Linear)
        .OnStart(line("OnStart \tloopCount:{0}"))
        .OnPlay(line("OnPlay \tloopCount:{0}"))
        .OnPause(line("OnPause \tloopCount:{0}"))
        .OnStepComplete(line("OnStepComplete \tloopCount:{0}"))
        .OnComplete(line("OnComplete \tloopCount:{0}"))
        .OnKill(line("OnKill \tloopCount:{0}"));
    // Looping is set on the tween only when the controller's wrap mode is Loop at the time the
    // tween is made; a later change of mode does not reach it.
    if (auto* player = _player.get(); player && player->extrapolationMode() == engine::DirectorWrapMode::Loop)
        _tweener->SetLoops(-1);
}

// Acts on the tween alone and leaves the controller as it is. Dropping the pointer is what makes
// the next Play build a new tween, since Kill keeps it.
void PlayableDirectorPlayerTester::Clear() {
    if (_tweener) _tweener->Kill(false);
    _tweener.reset();
}

void PlayableDirectorPlayerTester::Play() {
    if (auto* player = _player.get()) {
        player->SetTimeScale(_timeScale);
        player->Play();
    }
    if (_tweener) _tweener->Play();
    else MakeTween();
    // Tested again because MakeTween leaves _tweener null when the target is gone. A new tween
    // also gets its time scale here.
    if (_tweener) _tweener->SetTimeScale(_timeScale);
}

void PlayableDirectorPlayerTester::Pause() {
    if (auto* player = _player.get()) player->Pause();
    if (_tweener) _tweener->Pause();
}

void PlayableDirectorPlayerTester::Kill() {
    if (auto* player = _player.get()) player->Kill(false);
    if (_tweener) _tweener->Kill(false);
}

void PlayableDirectorPlayerTester::KillWithComplete() {
    if (auto* player = _player.get()) player->Kill(true);
    if (_tweener) _tweener->Kill(true);
}

void PlayableDirectorPlayerTester::Complete() {
    if (auto* player = _player.get()) player->Complete();
    if (_tweener) _tweener->Complete();
}

// Zero is the same point in seconds and as a fraction, so the plain time setters serve.
void PlayableDirectorPlayerTester::NormalizedTimeEqual0() {
    if (auto* player = _player.get()) player->SetTime(0.0);
    if (_tweener) _tweener->Goto(0.0f);
}

void PlayableDirectorPlayerTester::TimeEqual1() {
    if (auto* player = _player.get()) player->SetTime(1.0);
    if (_tweener) _tweener->Goto(1.0f);
}

void PlayableDirectorPlayerTester::NormalizedTimeEqual099() {
    // Widening the float keeps both sides on the same rounded 0.99. With a duration of 3 s, the
    // tween goes to about 2.97 s.
    if (auto* player = _player.get()) player->SetNormalizedTime(static_cast<double>(0.99f));
    if (_tweener) _tweener->Goto(0.99f * _tweener->Duration(true));
}

void PlayableDirectorPlayerTester::NormalizedTimeEqual1() {
    if (auto* player = _player.get()) player->SetNormalizedTime(1.0);
    if (_tweener) _tweener->Goto(_tweener->Duration(true));
}

} // namespace Vortane::Tests
