// The analytics and attribution classes as simulated on this machine: the analytics SDK's events
// and user properties, the attribution SDK's switch, and the kit's own Android classes that
// observe attribution (under the kit's package prefix).
#include <memory>

#include "Engine/Android/JavaException.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"
#include "Engine/Android/SimulatedClass.h"

namespace engine::android {
namespace {

using Cls = SimulatedClass;
// The empty value that bodies of V methods return.
const JavaValue kVoid{};

std::unique_ptr<Cls> Class(std::string name, std::string super = "java.lang.Object") {
    return std::make_unique<Cls>(std::move(name), std::move(super));
}

std::string Descriptor(const std::string& className) { return DescriptorOfClass(className); }

} // namespace

void AddAnalyticsClasses(SimulatedAndroidRuntime& host) {
    auto analytics = Class("com.google.firebase.analytics.FirebaseAnalytics");
    // Builds a setter body that keeps argument 0 under `key` on the receiver. Only the pointer is
    // captured, so `key` must outlive the class, as a string literal does.
    auto store = [](const char* key) {
        return [key](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, key, c.args[0]);
            return kVoid;
        };
    };
    analytics
        ->Static("getInstance", "(Landroid/content/Context;)Lcom/google/firebase/analytics/FirebaseAnalytics;",
                 [](SimulatedCall& c) -> JavaValue {
                     // Overload matching accepts null for any object parameter, so the body has to
                     // reject it.
                     if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "getInstance(null)");
                     return ObjectRef(c.host.Singleton("com.google.firebase.analytics.FirebaseAnalytics"));
                 })
        .InitialState("collectionEnabled", true)
        .Method("logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V")
        .Method("setUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V", [](SimulatedCall& c) -> JavaValue {
            if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "setUserProperty: name is null");
            // The prefix keeps property names apart from the SDK's own state: property "userId" is
            // stored as "userProperty:userId" and cannot overwrite "userId". A null value is
            // stored too and then reads like a property never set.
            c.host.SetState(*c.self, "userProperty:" + *c.String(0), c.args[1]);
            return kVoid;
        })
        .Method("setUserId", "(Ljava/lang/String;)V", store("userId"))
        .Method("setAnalyticsCollectionEnabled", "(Z)V", store("collectionEnabled"));
    host.AddClass(std::move(analytics));

    auto adjust = Class("com.adjust.sdk.Adjust");
    adjust->Static("setEnabled", "(Z)V", [](SimulatedCall& c) -> JavaValue {
              // A static call has no receiver, so the switch lives on the singleton object of the
              // class, where isEnabled and the listener registration below read it.
              c.host.SetState(*c.host.Singleton("com.adjust.sdk.Adjust"), "enabled", c.Bool(0));
              return kVoid;
          })
        .Static("isEnabled", "()Z", [](SimulatedCall& c) -> JavaValue {
            JavaValue v = c.host.State(*c.host.Singleton("com.adjust.sdk.Adjust"), "enabled");
            // The switch counts as on until setEnabled has stored a bool.
            return !std::holds_alternative<bool>(v) || std::get<bool>(v);
        });
    host.AddClass(std::move(adjust));

    // The prefix is read once, here, so changing the setting later does not rename these classes.
    // No separator is added between it and "adjust.".
    const std::string prefix = host.settings().pluginPackagePrefix;
    const std::string listenerName = prefix + "adjust.AdjustAttributionChangedListener";
    // NewProxy accepts only registered interfaces, and CallListener takes the signature it records
    // from this declaration.
    AddInterface(host, listenerName, {{"onAttributionChanged", "(Ljava/lang/String;)V"}});
    auto activity = Class(prefix + "adjust.AdjustActivity", "android.app.Activity");
    activity->Static("registerOnAttributionChangedListener", "(" + Descriptor(listenerName) + ")V", [](SimulatedCall& c) -> JavaValue {
        JavaValue listener = c.args[0];
        c.host.AddAttributionListener(listener);
        auto settings = c.host.settings();
        JavaValue enabled = c.host.State(*c.host.Singleton("com.adjust.sdk.Adjust"), "enabled");
        const bool on = !std::holds_alternative<bool>(enabled) || std::get<bool>(enabled);
        // The listener is registered in every case; the automatic callback also needs the switch
        // on and a network set.
        if (settings.automaticCallbacks && on && settings.attributionNetwork) {
            // `c` lives only as long as the call being dispatched, so the posted job captures the
            // runtime pointer and copies of the listener and network.
            auto* host = &c.host;
            std::string network = *settings.attributionNetwork;
            host->PostToSdkThread([host, listener, network] { host->CallListener(listener, "onAttributionChanged", {network}); });
        }
        return kVoid;
    });
    host.AddClass(std::move(activity));
}

} // namespace engine::android
