#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Android/JavaHost.h"
#include "Engine/Android/JavaObject.h"
#include "Engine/Android/SerialThread.h"
#include "Engine/Android/SimulatedClassSet.h"

namespace engine::android {

class SimulatedClass;
class SimulatedObject;
class ProxyObject;

/// How the simulated device behaves. The defaults are a mid-range phone on API level 33.
struct SimulatedAndroidSettings {
    /// Display: "density", "scaledDensity", "widthPixels", "heightPixels" and the configuration's
    /// "smallestScreenWidthDp".
    float density = 2.625f;
    float scaledDensity = 2.625f;
    int widthPixels = 1080;
    int heightPixels = 1920;
    int smallestScreenWidthDp = 411;
    /// android.os.Build$VERSION.SDK_INT.
    int sdkInt = 33;
    /// The package: name, version name (nullopt: none) and version code.
    std::string packageName = "com.vortane.runner";
    std::optional<std::string> versionName = "1.0.0";
    int versionCode = 1;
    /// The device's default locale language code.
    std::string language = "en";
    /// The app's own directories as getCanonicalPath reports them.
    std::string filesDir = "/data/user/0/com.vortane.runner/files";
    std::string cacheDir = "/data/user/0/com.vortane.runner/cache";
    /// Whether calls are recorded for Calls() and CallsTo(); a host that nobody reads (the desktop
    /// program's) leaves it off, so that a long run does not keep every call it ever made.
    bool recordCalls = true;
};

/// One call that crossed the bridge, as the simulated runtime recorded it.
struct JavaCall {
    enum class Kind { New, Instance, Static, Field, StaticField, Proxy };
    Kind kind;
    /// The class the call went to: the target's class, the static class, or a proxy's interface.
    std::string className;
    /// The method (a field's name for field reads, "<init>" for constructors).
    std::string method;
    /// The JNI descriptor of the method that ran (or was asked for, when none matched).
    std::string signature;
    std::vector<JavaValue> args;
    /// The thread the call was made on.
    std::thread::id thread;
    /// The target object's id (0 for static calls).
    int objectId = 0;
    /// The Java error the call ended with ("" when it returned).
    std::string error;
};

/// The host back end on this machine: simulates the Android framework classes the game uses and
/// any class sets given to it (the vendor SDKs), records every call, lets tests set answers, inject
/// failures and call proxy methods from threads of their choosing. Runs a real UI thread
/// (activity.runOnUiThread). Every operation is thread-safe; no lock is held while a proxy runs.
class SimulatedAndroidRuntime final : public JavaHost, public std::enable_shared_from_this<SimulatedAndroidRuntime> {
public:
    /// A device with `settings`, the framework classes and then the classes of each of `classSets`.
    explicit SimulatedAndroidRuntime(SimulatedAndroidSettings settings = {},
                                     std::vector<std::shared_ptr<SimulatedClassSet>> classSets = {});
    ~SimulatedAndroidRuntime() override;

    // --- JavaHost --------------------------------------------------------------------------------
    ObjectRef NewObject(const std::string& className, const std::string& signature,
                        const std::vector<JavaValue>& args) override;
    JavaValue CallMethod(const ObjectRef& target, const std::string& method, const std::string& signature,
                         const std::vector<JavaValue>& args) override;
    JavaValue CallStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                               const std::vector<JavaValue>& args) override;
    JavaValue GetField(const ObjectRef& target, const std::string& field) override;
    JavaValue GetStaticField(const std::string& className, const std::string& field) override;
    ObjectRef NewProxy(std::shared_ptr<JavaProxy> proxy) override;
    ObjectRef CurrentActivity() override;

    // --- settings --------------------------------------------------------------------------------
    /// A copy of the current settings.
    SimulatedAndroidSettings settings() const;
    /// Changes the settings (`change` runs under the runtime's lock; it must not call the runtime).
    void UpdateSettings(const std::function<void(SimulatedAndroidSettings&)>& change);

    // --- records ---------------------------------------------------------------------------------
    /// Every recorded call, in order.
    std::vector<JavaCall> Calls() const;
    /// The recorded calls of `method` (any class), in order.
    std::vector<JavaCall> CallsTo(const std::string& method) const;
    /// The recorded calls of `method` on or of the class `className`, in order.
    std::vector<JavaCall> CallsTo(const std::string& className, const std::string& method) const;
    /// Forgets the recorded calls.
    void ClearCalls();

    // --- answers and failures --------------------------------------------------------------------
    /// Makes every later call of `method` on the class `className` return `answer` without running.
    void SetAnswer(const std::string& className, const std::string& method, JavaValue answer);
    /// Makes the next `times` calls (-1: every call) of `method` on `className` throw the Java error
    /// `javaClass` with `message`. "<init>" fails constructors.
    void FailCall(const std::string& className, const std::string& method, std::string javaClass = "java.lang.RuntimeException",
                  std::string message = "Simulated failure", int times = -1);

    // --- objects and proxies ---------------------------------------------------------------------
    /// The objects made of the class `className` (exact class), in creation order.
    std::vector<JavaObject> Objects(const std::string& className) const;
    /// The proxy objects made for the interface `interfaceName`, in creation order.
    std::vector<JavaObject> Proxies(const std::string& interfaceName) const;
    /// Calls `method` of the proxy object `proxy` as the Java side would, on the calling thread,
    /// and returns its answer; a null or non-proxy object answers null.
    JavaValue FireProxy(const JavaObject& proxy, const std::string& method, std::vector<JavaValue> args = {});
    /// The simulated state `name` of `object` (a view's "visibility", "backgroundColor",
    /// "layoutParams", "parent", "onTouchListener"; a layout's "width",
    /// "height", "gravity", "leftMargin"...), read without recording a call.
    JavaValue Peek(const JavaObject& object, const std::string& name) const;
    /// The entries of an android.os.Bundle, in the order their keys were first put.
    std::vector<std::pair<std::string, JavaValue>> BundleEntries(const JavaObject& bundle) const;
    /// Whether a touch on `view` would reach the game's own view below the activity's content:
    /// false when `view` is shown and a touch listener on it or an ancestor consumes the touch.
    bool TouchReachesGame(const JavaObject& view);
    /// Presses the button `which` (-1 positive, -2 negative) of the shown dialog `dialog` on the UI thread.
    void PressDialogButton(const JavaObject& dialog, int which);
    /// The first class set given to the constructor that is a `Set` (null when none is).
    template <class Set>
    std::shared_ptr<Set> ClassSet() const {
        for (const auto& set : _classSets)
            if (auto found = std::dynamic_pointer_cast<Set>(set)) return found;
        return nullptr;
    }

    // --- threads ---------------------------------------------------------------------------------
    /// The simulated Android UI thread.
    std::thread::id uiThreadId() const noexcept { return _ui.id(); }
    /// Runs `job` on the UI thread, after the runnables posted before it.
    void PostToUiThread(std::function<void()> job);
    /// Blocks until the UI thread and the class sets' threads have nothing queued or running (not
    /// from those threads).
    void WaitForIdle();
    /// Stops the UI thread and the class sets' threads (queued work is dropped) and lets go of
    /// every object.
    void Shutdown();

    // --- for the simulated classes ---------------------------------------------------------------
    /// The class `name`, or null.
    const SimulatedClass* FindClass(const std::string& name) const;
    /// Whether an object of the class `className` may be used where `target` is expected.
    bool IsAssignable(const std::string& className, const std::string& target) const;
    /// A new object of the class `className` without running a constructor (not recorded).
    std::shared_ptr<SimulatedObject> Make(const std::string& className);
    /// The process-wide instance of a singleton class (made on first use).
    std::shared_ptr<SimulatedObject> Singleton(const std::string& className, const std::string& key = "");
    /// Reads and writes the simulated state of an object.
    JavaValue State(const SimulatedObject& object, const std::string& name) const;
    void SetState(SimulatedObject& object, const std::string& name, JavaValue value);
    /// Puts `key` = `value` into an ordered entry list (bundles, JSON objects).
    void PutEntry(SimulatedObject& object, const std::string& key, JavaValue value);
    /// Calls a Java-side method of a listener object (a proxy) with `args`, recorded as a proxy call;
    /// null listeners are skipped.
    void CallListener(const JavaValue& listener, const std::string& method, std::vector<JavaValue> args);
    /// Throws android.view.ViewRootImpl$CalledFromWrongThreadException unless on the UI thread.
    void RequireUiThread(const std::string& what) const;
    /// Registers a class (the constructor does it for every simulated class, class sets from
    /// SimulatedClassSet::AddClasses).
    void AddClass(std::unique_ptr<SimulatedClass> cls);

private:
    struct Failure {
        std::string javaClass;
        std::string message;
        int times;
    };
    JavaValue Dispatch(JavaCall::Kind kind, const std::string& className, const std::shared_ptr<SimulatedObject>& self,
                       const std::string& method, const std::string& signature, const std::vector<JavaValue>& args,
                       int objectId);
    void Record(JavaCall call);
    std::optional<JavaValue> AnswerFor(const std::string& className, const std::string& declaringClass,
                                       const std::string& method);
    std::optional<Failure> FailureFor(const std::string& className, const std::string& declaringClass,
                                      const std::string& method);
    const SimulatedClass& RequireClass(const std::string& name) const;
    bool Compatible(const JavaValue& value, const std::string& descriptor) const;
    std::shared_ptr<SimulatedObject> AsSimulated(const ObjectRef& ref, const std::string& what) const;

    std::map<std::string, std::unique_ptr<SimulatedClass>> _classes;
    mutable std::mutex _mutex;
    SimulatedAndroidSettings _settings;
    std::vector<JavaCall> _calls;
    std::map<std::pair<std::string, std::string>, JavaValue> _answers;
    std::map<std::pair<std::string, std::string>, Failure> _failures;
    std::vector<std::shared_ptr<SimulatedObject>> _objects;
    std::vector<std::shared_ptr<ProxyObject>> _proxies;
    std::map<std::string, std::shared_ptr<SimulatedObject>> _singletons;
    int _nextObjectId = 1;
    std::shared_ptr<SimulatedObject> _activity;
    std::vector<std::shared_ptr<SimulatedClassSet>> _classSets;
    SerialThread _ui{"Android UI"};
};

} // namespace engine::android
