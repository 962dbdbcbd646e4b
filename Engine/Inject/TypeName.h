#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

/// The readable (demangled) name of `type`, as the code spells it ("Vortane::LevelVO"); for messages.
std::string TypeName(const std::type_info& type);
/// The readable name of the type behind `type`.
std::string TypeName(std::type_index type);

} // namespace engine
