// The ad SDK's classes as simulated on this machine: SDK start-up with its consent dialog state,
// the user service and its consent dialog, privacy settings, the variable service, banner views
// and full-screen ads with their listener interfaces. With automatic callbacks they answer like the
// SDK's test mode, on the SDK thread.
#include <memory>

#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/JavaException.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"
#include "Engine/Android/SimulatedClass.h"

namespace Torvask {
using namespace engine::android;

namespace {

using Cls = SimulatedClass;
// Error code handed to onAdLoadFailed when the settings say that ads do not fill.
constexpr std::int32_t kNoFill = 204;
// Error code handed to onAdDisplayFailed, both for an ad that was not ready and for a failure
// asked for by the settings.
constexpr std::int32_t kDisplayFailed = -23;

// Makes a new ad object on each call, carrying just the unit id. The ad reported by a load and the
// one reported by its show are different objects, so they can be matched by unit id but not by
// identity.
std::shared_ptr<SimulatedObject> NewAd(SimulatedAndroidRuntime& host, const JavaValue& unitId) {
    auto ad = host.Make("com.applovin.mediation.MaxAd");
    host.SetState(*ad, "adUnitId", unitId);
    return ad;
}

// Both the enum's static fields and getConsentDialogState obtain their constants here, by class
// and name. Name and ordinal are written again on each request, always as the same pair from the
// table below.
ObjectRef ConsentState(SimulatedAndroidRuntime& host, const std::string& name, std::int32_t ordinal) {
    auto constant = host.Singleton("com.applovin.sdk.AppLovinSdkConfiguration$ConsentDialogState", name);
    host.SetState(*constant, "name", name);
    host.SetState(*constant, "ordinal", ordinal);
    return constant;
}

// The position is the ordinal, so APPLIES is 1 and the order matters. Both loops over this table
// stop at a literal 3, which must change along with the number of entries.
const char* const kConsentStates[] = {"UNKNOWN", "APPLIES", "DOES_NOT_APPLY"};

// Registers the start-up, consent, privacy and variable classes, completing each description
// before it is moved into the host. Methods that answer through a listener post a task to the SDK
// thread and return first. They hold sdks by reference, so it must outlive the registered classes
// and the tasks still waiting.
void AddSdkClasses(SimulatedAndroidRuntime& host, SimulatedVendorSdks& sdks) {
    auto provider = Cls::New("com.applovin.sdk.AppLovinMediationProvider");
    // MAXAdsInitializerPlugin_Android reads this field and passes its value to
    // setMediationProvider.
    provider->StaticField("MAX", std::string("max"));
    host.AddClass(std::move(provider));

    AddInterface(host, "com.applovin.sdk.AppLovinSdk$SdkInitializationListener", {{"onSdkInitialized", "(Lcom/applovin/sdk/AppLovinSdkConfiguration;)V"}});

    auto state = Cls::New("com.applovin.sdk.AppLovinSdkConfiguration$ConsentDialogState");
    for (std::int32_t ordinal = 0; ordinal < 3; ++ordinal) {
        std::string name = kConsentStates[ordinal];
        // Name and ordinal are captured by value, because the loop variables are gone by the time
        // the field is read.
        state->StaticFieldFrom(name, [name, ordinal](SimulatedAndroidRuntime& h) -> JavaValue { return ConsentState(h, name, ordinal); });
    }
    state->Method("ordinal", "()I", [](SimulatedCall& c) { return c.host.State(*c.self, "ordinal"); })
        .Method("name", "()Ljava/lang/String;", [](SimulatedCall& c) { return c.host.State(*c.self, "name"); });
    host.AddClass(std::move(state));

    auto configuration = Cls::New("com.applovin.sdk.AppLovinSdkConfiguration");
    configuration->Method("getConsentDialogState", "()Lcom/applovin/sdk/AppLovinSdkConfiguration$ConsentDialogState;",
                          [](SimulatedCall& c) -> JavaValue {
                              // The state must already hold a string, since std::get throws for
                              // any other type; the initializeSdk task sets it before handing the
                              // object out. DOES_NOT_APPLY yields the constant with ordinal 2, and
                              // text outside the table falls through to UNKNOWN.
                              JavaValue name = c.host.State(*c.self, "consentDialogState");
                              for (std::int32_t ordinal = 0; ordinal < 3; ++ordinal)
                                  if (std::get<std::string>(name) == kConsentStates[ordinal])
                                      return ConsentState(c.host, kConsentStates[ordinal], ordinal);
                              return ConsentState(c.host, "UNKNOWN", 0);
                          });
    host.AddClass(std::move(configuration));

    auto sdk = Cls::New("com.applovin.sdk.AppLovinSdk");
    sdk->Static("getInstance", "(Landroid/content/Context;)Lcom/applovin/sdk/AppLovinSdk;", [](SimulatedCall& c) -> JavaValue {
           if (IsNull(c.args[0])) throw JavaException("java.lang.IllegalArgumentException", "No context specified");
           // The SDK object is fetched as a singleton, so the provider and the initialized flag
           // are kept on it between getInstance calls.
           return ObjectRef(c.host.Singleton("com.applovin.sdk.AppLovinSdk"));
       })
        .Method("setMediationProvider", "(Ljava/lang/String;)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "mediationProvider", c.args[0]);
            return kVoid;
        })
        .Method("initializeSdk", "(Lcom/applovin/sdk/AppLovinSdk$SdkInitializationListener;)V", [&sdks](SimulatedCall& c) -> JavaValue {
            JavaValue listener = c.args[0];
            // Without automatic callbacks the listener gets no answer and the initialized flag is
            // left as it was.
            if (!sdks.settings().automaticCallbacks) return kVoid;
            auto* host = &c.host;
            auto self = c.self;
            // The task runs apart from this call, so it takes copies of the host pointer, the SDK
            // object and the listener instead of using c. The settings are read inside the task,
            // so a change made before it runs still counts.
            sdks.PostToSdkThread([host, &sdks, self, listener] {
                auto config = host->Make("com.applovin.sdk.AppLovinSdkConfiguration");
                host->SetState(*config, "consentDialogState", sdks.settings().consentDialogState);
                // Set before the listener is called, so isInitialized already answers true inside
                // onSdkInitialized.
                host->SetState(*self, "initialized", true);
                host->CallListener(listener, "onSdkInitialized", {ObjectRef(config)});
            });
            return kVoid;
        })
        .Method("isInitialized", "()Z", [](SimulatedCall& c) -> JavaValue { return IsTrue(c.host.State(*c.self, "initialized")); })
        .Method("getUserService", "()Lcom/applovin/sdk/AppLovinUserService;",
                [](SimulatedCall& c) -> JavaValue { return ObjectRef(c.host.Singleton("com.applovin.sdk.AppLovinUserService")); })
        .Method("getVariableService", "()Lcom/applovin/sdk/AppLovinVariableService;",
                [](SimulatedCall& c) -> JavaValue { return ObjectRef(c.host.Singleton("com.applovin.sdk.AppLovinVariableService")); })
        .Method("showMediationDebugger", "()V");
    host.AddClass(std::move(sdk));

    AddInterface(host, "com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener", {{"onDismiss", "()V"}});
    auto user = Cls::New("com.applovin.sdk.AppLovinUserService");
    user->Method("showConsentDialog",
                 "(Landroid/app/Activity;Lcom/applovin/sdk/AppLovinUserService$OnConsentDialogDismissListener;)V",
                 [&sdks](SimulatedCall& c) -> JavaValue {
                     JavaValue listener = c.args[1];
                     // Argument 0, the activity, is not looked at. Without automatic callbacks the
                     // stored consent stays as it was and onDismiss is not called.
                     if (!sdks.settings().automaticCallbacks) return kVoid;
                     auto* host = &c.host;
                     sdks.PostToSdkThread([host, &sdks, listener] {
                         auto privacy = host->Singleton("com.applovin.sdk.AppLovinPrivacySettings");
                         // No dialog is drawn; the answer comes from the settings. It is stored
                         // before onDismiss, so a listener that asks hasUserConsent there gets the
                         // new value.
                         host->SetState(*privacy, "hasUserConsent", sdks.settings().consentDialogAnswer);
                         host->CallListener(listener, "onDismiss", {});
                     });
                     return kVoid;
                 });
    host.AddClass(std::move(user));

    auto privacy = Cls::New("com.applovin.sdk.AppLovinPrivacySettings");
    privacy
        ->Static("hasUserConsent", "(Landroid/content/Context;)Z", [](SimulatedCall& c) -> JavaValue {
            // Static methods have no object of their own, so the flag lives on the class's
            // singleton. setHasUserConsent and the consent dialog write the same flag, and the
            // last write wins.
            return IsTrue(c.host.State(*c.host.Singleton("com.applovin.sdk.AppLovinPrivacySettings"), "hasUserConsent"));
        })
        .Static("setHasUserConsent", "(ZLandroid/content/Context;)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.host.Singleton("com.applovin.sdk.AppLovinPrivacySettings"), "hasUserConsent", c.Bool(0));
            return kVoid;
        });
    host.AddClass(std::move(privacy));

    AddInterface(host, "com.applovin.sdk.AppLovinVariableService$OnVariablesUpdateListener", {{"onVariablesUpdate", "(Lorg/json/JSONObject;)V"}});
    auto variables = Cls::New("com.applovin.sdk.AppLovinVariableService");
    // Finds the first setting with the key given as argument 0. It reads the settings at the time
    // of the call, so getBoolean and getString see values even before loadVariables has run, and
    // see later changes without another load.
    auto lookup = [&sdks](SimulatedCall& c) -> std::optional<std::string> {
        for (const auto& [key, value] : sdks.settings().remoteVariables)
            if (key == c.String(0)) return value;
        return std::nullopt;
    };
    variables
        ->Method("setOnVariablesUpdateListener", "(Lcom/applovin/sdk/AppLovinVariableService$OnVariablesUpdateListener;)V",
                 StoreArgument("listener"))
        .Method("loadVariables", "()V", [&sdks](SimulatedCall& c) -> JavaValue {
            if (!sdks.settings().automaticCallbacks) return kVoid;
            auto* host = &c.host;
            auto self = c.self;
            sdks.PostToSdkThread([host, &sdks, self] {
                auto json = host->Make("org.json.JSONObject");
                for (const auto& [key, value] : sdks.settings().remoteVariables) host->PutEntry(*json, key, value);
                // The listener is looked up when the task runs, so one set after loadVariables but
                // before the task still gets the update. initializeSdk differs: its listener is
                // fixed by the call.
                host->CallListener(host->State(*self, "listener"), "onVariablesUpdate", {ObjectRef(json)});
            });
            return kVoid;
        })
        .Method("getBoolean", "(Ljava/lang/String;Z)Z", [lookup](SimulatedCall& c) -> JavaValue {
            auto text = lookup(c);
            // Only the exact texts "true" and "false" are recognised. A missing key, or text such
            // as "1" or "TRUE", gives the caller's default in argument 1.
            if (text == "true") return true;
            if (text == "false") return false;
            return c.Bool(1);
        })
        .Method("getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", [lookup](SimulatedCall& c) -> JavaValue {
            auto text = lookup(c);
            // A variable set to empty text is returned as it is; only a missing key gives the
            // caller's default, passed back unchanged.
            return text ? JavaValue(*text) : c.args[1];
        });
    host.AddClass(std::move(variables));
}

// Registers the ad, reward and listener types, then the banner view and the two full-screen ads,
// which share the handlers built here. Those handlers work together through the ad object's state:
// the unit id from its creation, the listener from setListener, and a ready flag that a filled
// load sets and a show clears. A full-screen ad thus needs a listener first, then a load, and
// another load after each show.
void AddAdClasses(SimulatedAndroidRuntime& host, SimulatedVendorSdks& sdks) {
    auto ad = Cls::New("com.applovin.mediation.MaxAd");
    ad->Method("getAdUnitId", "()Ljava/lang/String;", [](SimulatedCall& c) { return c.host.State(*c.self, "adUnitId"); });
    host.AddClass(std::move(ad));
    auto reward = Cls::New("com.applovin.mediation.MaxReward");
    // The amount is 1 for each reward, whichever ad unit was shown.
    reward->Method("getAmount", "()I", [](SimulatedCall&) -> JavaValue { return std::int32_t{1}; });
    host.AddClass(std::move(reward));

    auto listener = Cls::Interface("com.applovin.mediation.MaxAdListener");
    listener->Method("onAdLoaded", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onAdLoadFailed", "(Ljava/lang/String;I)V")
        .Method("onAdDisplayed", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onAdHidden", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onAdClicked", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onAdDisplayFailed", "(Lcom/applovin/mediation/MaxAd;I)V");
    host.AddClass(std::move(listener));
    // Naming MaxAdListener as the parent matters because the shared load and show handlers call
    // its methods, such as onAdLoaded, on view and rewarded listeners too.
    auto viewListener = Cls::Interface("com.applovin.mediation.MaxAdViewAdListener", {"com.applovin.mediation.MaxAdListener"});
    viewListener->Method("onAdExpanded", "(Lcom/applovin/mediation/MaxAd;)V").Method("onAdCollapsed", "(Lcom/applovin/mediation/MaxAd;)V");
    host.AddClass(std::move(viewListener));
    auto rewardedListener = Cls::Interface("com.applovin.mediation.MaxRewardedAdListener", {"com.applovin.mediation.MaxAdListener"});
    rewardedListener->Method("onRewardedVideoStarted", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onRewardedVideoCompleted", "(Lcom/applovin/mediation/MaxAd;)V")
        .Method("onUserRewarded", "(Lcom/applovin/mediation/MaxAd;Lcom/applovin/mediation/MaxReward;)V");
    host.AddClass(std::move(rewardedListener));

    // Constructor shared by the banner view and the interstitial. A null id counts as empty and is
    // refused before the activity is checked. The id is kept because later callbacks report it.
    auto construct = [](SimulatedCall& c) -> JavaValue {
        if (c.String(0).value_or("").empty()) throw JavaException("java.lang.IllegalArgumentException", "No ad unit ID specified");
        if (IsNull(c.args[1])) throw JavaException("java.lang.IllegalArgumentException", "No activity specified");
        c.host.SetState(*c.self, "adUnitId", c.args[0]);
        return kVoid;
    };
    auto setListener = StoreArgument("listener");
    // A load answers loaded (and marks a full-screen ad ready) or failed, on the SDK thread.
    auto load = [&sdks](bool fullScreen) {
        // fullScreen is fixed when the class is registered. A banner load passes false and sets no
        // ready flag, as the view registers neither showAd nor isReady.
        return [&sdks, fullScreen](SimulatedCall& c) -> JavaValue {
            if (!sdks.settings().automaticCallbacks) return kVoid;
            auto* host = &c.host;
            auto self = c.self;
            sdks.PostToSdkThread([host, &sdks, self, fullScreen] {
                // Unit id and listener are read when the task runs, so a listener replaced after
                // loadAd but before the answer is the one that gets called.
                JavaValue unitId = host->State(*self, "adUnitId");
                JavaValue listener = host->State(*self, "listener");
                if (sdks.settings().adsFill) {
                    // The flag is set before the callback, so a listener may call showAd straight
                    // from onAdLoaded.
                    if (fullScreen) host->SetState(*self, "ready", true);
                    host->CallListener(listener, "onAdLoaded", {ObjectRef(NewAd(*host, unitId))});
                } else {
                    // A failed load reports the unit id, as no ad exists. It leaves the ready flag
                    // alone, so an ad loaded earlier can still be shown.
                    host->CallListener(listener, "onAdLoadFailed", {unitId, kNoFill});
                }
            });
            return kVoid;
        };
    };
    // A show of a ready ad displays it, rewards it (rewarded ads) and hides it at once.
    auto show = [&sdks](bool rewarded) {
        return [&sdks, rewarded](SimulatedCall& c) -> JavaValue {
            // Readiness is read and cleared during the call, not in the task. After one load, two
            // quick showAd calls therefore display once, and the second ends in onAdDisplayFailed
            // with -23. The flag is cleared even when automatic callbacks are off.
            const bool wasReady = IsTrue(c.host.State(*c.self, "ready"));
            c.host.SetState(*c.self, "ready", false);
            if (!sdks.settings().automaticCallbacks) return kVoid;
            auto* host = &c.host;
            auto self = c.self;
            sdks.PostToSdkThread([host, &sdks, self, rewarded, wasReady] {
                JavaValue listener = host->State(*self, "listener");
                ObjectRef shownAd = NewAd(*host, host->State(*self, "adUnitId"));
                // The flag is already cleared here, so an ad that failed to display needs a new
                // load before it can be shown.
                if (!wasReady || sdks.settings().adsFailToDisplay) {
                    host->CallListener(listener, "onAdDisplayFailed", {shownAd, kDisplayFailed});
                    return;
                }
                host->CallListener(listener, "onAdDisplayed", {shownAd});
                // A rewarded ad reports displayed, started, completed, rewarded, hidden, in that
                // order; an interstitial reports just displayed and hidden. The reward thus
                // arrives before the ad is hidden.
                if (rewarded) {
                    host->CallListener(listener, "onRewardedVideoStarted", {shownAd});
                    host->CallListener(listener, "onRewardedVideoCompleted", {shownAd});
                    host->CallListener(listener, "onUserRewarded", {shownAd, ObjectRef(host->Make("com.applovin.mediation.MaxReward"))});
                }
                host->CallListener(listener, "onAdHidden", {shownAd});
            });
            return kVoid;
        };
    };
    auto isReady = [](SimulatedCall& c) -> JavaValue { return IsTrue(c.host.State(*c.self, "ready")); };

    auto adView = Cls::New("com.applovin.mediation.ads.MaxAdView", "android.widget.FrameLayout");
    // autoRefresh starts as true, and the start and stop methods only record the flag; no further
    // load is scheduled by them.
    adView->InitialState("autoRefresh", true)
        .Constructor("(Ljava/lang/String;Landroid/app/Activity;)V", construct)
        .Method("setListener", "(Lcom/applovin/mediation/MaxAdViewAdListener;)V", setListener)
        .Method("loadAd", "()V", load(false))
        .Method("startAutoRefresh", "()V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "autoRefresh", true);
            return kVoid;
        })
        .Method("stopAutoRefresh", "()V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "autoRefresh", false);
            return kVoid;
        });
    host.AddClass(std::move(adView));

    // Interstitials are made by constructor, so two with the same unit id each have their own
    // listener and ready flag.
    auto interstitial = Cls::New("com.applovin.mediation.ads.MaxInterstitialAd");
    interstitial->Constructor("(Ljava/lang/String;Landroid/app/Activity;)V", construct)
        .Method("setListener", "(Lcom/applovin/mediation/MaxAdListener;)V", setListener)
        .Method("loadAd", "()V", load(true))
        .Method("showAd", "()V", show(false))
        .Method("isReady", "()Z", isReady);
    host.AddClass(std::move(interstitial));

    auto rewardedAd = Cls::New("com.applovin.mediation.ads.MaxRewardedAd");
    rewardedAd
        ->Static("getInstance", "(Ljava/lang/String;Landroid/app/Activity;)Lcom/applovin/mediation/ads/MaxRewardedAd;",
                 [](SimulatedCall& c) -> JavaValue {
                     if (c.String(0).value_or("").empty())
                         throw JavaException("java.lang.IllegalArgumentException", "No ad unit ID specified");
                     if (IsNull(c.args[1])) throw JavaException("java.lang.IllegalArgumentException", "No activity specified");
                     // Rewarded ads are fetched by unit id instead of being constructed. Two
                     // getInstance calls with one id share the listener and the ready flag, so a
                     // second setListener replaces the first.
                     auto made = c.host.Singleton("com.applovin.mediation.ads.MaxRewardedAd", c.String(0).value_or(""));
                     c.host.SetState(*made, "adUnitId", c.args[0]);
                     return ObjectRef(made);
                 })
        .Method("setListener", "(Lcom/applovin/mediation/MaxRewardedAdListener;)V", setListener)
        .Method("loadAd", "()V", load(true))
        .Method("showAd", "()V", show(true))
        .Method("isReady", "()Z", isReady);
    host.AddClass(std::move(rewardedAd));
}

} // namespace

// Both groups receive this object by reference, and their handlers read its settings on each call,
// so settings may still change after registration.
void SimulatedVendorSdks::AddAdSdkClasses(SimulatedAndroidRuntime& host) {
    AddSdkClasses(host, *this);
    AddAdClasses(host, *this);
}

} // namespace Torvask
