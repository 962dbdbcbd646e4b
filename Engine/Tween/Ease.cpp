/*
 * Maps linear loop progress onto an easing curve.
 */
#include "Engine/Tween/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    // Written as a negated test so that NaN gives 0 too.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

} // namespace engine
