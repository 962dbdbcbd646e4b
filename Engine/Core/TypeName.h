#pragma once
#include <exception>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

/// The readable (demangled) name of `type`, as the code spells it ("Vortane::LevelVO"); for messages.
std::string TypeName(const std::type_info& type);
/// The readable name of the type behind `type`.
std::string TypeName(std::type_index type);
/// "<type>: <message>" of `error` ("engine::ArgumentException: ..."), for logs.
std::string DescribeException(const std::exception& error);
/// DescribeException of the error being handled; "unknown error" when it is no std::exception.
/// Call only inside a catch block.
std::string DescribeCurrentException();

} // namespace engine
