#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Android/JavaHost.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"

namespace engine::android {

/// How the JNI host starts its Java VM.
struct JniHostOptions {
    /// The JVM library to open ("": the one of the JDK the game was built with).
    std::string jvmLibrary;
    /// The host's own Java classes ("": the jar built beside the library).
    std::string hostJar;
    /// The application's classes, File.pathSeparator between entries; they are loaded through the
    /// application's class loader made at start-up.
    std::string classPath;
    /// Further JVM options ("-Xmx64m").
    std::vector<std::string> jvmOptions;
    /// The class of the activity made at start-up ("": none until SetCurrentActivity).
    std::string activityClass;
    /// Whether every call that crosses the bridge is recorded (tests).
    bool recordCalls = false;
};

/// One call the JNI host recorded: the call as the simulated runtime records it (its `thread` is the
/// native thread for threads the host attached, and the default id for threads the JVM started),
/// with the Java thread's name and id and the target object.
struct JniCall {
    JavaCall call;
    std::string threadName;
    std::int64_t javaThread = 0;
    /// The object an instance call or proxy call went to (null for constructors and static calls).
    ObjectRef target;
};

/// The bridge's host over a real Java VM through JNI. Classes are loaded through the application's
/// class loader kept from start-up, so any thread finds them; threads that are not the VM's are
/// attached on first use and detached when they end; every operation runs in a local reference
/// frame of its own; Java errors arrive as JavaException, and no C++ error unwinds through Java.
/// One per process (JNI allows one VM). Every operation may be called from any thread.
class JniJavaHost final : public JavaHost {
public:
    /// Starts the Java VM with `options`. Throws InvalidOperationException saying why when the VM
    /// cannot start (the library is missing, a VM already runs, the host's classes are missing).
    static std::shared_ptr<JniJavaHost> Start(const JniHostOptions& options);
    /// Starts the VM with `options` and installs the host in AndroidBridge; nothing is installed
    /// when it cannot start (the error propagates).
    static std::shared_ptr<JniJavaHost> Install(const JniHostOptions& options);
    ~JniJavaHost() override;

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

    /// Sets the activity the game runs in (null: none).
    void SetCurrentActivity(ObjectRef activity);

    // --- records ---------------------------------------------------------------------------------
    /// Every recorded call, in order (empty unless started with recordCalls).
    std::vector<JniCall> Calls() const;
    /// The recorded calls of `method` (any class), in order.
    std::vector<JniCall> CallsTo(const std::string& method) const;
    /// The recorded calls of `method` on or of the class `className`, in order.
    std::vector<JniCall> CallsTo(const std::string& className, const std::string& method) const;
    /// Forgets the recorded calls.
    void ClearCalls();

private:
    JniJavaHost() = default;
};

} // namespace engine::android
