/*
 * Forwards each call to the TimeState of Runtime::Current(), so nothing is stored here and the
 * readings follow whichever runtime is current. SetTimeScale is the one write; the other calls
 * only read.
 */
#include "Engine/Core/Time.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
float Time::time() { return Runtime::Current().time().time; }
float Time::unscaledTime() { return Runtime::Current().time().unscaledTime; }
float Time::realtimeSinceStartup() { return Runtime::Current().time().unscaledTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
void Time::SetTimeScale(float value) {
    // Written as a negated >= so that NaN, which fails every ordered comparison, is refused too; 0
    // passes.
    if (!(value >= 0)) throw ArgumentOutOfRangeException("value", "The time scale cannot be negative.");
    Runtime::Current().time().timeScale = value;
}
float Time::fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
float Time::timeSinceLevelLoad() { return Runtime::Current().time().timeSinceLevelLoad; }
long Time::frameCount() { return Runtime::Current().time().frameCount; }

} // namespace engine
