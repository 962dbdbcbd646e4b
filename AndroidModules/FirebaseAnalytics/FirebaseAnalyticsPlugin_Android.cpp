/*
 * Packs typed parameters into an Android Bundle and passes them to the analytics SDK through the
 * Java bridge. OnInitialize stores the SDK instance that events and user properties use later, so
 * it has to run before them; SetPrivacyStatus fetches its own instance and does not depend on the
 * stored one. The lock guards only the stored handle.
 */
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin_Android.h"

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"

namespace Torvask {
namespace {
using engine::android::JavaClass;
using engine::android::JavaObject;

JavaObject instance() {
    return JavaClass("com.google.firebase.analytics.FirebaseAnalytics")
        .CallStatic<JavaObject>("getInstance", engine::android::AndroidBridge::CurrentActivity());
}
} // namespace

// Returns a copy of the handle, so the lock is already released when the caller makes its Java
// call.
JavaObject FirebaseAnalyticsPlugin_Android::analytics() {
    std::lock_guard lock(_lock);
    return firebaseAnalytics;
}

void FirebaseAnalyticsPlugin_Android::OnInitialize() {
    // Fetched before the lock is taken, so threads that are logging do not wait for this Java
    // call; if it throws, the stored handle is unchanged.
    JavaObject made = instance();
    std::lock_guard lock(_lock);
    firebaseAnalytics = made;
}

void FirebaseAnalyticsPlugin_Android::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FirebaseAnalyticsPlugin_Android::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    JavaObject bundle = JavaObject::New("android.os.Bundle");
    for (const auto& p : parameters) {
        // The type tag picks both the put method and the variant alternative, so the two must
        // agree: std::get throws on a mismatch, and the event is then not sent. A tag without a
        // case leaves its parameter out, but the event still goes.
        switch (p.Type) {
        case AnalyticsParameter::ValueType::Int: bundle.Call("putInt", p.Name, std::get<std::int32_t>(p.Value)); break;
        case AnalyticsParameter::ValueType::Long: bundle.Call("putLong", p.Name, std::get<std::int64_t>(p.Value)); break;
        case AnalyticsParameter::ValueType::Double: bundle.Call("putDouble", p.Name, std::get<double>(p.Value)); break;
        case AnalyticsParameter::ValueType::String:
            bundle.Call("putString", p.Name, std::get<std::optional<std::string>>(p.Value));
            break;
        default: break;
        }
    }
    analytics().Call("logEvent", name, bundle);
}

void FirebaseAnalyticsPlugin_Android::SetUserProperty(const std::string& name, const std::string& property) {
    analytics().Call("setUserProperty", name, property);
}

void FirebaseAnalyticsPlugin_Android::SetUserId(const std::string& userId) { analytics().Call("setUserId", userId); }

void FirebaseAnalyticsPlugin_Android::SetInstallSource(const std::string& installSource) {
    SetUserProperty("install_source", installSource);
}

void FirebaseAnalyticsPlugin_Android::SetPrivacyStatus(bool status) { instance().Call("setAnalyticsCollectionEnabled", status); }

} // namespace Torvask
