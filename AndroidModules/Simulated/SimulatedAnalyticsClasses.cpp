// The analytics and attribution classes as simulated on this machine: the analytics SDK's events
// and user properties, the attribution SDK's switch, and the kit's own Android classes that
// observe attribution (under the kit's package prefix).
#include <memory>

#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/JavaException.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"
#include "Engine/Android/SimulatedClass.h"

namespace Torvask {
using namespace engine::android;

namespace {

/// The attribution SDK's switch: on unless switched off.
bool AttributionEnabled(SimulatedAndroidRuntime& host) {
    // A value that does not hold a bool reads as on, so only a stored false switches attribution
    // off.
    JavaValue v = host.State(*host.Singleton("com.adjust.sdk.Adjust"), "enabled");
    return !std::holds_alternative<bool>(v) || std::get<bool>(v);
}
} // namespace

// Each class is built in full and then moved into the host. The lambdas run later, when a Java
// call arrives, and find the host through the call they are given.
void SimulatedVendorSdks::AddAnalyticsClasses(SimulatedAndroidRuntime& host) {
    using Cls = SimulatedClass;
    auto analytics = Cls::New("com.google.firebase.analytics.FirebaseAnalytics");
    analytics
        ->Static("getInstance", "(Landroid/content/Context;)Lcom/google/firebase/analytics/FirebaseAnalytics;",
                 [](SimulatedCall& c) -> JavaValue {
                     if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "getInstance(null)");
                     return ObjectRef(c.host.Singleton("com.google.firebase.analytics.FirebaseAnalytics"));
                 })
        .InitialState("collectionEnabled", true)
        .Method("logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V")
        .Method("setUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V", [](SimulatedCall& c) -> JavaValue {
            // The null test has to come first, because the state key below is built by
            // dereferencing the name.
            if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "setUserProperty: name is null");
            // Each property gets its own state key: the name "level" is stored under
            // "userProperty:level". The value is stored as passed, with no null test.
            c.host.SetState(*c.self, "userProperty:" + *c.String(0), c.args[1]);
            return kVoid;
        })
        .Method("setUserId", "(Ljava/lang/String;)V", StoreArgument("userId"))
        .Method("setAnalyticsCollectionEnabled", "(Z)V", StoreArgument("collectionEnabled"));
    host.AddClass(std::move(analytics));

    auto adjust = Cls::New("com.adjust.sdk.Adjust");
    adjust->Static("setEnabled", "(Z)V", [](SimulatedCall& c) -> JavaValue {
              // Written to the same singleton and key that AttributionEnabled reads, so isEnabled
              // and later listener registrations see the change.
              c.host.SetState(*c.host.Singleton("com.adjust.sdk.Adjust"), "enabled", c.Bool(0));
              return kVoid;
          })
        .Static("isEnabled", "()Z", [](SimulatedCall& c) -> JavaValue { return AttributionEnabled(c.host); });
    host.AddClass(std::move(adjust));

    // The prefix is read once, here. Changing it through UpdateSettings afterwards does not rename
    // the classes already added.
    const std::string prefix = settings().pluginPackagePrefix;
    // With the default prefix this gives "com.torvask.adjust.AdjustAttributionChangedListener".
    // The same string names the interface and builds the method's descriptor, so the two cannot
    // drift apart.
    const std::string listenerName = prefix + "adjust.AdjustAttributionChangedListener";
    AddInterface(host, listenerName, {{"onAttributionChanged", "(Ljava/lang/String;)V"}});
    auto activity = Cls::New(prefix + "adjust.AdjustActivity", "android.app.Activity");
    // The lambda captures this, so the set has to be alive whenever the host makes the call.
    activity->Static("registerOnAttributionChangedListener", "(" + DescriptorOfClass(listenerName) + ")V", [this](SimulatedCall& c) -> JavaValue {
        JavaValue listener = c.args[0];
        // Kept before the switch is tested: a listener registered while attribution is off still
        // receives what ReportAttribution sends later.
        AddAttributionListener(listener);
        // A fresh copy for each call, so settings changed since AddClasses take effect and no lock
        // is held below.
        auto sdk = settings();
        if (sdk.automaticCallbacks && AttributionEnabled(c.host) && sdk.attributionNetwork) {
            // The job may run after this call has returned, so it captures the host pointer, the
            // listener and the network by value and not the call object.
            auto* host = &c.host;
            std::string network = *sdk.attributionNetwork;
            PostToSdkThread([host, listener, network] { host->CallListener(listener, "onAttributionChanged", {network}); });
        }
        return kVoid;
    });
    host.AddClass(std::move(activity));
}

} // namespace Torvask
