#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::android {

/// An object living on the Java side, as the host runtime represents it. Handles to it are
/// shared; the host keeps it alive as long as any handle does.
class HostObject {
public:
    virtual ~HostObject() = default;
    /// The object's Java class, by full name with '.' between packages ("android.widget.FrameLayout").
    virtual const std::string& className() const = 0;
    /// The host's identity of the object (unique for the host's lifetime, never 0).
    virtual int objectId() const = 0;
};

struct JavaArray;

/// A reference to a Java object (null: the null reference).
using ObjectRef = std::shared_ptr<HostObject>;
/// A reference to a Java array (null: the null reference).
using ArrayRef = std::shared_ptr<JavaArray>;

/// One value crossing the bridge: the null reference (also a void result), a primitive
/// (boolean, int, long, float, double), a non-null string, an object or an array.
/// A null Java string crosses as the null reference, never as an empty text.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, ObjectRef, ArrayRef>;

/// A Java array: its element type as a type descriptor ("J", "Ljava/lang/String;") and its elements.
struct JavaArray {
    std::string elementType;
    std::vector<JavaValue> elements;
};

/// Whether `value` is the null reference.
inline bool IsNull(const JavaValue& value) noexcept {
    if (std::holds_alternative<std::monostate>(value)) return true;
    if (auto* o = std::get_if<ObjectRef>(&value)) return !*o;
    if (auto* a = std::get_if<ArrayRef>(&value)) return !*a;
    return false;
}

/// The type descriptor of a class name: "android.view.View" gives "Landroid/view/View;".
std::string DescriptorOfClass(const std::string& className);
/// The class name of an object descriptor: "Landroid/view/View;" gives "android.view.View".
std::string ClassOfDescriptor(const std::string& descriptor);
/// The type descriptor of the value's runtime type ("I", "Ljava/lang/String;", "[J"); "" for null.
std::string DescriptorOf(const JavaValue& value);
/// A short text form of the value for logs and test messages ("null", "42", "\"text\"", "android.os.Bundle#7").
std::string ToDisplayString(const JavaValue& value);

/// A long[] array.
ArrayRef MakeLongArray(const std::vector<std::int64_t>& values);
/// A String[] array (no null elements).
ArrayRef MakeStringArray(const std::vector<std::string>& values);

} // namespace engine::android
