/*
 * Turns type_info names into readable text through the C++ ABI demangler and builds exception
 * descriptions on top of it.
 */
#include "Engine/Core/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}
} // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string TypeName(std::type_index type) { return Demangle(type.name()); }

std::string DescribeException(const std::exception& error) { return TypeName(typeid(error)) + ": " + error.what(); }

std::string DescribeCurrentException() {
    try {
        // Rethrows the exception being handled to recover its type; with none active, this ends
        // the program.
        throw;
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        return "unknown error";
    }
}

} // namespace engine
