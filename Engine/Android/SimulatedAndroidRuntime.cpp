/*
 * Calls on simulated Java objects are resolved against a table of registered classes, recorded,
 * and then failed, answered from a preset or run through the method's body. Object state, records,
 * presets and settings share one mutex, which is released before bodies and proxies run because
 * they call back into the runtime. The class table is read without that mutex, so registration has
 * to be finished before other threads make calls. UI work goes through one serial thread, and
 * class sets bring their own work to wait for and stop. Objects and proxies stay alive until
 * Shutdown.
 */
#include "Engine/Android/SimulatedAndroidRuntime.h"

#include <future>
#include <limits>

#include <fmt/format.h>

#include "Engine/Android/JavaException.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Android/SimulatedClass.h"
#include "Engine/Errors/Exceptions.h"

namespace engine::android {

// Framework classes come first, then those of the sets, and only then are objects made, because
// Make needs their classes registered. The activity's content view is marked "attached", which is
// where TouchReachesGame ends its climb through the parents.
SimulatedAndroidRuntime::SimulatedAndroidRuntime(SimulatedAndroidSettings settings,
                                                 std::vector<std::shared_ptr<SimulatedClassSet>> classSets)
    : _settings(std::move(settings)), _classSets(std::move(classSets)) {
    AddFrameworkClasses(*this);
    for (const auto& set : _classSets)
        if (set) set->AddClasses(*this);
    // Null sets are dropped here so that Shutdown and WaitForIdle can call each set without a
    // check.
    std::erase(_classSets, nullptr);
    _activity = Make("android.app.Activity");
    auto content = Make("android.widget.FrameLayout");
    SetState(*content, "attached", true);
    SetState(*_activity, "content", ObjectRef(content));
}

SimulatedAndroidRuntime::~SimulatedAndroidRuntime() { Shutdown(); }

// Running UI work is finished before the sets shut down and before any object is taken apart. A
// second run finds empty containers, so an explicit call followed by the destructor works on the
// runtime's own data without repeating the teardown.
void SimulatedAndroidRuntime::Shutdown() {
    _ui.Stop();
    for (const auto& set : _classSets) set->Shutdown();
    // These locals outlive the lock below, so the objects and proxies they own are released after
    // the mutex is free, and a proxy's destructor may use the runtime.
    std::vector<std::shared_ptr<SimulatedObject>> objects;
    std::vector<std::shared_ptr<ProxyObject>> proxies;
    std::map<std::string, std::shared_ptr<SimulatedObject>> singletons;
    {
        std::lock_guard lock(_mutex);
        objects.swap(_objects);
        proxies.swap(_proxies);
        singletons.swap(_singletons);
        _answers.clear();
        _activity.reset();
        // Views point at each other (parent and children): break the links so everything goes.
        for (auto& object : objects) {
            object->state.clear();
            object->entries.clear();
        }
    }
}

// --- classes -----------------------------------------------------------------------------------------

void SimulatedAndroidRuntime::AddClass(std::unique_ptr<SimulatedClass> cls) {
    // Registering a name again destroys the earlier class, and pointers that FindClass returned
    // for it become invalid.
    std::string name = cls->name;
    _classes[name] = std::move(cls);
}

// Takes no lock, so it may be called with the mutex held, as Make does while walking superclasses.
const SimulatedClass* SimulatedAndroidRuntime::FindClass(const std::string& name) const {
    auto found = _classes.find(name);
    return found == _classes.end() ? nullptr : found->second.get();
}

// Takes the mutex for the API level, so callers must not hold it. A class with minApi 26 is found
// at sdkInt 26 but throws NoClassDefFoundError at 25.
const SimulatedClass& SimulatedAndroidRuntime::RequireClass(const std::string& name) const {
    const SimulatedClass* cls = FindClass(name);
    if (!cls) throw JavaException("java.lang.ClassNotFoundException", name);
    int sdkInt;
    {
        std::lock_guard lock(_mutex);
        sdkInt = _settings.sdkInt;
    }
    if (cls->minApi > sdkInt)
        throw JavaException("java.lang.NoClassDefFoundError", fmt::format("{} (needs API level {}, the device has {})", name, cls->minApi, sdkInt));
    return *cls;
}

// Climbs the superclass first and then each interface, recursively. An unregistered class is
// assignable only to itself and to java.lang.Object.
bool SimulatedAndroidRuntime::IsAssignable(const std::string& className, const std::string& target) const {
    if (className == target || target == "java.lang.Object") return true;
    const SimulatedClass* cls = FindClass(className);
    if (!cls) return false;
    if (!cls->superName.empty() && IsAssignable(cls->superName, target)) return true;
    for (const auto& i : cls->interfaces)
        if (IsAssignable(i, target)) return true;
    return false;
}

// Tells whether an argument fits a parameter when the caller gave no signature. Primitives must
// match exactly, with no widening: an int32 fits "I" but not "J". Null fits arrays and objects,
// never primitives.
bool SimulatedAndroidRuntime::Compatible(const JavaValue& value, const std::string& descriptor) const {
    if (descriptor.empty()) return false;
    switch (descriptor[0]) {
    case 'Z': return std::holds_alternative<bool>(value);
    case 'I': return std::holds_alternative<std::int32_t>(value);
    case 'J': return std::holds_alternative<std::int64_t>(value);
    case 'F': return std::holds_alternative<float>(value);
    case 'D': return std::holds_alternative<double>(value);
    case '[': {
        if (IsNull(value)) return true;
        auto* array = std::get_if<ArrayRef>(&value);
        if (!array) return false;
        std::string element = descriptor.substr(1);
        if ((*array)->elementType == element) return true;
        // Arrays of objects are covariant as in Java, while primitive and nested arrays need the
        // identical element type: "[I" does not fit "[J".
        return element.front() == 'L' && (*array)->elementType.front() == 'L' &&
               IsAssignable(ClassOfDescriptor((*array)->elementType), ClassOfDescriptor(element));
    }
    case 'L': {
        if (IsNull(value)) return true;
        std::string target = ClassOfDescriptor(descriptor);
        // Strings are held as plain values rather than objects, so the types they can be passed as
        // are listed here instead of looked up in the class table.
        if (std::holds_alternative<std::string>(value))
            return target == "java.lang.String" || target == "java.lang.CharSequence" || target == "java.lang.Object";
        if (auto* object = std::get_if<ObjectRef>(&value)) return IsAssignable((*object)->className(), target);
        return false;
    }
    default: return false;
    }
}

// --- objects -----------------------------------------------------------------------------------------

std::shared_ptr<SimulatedObject> SimulatedAndroidRuntime::Make(const std::string& className) {
    // Must precede the lock, since RequireClass takes the same mutex.
    const SimulatedClass& cls = RequireClass(className);
    std::lock_guard lock(_mutex);
    auto object = std::make_shared<SimulatedObject>(cls, _nextObjectId++);
    // Walks from the class up to its ancestors and keeps the first value seen for a name, so a
    // subclass default wins over an inherited one. Within one class, fields win over initialState.
    for (const SimulatedClass* c = &cls; c; c = c->superName.empty() ? nullptr : FindClass(c->superName))
        for (const auto* list : {&c->fields, &c->initialState})
            for (const auto& [name, initial] : *list)
                if (!object->state.count(name)) object->state[name] = initial;
    // The runtime keeps a reference of its own, so an object nobody else holds still appears in
    // Objects.
    _objects.push_back(object);
    return object;
}

std::shared_ptr<SimulatedObject> SimulatedAndroidRuntime::Singleton(const std::string& className, const std::string& key) {
    std::string id = className + "|" + key;
    {
        std::lock_guard lock(_mutex);
        if (auto found = _singletons.find(id); found != _singletons.end()) return found->second;
    }
    // Make takes the mutex, so the lookup lock has been released by now and two threads may both
    // get here. The emplace below keeps the first object stored, and both callers return that one.
    auto made = Make(className);
    std::lock_guard lock(_mutex);
    auto [it, inserted] = _singletons.emplace(id, made);
    return it->second;
}

// A name never set and one holding null both give an empty value. GetField therefore checks the
// declaration separately.
JavaValue SimulatedAndroidRuntime::State(const SimulatedObject& object, const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto found = object.state.find(name);
    return found == object.state.end() ? JavaValue{} : found->second;
}

void SimulatedAndroidRuntime::SetState(SimulatedObject& object, const std::string& name, JavaValue value) {
    std::lock_guard lock(_mutex);
    object.state[name] = std::move(value);
}

void SimulatedAndroidRuntime::PutEntry(SimulatedObject& object, const std::string& key, JavaValue value) {
    std::lock_guard lock(_mutex);
    // Replacing a key keeps its place: with entries a, b, putting a again leaves the order a, b.
    // BundleEntries returns them in this order.
    for (auto& entry : object.entries)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    object.entries.emplace_back(key, std::move(value));
}

// Turns a reference into an object with simulated state. Null becomes NullPointerException, as in
// Java; a reference of another kind, such as a proxy, becomes NoSuchMethodError. `what` appears in
// both messages.
std::shared_ptr<SimulatedObject> SimulatedAndroidRuntime::AsSimulated(const ObjectRef& ref, const std::string& what) const {
    if (!ref) throw JavaException("java.lang.NullPointerException", "Attempt to use " + what + " on a null object reference");
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(ref);
    if (!sim) throw JavaException("java.lang.NoSuchMethodError", what + " on " + ref->className());
    return sim;
}

// --- calls -------------------------------------------------------------------------------------------

void SimulatedAndroidRuntime::Record(JavaCall call) {
    std::lock_guard lock(_mutex);
    if (_settings.recordCalls) _calls.push_back(std::move(call));
}

// The receiver's class is tried before the class that declares the method, so an answer set for a
// base class also serves subclasses that inherit the method, unless they have an answer of their
// own. Classes between the two are not consulted.
std::optional<JavaValue> SimulatedAndroidRuntime::AnswerFor(const std::string& className, const std::string& declaringClass,
                                                            const std::string& method) {
    std::lock_guard lock(_mutex);
    for (const auto* key : {&className, &declaringClass}) {
        auto found = _answers.find({*key, method});
        if (found != _answers.end()) return found->second;
    }
    return std::nullopt;
}

std::optional<SimulatedAndroidRuntime::Failure> SimulatedAndroidRuntime::FailureFor(const std::string& className,
                                                                                    const std::string& declaringClass,
                                                                                    const std::string& method) {
    std::lock_guard lock(_mutex);
    for (const auto* key : {&className, &declaringClass}) {
        auto found = _failures.find({*key, method});
        if (found == _failures.end()) continue;
        // Copied first, because the entry may be erased on the next line.
        Failure failure = found->second;
        // With times 2, the first call leaves 1, the second erases the entry, and the third goes
        // through. Zero or a negative count never runs down, so the failure stays.
        if (found->second.times > 0 && --found->second.times == 0) _failures.erase(found);
        return failure;
    }
    return std::nullopt;
}

// Finds the method, then applies a preset failure, a preset answer or the body, in that order.
// Each outcome is recorded when recording is on, including a method that is not found; a class
// that cannot be required throws before any record. Must be called without the mutex.
JavaValue SimulatedAndroidRuntime::Dispatch(JavaCall::Kind kind, const std::string& className,
                                            const std::shared_ptr<SimulatedObject>& self, const std::string& method,
                                            const std::string& signature, const std::vector<JavaValue>& args, int objectId) {
    const SimulatedClass& cls = RequireClass(className);
    const bool isStatic = kind == JavaCall::Kind::Static;
    const SimulatedClass* declaring = nullptr;
    const SimulatedMethod* found = nullptr;
    // The search starts at the named class and goes upwards, so an override is found before the
    // method it overrides.
    for (const SimulatedClass* c = &cls; c && !found; c = c->superName.empty() ? nullptr : FindClass(c->superName)) {
        for (const auto& m : c->methods) {
            if (m.name != method || m.isStatic != isStatic) continue;
            bool matches;
            if (!signature.empty()) {
                // A given signature must match the declared text exactly. Without one, the first
                // declared method that takes the arguments wins, so the order of overloads within
                // a class matters.
                matches = m.signature == signature;
            } else {
                auto params = ParameterTypes(m.signature);
                matches = params.size() == args.size();
                for (std::size_t i = 0; matches && i < params.size(); ++i) matches = Compatible(args[i], params[i]);
            }
            if (matches) {
                found = &m;
                declaring = c;
                break;
            }
        }
        if (method == "<init>") break; // constructors are not inherited
    }

    JavaCall call{kind, className, method, signature, args, std::this_thread::get_id(), objectId, ""};
    if (!found) {
        // Without a signature, the message lists the argument types instead: an int and a null
        // give "(I,null)", and no arguments give "()".
        std::string shown;
        if (!signature.empty()) shown = signature;
        else {
            shown = "(";
            for (const auto& a : args) shown += IsNull(a) ? "null," : DescriptorOf(a) + ",";
            if (shown.back() == ',') shown.pop_back();
            shown += ")";
        }
        call.error = "java.lang.NoSuchMethodError";
        Record(call);
        throw JavaException(call.error, fmt::format("no {}method with name='{}' signature='{}' in class {}",
                                                    isStatic ? "static " : "", method, shown, DescriptorOfClass(className)));
    }
    // The record carries the declared signature even when the caller left it empty.
    call.signature = found->signature;
    if (auto failure = FailureFor(className, declaring->name, method)) {
        call.error = failure->javaClass;
        Record(call);
        throw JavaException(failure->javaClass, failure->message);
    }
    // A preset answer replaces the body, so the state changes the body would have made do not
    // happen.
    if (auto answer = AnswerFor(className, declaring->name, method)) {
        Record(call);
        return *answer;
    }
    // The call is recorded before its body runs, so calls made inside the body follow it in the
    // list. An index is kept because those calls may reallocate the vector. With recording off it
    // stays at the maximum, and the check in the handler fails.
    std::size_t index = std::numeric_limits<std::size_t>::max();
    {
        std::lock_guard lock(_mutex);
        if (_settings.recordCalls) {
            index = _calls.size();
            _calls.push_back(call);
        }
    }
    // A method declared without a body only leaves its record and returns null, as logEvent does.
    if (!found->body) return {};
    try {
        SimulatedCall simCall{*this, self, args};
        return found->body(simCall);
    } catch (const JavaException& e) {
        // Only Java errors are noted in the record; other exceptions pass through with the entry
        // unchanged.
        std::lock_guard lock(_mutex);
        if (index < _calls.size()) _calls[index].error = e.javaClass();
        throw;
    }
}

ObjectRef SimulatedAndroidRuntime::NewObject(const std::string& className, const std::string& signature,
                                             const std::vector<JavaValue>& args) {
    const SimulatedClass& cls = RequireClass(className);
    if (cls.isInterface) throw JavaException("java.lang.InstantiationException", className + " is an interface");
    // The object exists before its constructor runs, so the body can set state on it. If the
    // constructor throws, the caller gets no reference, but the object remains in Objects.
    auto object = Make(className);
    Dispatch(JavaCall::Kind::New, className, object, "<init>", signature, args, object->objectId());
    return object;
}

JavaValue SimulatedAndroidRuntime::CallMethod(const ObjectRef& target, const std::string& method, const std::string& signature,
                                              const std::vector<JavaValue>& args) {
    // Proxies have no simulated methods: the call goes straight to the C++ implementation on the
    // calling thread, with no method lookup, failures or answers.
    if (auto proxy = std::dynamic_pointer_cast<ProxyObject>(target)) {
        Record({JavaCall::Kind::Proxy, proxy->className(), method, signature, args, std::this_thread::get_id(), proxy->objectId(), ""});
        return proxy->proxy()->Invoke(method, args);
    }
    auto self = AsSimulated(target, "'" + method + "'");
    return Dispatch(JavaCall::Kind::Instance, self->className(), self, method, signature, args, self->objectId());
}

JavaValue SimulatedAndroidRuntime::CallStaticMethod(const std::string& className, const std::string& method,
                                                    const std::string& signature, const std::vector<JavaValue>& args) {
    // Static calls have no receiver, so the record gets object id 0.
    return Dispatch(JavaCall::Kind::Static, className, nullptr, method, signature, args, 0);
}

JavaValue SimulatedAndroidRuntime::GetField(const ObjectRef& target, const std::string& field) {
    auto self = AsSimulated(target, "field '" + field + "'");
    bool declared = false;
    // Only names in `fields` count as Java fields. State that a body stored or initialState
    // supplied is refused here, though Peek can read it.
    for (const SimulatedClass* c = &self->simulatedClass(); c && !declared; c = c->superName.empty() ? nullptr : FindClass(c->superName))
        for (const auto& f : c->fields) declared = declared || f.first == field;
    JavaCall call{JavaCall::Kind::Field, self->className(), field, "", {}, std::this_thread::get_id(), self->objectId(), ""};
    if (!declared) {
        call.error = "java.lang.NoSuchFieldError";
        Record(call);
        throw JavaException(call.error, "no field '" + field + "' in class " + DescriptorOfClass(self->className()));
    }
    JavaValue value = State(*self, field);
    call.signature = DescriptorOf(value);
    Record(call);
    return value;
}

JavaValue SimulatedAndroidRuntime::GetStaticField(const std::string& className, const std::string& field) {
    const SimulatedClass& cls = RequireClass(className);
    JavaCall call{JavaCall::Kind::StaticField, className, field, "", {}, std::this_thread::get_id(), 0, ""};
    for (const SimulatedClass* c = &cls; c; c = c->superName.empty() ? nullptr : FindClass(c->superName)) {
        auto found = c->staticFields.find(field);
        if (found == c->staticFields.end()) continue;
        // The getter runs on every read, outside the mutex, so it may use the runtime. The nearest
        // class with the field wins, and interfaces are not searched.
        JavaValue value = found->second(*this);
        call.signature = DescriptorOf(value);
        Record(call);
        return value;
    }
    call.error = "java.lang.NoSuchFieldError";
    Record(call);
    throw JavaException(call.error, "no static field '" + field + "' in class " + DescriptorOfClass(className));
}

// A null proxy is a C++ caller's mistake and gives ArgumentNullException, while an unknown or
// non-interface name gives a Java error.
ObjectRef SimulatedAndroidRuntime::NewProxy(std::shared_ptr<JavaProxy> proxy) {
    if (!proxy) throw ArgumentNullException("proxy");
    std::string interfaceName = proxy->interfaceName();
    const SimulatedClass& cls = RequireClass(interfaceName);
    if (!cls.isInterface) throw JavaException("java.lang.IllegalArgumentException", interfaceName + " is not an interface");
    std::lock_guard lock(_mutex);
    // Proxies draw ids from the same counter as objects, so an id in a call record identifies one
    // or the other.
    auto object = std::make_shared<ProxyObject>(std::move(proxy), interfaceName, _nextObjectId++);
    _proxies.push_back(object);
    return object;
}

ObjectRef SimulatedAndroidRuntime::CurrentActivity() {
    std::lock_guard lock(_mutex);
    return _activity;
}

// Delivers a callback to a listener that Java code was given. Null, a non-object value or an
// object that is not a proxy is ignored, so callers can pass whatever state holds. The method runs
// on the calling thread, so callers post to the right thread first.
void SimulatedAndroidRuntime::CallListener(const JavaValue& listener, const std::string& method, std::vector<JavaValue> args) {
    auto* ref = std::get_if<ObjectRef>(&listener);
    if (!ref || !*ref) return;
    auto proxy = std::dynamic_pointer_cast<ProxyObject>(*ref);
    if (!proxy) return;
    std::string signature;
    // Searches the interface and then the ones it extends, only to fill in the record's signature.
    // If none declares the method, the signature stays empty and the proxy is still invoked.
    std::vector<const SimulatedClass*> pending{FindClass(proxy->className())};
    while (!pending.empty() && signature.empty()) {
        const SimulatedClass* i = pending.back();
        pending.pop_back();
        if (!i) continue;
        for (const auto& m : i->methods)
            if (m.name == method) signature = m.signature;
        for (const auto& super : i->interfaces) pending.push_back(FindClass(super));
    }
    Record({JavaCall::Kind::Proxy, proxy->className(), method, signature, args, std::this_thread::get_id(), proxy->objectId(), ""});
    proxy->proxy()->Invoke(method, args);
}

// Bodies that touch views call this to fail as Android does on a wrong thread.
void SimulatedAndroidRuntime::RequireUiThread(const std::string& what) const {
    if (std::this_thread::get_id() != _ui.id())
        throw JavaException("android.view.ViewRootImpl$CalledFromWrongThreadException",
                            what + ": only the original thread that created a view hierarchy can touch its views.");
}

// --- settings, records, answers -------------------------------------------------------------------------

SimulatedAndroidSettings SimulatedAndroidRuntime::settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

void SimulatedAndroidRuntime::UpdateSettings(const std::function<void(SimulatedAndroidSettings&)>& change) {
    std::lock_guard lock(_mutex);
    // `change` runs with the mutex held and must not call back into the runtime.
    change(_settings);
}

std::vector<JavaCall> SimulatedAndroidRuntime::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<JavaCall> SimulatedAndroidRuntime::CallsTo(const std::string& method) const {
    std::lock_guard lock(_mutex);
    std::vector<JavaCall> result;
    for (const auto& c : _calls)
        if (c.method == method) result.push_back(c);
    return result;
}

// Matches the class name stored in the record. For instance calls that is the receiver's class, so
// an inherited method is listed under the subclass, not under the class that declares it.
std::vector<JavaCall> SimulatedAndroidRuntime::CallsTo(const std::string& className, const std::string& method) const {
    std::lock_guard lock(_mutex);
    std::vector<JavaCall> result;
    for (const auto& c : _calls)
        if (c.method == method && c.className == className) result.push_back(c);
    return result;
}

void SimulatedAndroidRuntime::ClearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

// Setting an answer again replaces the previous one. A failure set for the same method is used
// first.
void SimulatedAndroidRuntime::SetAnswer(const std::string& className, const std::string& method, JavaValue answer) {
    std::lock_guard lock(_mutex);
    _answers[{className, method}] = std::move(answer);
}

void SimulatedAndroidRuntime::FailCall(const std::string& className, const std::string& method, std::string javaClass,
                                       std::string message, int times) {
    std::lock_guard lock(_mutex);
    // A new failure replaces the old one together with what was left of its count.
    _failures[{className, method}] = Failure{std::move(javaClass), std::move(message), times};
}

// Compares exact class names, so objects of subclasses are not included. The order is that of
// creation.
std::vector<JavaObject> SimulatedAndroidRuntime::Objects(const std::string& className) const {
    std::lock_guard lock(_mutex);
    std::vector<JavaObject> result;
    for (const auto& o : _objects)
        if (o->className() == className) result.emplace_back(o);
    return result;
}

std::vector<JavaObject> SimulatedAndroidRuntime::Proxies(const std::string& interfaceName) const {
    std::lock_guard lock(_mutex);
    std::vector<JavaObject> result;
    for (const auto& p : _proxies)
        if (p->className() == interfaceName) result.emplace_back(p);
    return result;
}

// Invokes the proxy on the calling thread, unlike PressDialogButton, which goes through the UI
// thread. The record has no signature, and a reference that is not a proxy gives an empty value.
JavaValue SimulatedAndroidRuntime::FireProxy(const JavaObject& proxy, const std::string& method, std::vector<JavaValue> args) {
    auto object = std::dynamic_pointer_cast<ProxyObject>(proxy.ref());
    if (!object) return {};
    Record({JavaCall::Kind::Proxy, object->className(), method, "", args, std::this_thread::get_id(), object->objectId(), ""});
    return object->proxy()->Invoke(method, args);
}

JavaValue SimulatedAndroidRuntime::Peek(const JavaObject& object, const std::string& name) const {
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(object.ref());
    if (!sim) return {};
    return State(*sim, name);
}

std::vector<std::pair<std::string, JavaValue>> SimulatedAndroidRuntime::BundleEntries(const JavaObject& bundle) const {
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(bundle.ref());
    if (!sim) return {};
    std::lock_guard lock(_mutex);
    return sim->entries;
}

// Returns false only when a touch listener on the view or one of its ancestors consumes the event.
// A view that is not on screen cannot stop a touch, so it gives true. The result comes from a UI
// thread job, so a call from the UI thread itself would wait forever.
bool SimulatedAndroidRuntime::TouchReachesGame(const JavaObject& view) {
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(view.ref());
    if (!sim) return true;
    // Shown only when attached to the activity's content and every view up to it is visible.
    std::vector<std::shared_ptr<SimulatedObject>> chain;
    for (auto v = sim; v;) {
        JavaValue visibility = State(*v, "visibility");
        // Visibility has to be the int 0 at every level; one hidden ancestor hides the view.
        if (auto* shown = std::get_if<std::int32_t>(&visibility); !shown || *shown != 0) return true;
        chain.push_back(v);
        // The content view holds a bool here, which ends the climb. Running out of parents before
        // that means the view was never attached.
        if (std::holds_alternative<bool>(State(*v, "attached"))) break;
        JavaValue parent = State(*v, "parent");
        auto* ref = std::get_if<ObjectRef>(&parent);
        v = ref ? std::dynamic_pointer_cast<SimulatedObject>(*ref) : nullptr;
        if (!v) return true;
    }
    auto reaches = std::make_shared<std::promise<bool>>();
    auto answer = reaches->get_future();
    // The job holds the views through `chain`, so they stay alive even if state changes before it
    // runs.
    PostToUiThread([this, chain, reaches] {
        auto event = Make("android.view.MotionEvent");
        // The innermost view is asked first, then its parents. The first listener to return true
        // consumes the touch, and the outer ones are not called.
        for (const auto& v : chain) {
            JavaValue listener = State(*v, "onTouchListener");
            auto* ref = std::get_if<ObjectRef>(&listener);
            auto proxy = ref ? std::dynamic_pointer_cast<ProxyObject>(*ref) : nullptr;
            if (!proxy) continue;
            std::vector<JavaValue> args{ObjectRef(v), ObjectRef(event)};
            Record({JavaCall::Kind::Proxy, proxy->className(), "onTouch", "(Landroid/view/View;Landroid/view/MotionEvent;)Z",
                    args, std::this_thread::get_id(), proxy->objectId(), ""});
            JavaValue consumed = proxy->proxy()->Invoke("onTouch", args);
            if (auto* b = std::get_if<bool>(&consumed); b && *b) {
                reaches->set_value(false);
                return;
            }
        }
        reaches->set_value(true);
    });
    return answer.get();
}

void SimulatedAndroidRuntime::PressDialogButton(const JavaObject& dialog, int which) {
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(dialog.ref());
    if (!sim) return;
    PostToUiThread([this, sim, which] {
        // Checked inside the job, so of two presses posted in a row only the first reaches the
        // listener.
        if (!std::holds_alternative<bool>(State(*sim, "showing"))) return;
        // The number becomes part of the state name: which = -1 reads "button-1".
        JavaValue listener = State(*sim, "button" + std::to_string(which));
        // Stored as empty rather than false, because the check above accepts any bool. It is
        // cleared before the listener runs, so the listener already sees the dialog closed.
        SetState(*sim, "showing", JavaValue{});
        CallListener(listener, "onClick", {ObjectRef(sim), which});
    });
}

// --- threads -----------------------------------------------------------------------------------------

void SimulatedAndroidRuntime::PostToUiThread(std::function<void()> job) { _ui.Post(std::move(job)); }

// Must not be called from the UI thread: a job that waits here still counts as running, so the
// wait would not end.
void SimulatedAndroidRuntime::WaitForIdle() {
    // Each thread may post to the others: wait until a whole pass finds all of them idle.
    auto anyBusy = [this] {
        if (_ui.busy()) return true;
        for (const auto& set : _classSets)
            if (set->busy()) return true;
        return false;
    };
    do {
        _ui.WaitIdle();
        for (const auto& set : _classSets) set->WaitIdle();
    } while (anyBusy());
}

} // namespace engine::android
