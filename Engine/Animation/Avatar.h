#pragma once
#include "Engine/Core/Asset.h"

namespace engine {

/// Describes the skeleton an animator drives; carries only its name for now. Held by std::shared_ptr.
class Avatar : public Asset {};

} // namespace engine
