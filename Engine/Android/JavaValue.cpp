/*
 * Turns values that cross the bridge into type descriptors and log text, and builds the two array
 * kinds most code needs. The descriptor functions and ToDisplayString dispatch on the alternative
 * a JavaValue holds, while the array makers pair an element type with elements that match it.
 */
#include "Engine/Android/JavaValue.h"

#include <fmt/format.h>

namespace engine::android {

std::string DescriptorOfClass(const std::string& className) {
    std::string d = "L" + className + ";";
    for (char& c : d)
        if (c == '.') c = '/';
    return d;
}

std::string ClassOfDescriptor(const std::string& descriptor) {
    // Anything that is not of the form L...; comes back unchanged, so "I" and "[J" pass through.
    // Two characters are the least that can hold both markers.
    if (descriptor.size() < 2 || descriptor.front() != 'L' || descriptor.back() != ';') return descriptor;
    std::string name = descriptor.substr(1, descriptor.size() - 2);
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

std::string DescriptorOf(const JavaValue& value) {
    // std::visit needs an overload that accepts each alternative of JavaValue, so a new
    // alternative has to be handled here and in ToDisplayString.
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool) const { return "Z"; }
        std::string operator()(std::int32_t) const { return "I"; }
        std::string operator()(std::int64_t) const { return "J"; }
        std::string operator()(float) const { return "F"; }
        std::string operator()(double) const { return "D"; }
        std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
        std::string operator()(const ObjectRef& o) const { return o ? DescriptorOfClass(o->className()) : ""; }
        // The element type is already a descriptor, so one bracket in front completes it: "J"
        // gives "[J".
        std::string operator()(const ArrayRef& a) const { return a ? "[" + a->elementType : ""; }
    };
    return std::visit(Visitor{}, value);
}

std::string ToDisplayString(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const { return fmt::format("{}f", f); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        // The text is put between quotes as it is, without escaping quotes inside it.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const ObjectRef& o) const {
            return o ? o->className() + "#" + std::to_string(o->objectId()) : "null";
        }
        std::string operator()(const ArrayRef& a) const {
            if (!a) return "null";
            std::string text = "[";
            // Elements are rendered by the same function, so nested arrays nest in the text. A
            // long array of 1 and 2 gives "[1L, 2L]", and an empty one gives "[]".
            for (std::size_t i = 0; i < a->elements.size(); ++i)
                text += (i ? ", " : "") + ToDisplayString(a->elements[i]);
            return text + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

ArrayRef MakeLongArray(const std::vector<std::int64_t>& values) {
    auto array = std::make_shared<JavaArray>();
    // The descriptor and the stored alternative must agree: the JNI host reads the elements of a
    // "J" array as std::int64_t.
    array->elementType = "J";
    for (std::int64_t v : values) array->elements.emplace_back(v);
    return array;
}

ArrayRef MakeStringArray(const std::vector<std::string>& values) {
    auto array = std::make_shared<JavaArray>();
    array->elementType = "Ljava/lang/String;";
    for (const auto& v : values) array->elements.emplace_back(v);
    return array;
}

} // namespace engine::android
