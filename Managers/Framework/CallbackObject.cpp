#include "Managers/Framework/CallbackObject.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include <cxxabi.h>

namespace Torvask {

std::string CallbackObject::ToString() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string_view full = status == 0 && demangled ? demangled.get() : mangled;
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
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
