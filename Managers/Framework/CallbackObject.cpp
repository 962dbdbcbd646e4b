/*
 * Builds an object's log text from its run-time class name, copied with each "::" turned into one
 * dot.
 */
#include "Managers/Framework/CallbackObject.h"

#include <typeinfo>

#include "Engine/Core/TypeName.h"

namespace Torvask {

std::string CallbackObject::ToString() const {
    const std::string full = engine::TypeName(typeid(*this));
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        // Skipping the second colon turns "A::B" into "A.B"; a lone colon is copied unchanged.
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name;
}

} // namespace Torvask
