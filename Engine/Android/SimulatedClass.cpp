/*
 * Builds the descriptions of simulated Java classes and gives their method bodies typed access to
 * call arguments. A description starts from New or Interface, is filled by chained calls that
 * return the same object, and is then moved into the runtime through AddClass. Bodies receive a
 * SimulatedCall, whose accessors turn a Java null into an empty C++ value. ParameterTypes splits a
 * JNI descriptor into its parameter types.
 */
#include "Engine/Android/SimulatedClass.h"

#include "Engine/Android/JavaException.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace engine::android {

// Null becomes nullopt, which keeps it distinct from an empty string. A value of another type
// makes std::get throw std::bad_variant_access.
std::optional<std::string> SimulatedCall::String(std::size_t i) const {
    const JavaValue& v = args.at(i);
    if (IsNull(v)) return std::nullopt;
    return std::get<std::string>(v);
}

ObjectRef SimulatedCall::Object(std::size_t i) const {
    const JavaValue& v = args.at(i);
    if (IsNull(v)) return nullptr;
    return std::get<ObjectRef>(v);
}

// A null result means either a Java null or an object that is not a SimulatedObject; use Object to
// tell them apart.
std::shared_ptr<SimulatedObject> SimulatedCall::Sim(std::size_t i) const {
    return std::dynamic_pointer_cast<SimulatedObject>(Object(i));
}

SimulatedClass::SimulatedClass(std::string className, std::string super)
    : name(std::move(className)), superName(std::move(super)) {}

std::unique_ptr<SimulatedClass> SimulatedClass::New(std::string name, std::string superName) {
    return std::make_unique<SimulatedClass>(std::move(name), std::move(superName));
}

std::unique_ptr<SimulatedClass> SimulatedClass::Interface(std::string name, std::vector<std::string> superInterfaces) {
    auto cls = std::make_unique<SimulatedClass>(std::move(name), "");
    cls->isInterface = true;
    cls->interfaces = std::move(superInterfaces);
    return cls;
}

// Appends without looking for an existing entry, so overloads sit side by side, told apart by
// their signatures.
SimulatedClass& SimulatedClass::Method(std::string methodName, std::string signature, Body body) {
    methods.push_back({std::move(methodName), std::move(signature), false, std::move(body)});
    return *this;
}

SimulatedClass& SimulatedClass::Static(std::string methodName, std::string signature, Body body) {
    methods.push_back({std::move(methodName), std::move(signature), true, std::move(body)});
    return *this;
}

SimulatedClass& SimulatedClass::Constructor(std::string signature, Body body) {
    methods.push_back({"<init>", std::move(signature), false, std::move(body)});
    return *this;
}

// Wraps the constant in a getter so that it shares one table with StaticFieldFrom; registering a
// name again replaces the earlier getter.
SimulatedClass& SimulatedClass::StaticField(std::string fieldName, JavaValue value) {
    staticFields[std::move(fieldName)] = [value](SimulatedAndroidRuntime&) { return value; };
    return *this;
}

SimulatedClass& SimulatedClass::StaticFieldFrom(std::string fieldName, std::function<JavaValue(SimulatedAndroidRuntime&)> getter) {
    staticFields[std::move(fieldName)] = std::move(getter);
    return *this;
}

SimulatedClass& SimulatedClass::Field(std::string fieldName, JavaValue initial) {
    fields.emplace_back(std::move(fieldName), std::move(initial));
    return *this;
}

SimulatedClass& SimulatedClass::InitialState(std::string stateName, JavaValue value) {
    initialState.emplace_back(std::move(stateName), std::move(value));
    return *this;
}

SimulatedClass& SimulatedClass::Implements(std::string interfaceName) {
    interfaces.push_back(std::move(interfaceName));
    return *this;
}

SimulatedClass& SimulatedClass::Since(int apiLevel) {
    minApi = apiLevel;
    return *this;
}

void AddInterface(SimulatedAndroidRuntime& host, std::string name,
                  std::vector<std::pair<std::string, std::string>> methods, std::vector<std::string> superInterfaces) {
    auto cls = SimulatedClass::Interface(std::move(name), std::move(superInterfaces));
    for (auto& [method, signature] : methods) cls->Method(method, signature);
    host.AddClass(std::move(cls));
}

// The body owns its copy of `name` because it outlives this call. It dereferences self, so it
// suits instance methods only, and it stores a null argument like any other value.
SimulatedClass::Body StoreArgument(std::string name) {
    return [name = std::move(name)](SimulatedCall& c) -> JavaValue {
        c.host.SetState(*c.self, name, c.args.at(0));
        return kVoid;
    };
}

// The return type is not part of the result: "(I[Ljava/lang/String;J)V" gives "I",
// "[Ljava/lang/String;" and "J", and "()V" gives an empty list.
std::vector<std::string> ParameterTypes(const std::string& signature) {
    std::vector<std::string> types;
    if (signature.empty() || signature[0] != '(') throw JavaException("java.lang.IllegalArgumentException", "Bad method descriptor '" + signature + "'");
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        // Marks the type before its brackets are skipped, so array dimensions stay in it: in
        // "([[IJ)V" start is 1, i ends at 4 and the type is "[[I".
        std::size_t start = i;
        while (i < signature.size() && signature[i] == '[') ++i;
        if (i >= signature.size()) break;
        if (signature[i] == 'L') {
            std::size_t end = signature.find(';', i);
            if (end == std::string::npos) break;
            i = end + 1;
        } else {
            ++i;
        }
        types.push_back(signature.substr(start, i - start));
    }
    if (i >= signature.size()) throw JavaException("java.lang.IllegalArgumentException", "Bad method descriptor '" + signature + "'");
    return types;
}

} // namespace engine::android
