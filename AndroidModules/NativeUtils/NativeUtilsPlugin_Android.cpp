/*
 * Answers device queries, opens pages, shows dialogs and vibrates by calling Android's Java
 * classes through the bridge. The queries fetch their values anew on each call, sharing helpers
 * for the activity, API level, display metrics and package info. Dialogs are handed to the UI
 * thread, and the answer to a review dialog is posted back to the game thread. Haptic types become
 * either one pulse or a timed pattern, and the API level decides which vibrator call plays it.
 */
#include "AndroidModules/NativeUtils/NativeUtilsPlugin_Android.h"

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaRunnable.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"

namespace Torvask {
namespace {
using engine::android::JavaClass;
using engine::android::JavaObject;

/// Runs `work` on the Android UI thread (dialogs must be made there).
void onUiThread(std::function<void()> work) {
    // Android runs the work at once if the caller is already on the UI thread and posts it
    // otherwise, so callers must not count on it being finished when this returns.
    engine::android::AndroidBridge::CurrentActivity().Call("runOnUiThread", engine::android::JavaRunnable::Make(std::move(work)));
}
} // namespace

NativeUtilsPlugin_Android::AndroidOnClickListener::AndroidOnClickListener(std::function<void(std::int32_t)> a)
    : JavaProxy("android.content.DialogInterface$OnClickListener"), action(std::move(a)) {
    // onClick receives the dialog and then the button, so argument 1 is the button. The handler
    // captures this and is valid only while the listener lives.
    OnVoid("onClick", [this](const engine::android::JavaArgs& args) { action(args.Int(1)); });
}

JavaObject NativeUtilsPlugin_Android::jCurrentActivity() { return engine::android::AndroidBridge::CurrentActivity(); }

int NativeUtilsPlugin_Android::apiLevel() { return JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"); }

JavaObject NativeUtilsPlugin_Android::getMetrics() {
    JavaObject display = jCurrentActivity().Call<JavaObject>("getWindowManager").Call<JavaObject>("getDefaultDisplay");
    JavaObject metrics = JavaObject::New("android.util.DisplayMetrics");
    // Both calls fill in the object passed to them. getRealMetrics exists from API 17 and covers
    // the whole screen, while getMetrics may leave out system decorations.
    if (apiLevel() >= 17) display.Call("getRealMetrics", metrics);
    else display.Call("getMetrics", metrics);
    return metrics;
}

JavaObject NativeUtilsPlugin_Android::packageInfo() {
    JavaObject activity = jCurrentActivity();
    // The flags value 0 asks for no optional details; the version fields are filled in without any
    // flag.
    return activity.Call<JavaObject>("getPackageManager").Call<JavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
}

std::string NativeUtilsPlugin_Android::GetDataDirectory() {
    // A canonical path has symbolic links resolved, so its text can differ from the path Android
    // itself reports.
    return jCurrentActivity().Call<JavaObject>("getFilesDir").Call<std::string>("getCanonicalPath");
}

std::string NativeUtilsPlugin_Android::GetCacheDirectory() {
    return jCurrentActivity().Call<JavaObject>("getCacheDir").Call<std::string>("getCanonicalPath");
}

std::string NativeUtilsPlugin_Android::GetVersion() { return packageInfo().Get<std::string>("versionName"); }

std::string NativeUtilsPlugin_Android::GetBuildNumber() { return std::to_string(packageInfo().Get<int>("versionCode")); }

float NativeUtilsPlugin_Android::GetWidth() {
    JavaObject metrics = getMetrics();
    // scaledDensity also follows the user's font size setting: 1080 pixels at 3.0 give 360, and a
    // larger font setting gives a smaller width.
    return static_cast<float>(metrics.Get<int>("widthPixels")) / metrics.Get<float>("scaledDensity");
}

float NativeUtilsPlugin_Android::GetHeight() {
    JavaObject metrics = getMetrics();
    return static_cast<float>(metrics.Get<int>("heightPixels")) / metrics.Get<float>("scaledDensity");
}

// This is the divisor used by GetWidth and GetHeight, so either of them times the scale gives
// pixels again.
float NativeUtilsPlugin_Android::GetScale() { return getMetrics().Get<float>("scaledDensity"); }

void NativeUtilsPlugin_Android::ShowWebView(const std::string& url) { engine::Application::OpenURL(url); }

std::string NativeUtilsPlugin_Android::GetLanguage() {
    return JavaClass("java.util.Locale").CallStatic<JavaObject>("getDefault").Call<std::string>("getLanguage");
}

void NativeUtilsPlugin_Android::OpenReview(const std::string& appId) { engine::Application::OpenURL(StorePagePrefix + appId); }

void NativeUtilsPlugin_Android::OpenReviewDialog(const std::string& appId, const std::string& title, const std::string& message,
                                                 const std::string& okButton, const std::string& cancelButton,
                                                 std::function<void(bool)> callback) {
    // The buttons are pressed on the UI thread; their effects run back on the game thread.
    engine::Runtime* game = &engine::Runtime::Current();
    // The runtime is looked up on the calling thread and kept as a plain pointer, so it must
    // outlive the dialog. The id and callback are copied because a button is pressed after this
    // method has returned.
    auto answer = [game, appId, callback](bool positive) {
        game->PostToGameThread([appId, callback, positive] {
            // The store page is opened before the callback hears of the answer; an empty callback
            // is allowed.
            if (positive) engine::Application::OpenURL(StorePagePrefix + appId);
            if (callback) callback(positive);
        });
    };
    onUiThread([title, message, okButton, cancelButton, answer] {
        JavaObject builder = JavaObject::New("android.app.AlertDialog$Builder", jCurrentActivity());
        builder.Call<JavaObject>("setTitle", title);
        builder.Call<JavaObject>("setMessage", message);
        builder.Call<JavaObject>("setPositiveButton", okButton, std::make_shared<AndroidOnClickListener>([answer](std::int32_t) { answer(true); }));
        builder.Call<JavaObject>("setNegativeButton", cancelButton,
                                 std::make_shared<AndroidOnClickListener>([answer](std::int32_t) { answer(false); }));
        // Only the two buttons have listeners, so closing the dialog in another way, such as with
        // Back, does not run the callback.
        builder.Call<JavaObject>("show");
    });
}

void NativeUtilsPlugin_Android::Alert(const std::string& title, const std::string& message) {
    onUiThread([title, message] {
        JavaObject builder = JavaObject::New("android.app.AlertDialog$Builder", jCurrentActivity());
        builder.Call<JavaObject>("setTitle", title);
        builder.Call<JavaObject>("setMessage", message);
        // A bare null carries no Java type, so the signature is written out. Without a listener
        // the button just closes the dialog.
        builder.CallWithSignature<JavaObject>(
            "setPositiveButton", "(Ljava/lang/CharSequence;Landroid/content/DialogInterface$OnClickListener;)Landroid/app/AlertDialog$Builder;",
            std::string("OK"), nullptr);
        builder.Call<JavaObject>("show");
    });
}

void NativeUtilsPlugin_Android::HapticFeedback(NativeUtils::FeedbackType type) {
    using Type = NativeUtils::FeedbackType;
    switch (type) {
    case Type::ImpactLight: hapticFeedbackImpact(1); break;
    case Type::ImpactMedium: hapticFeedbackImpact(5); break;
    case Type::ImpactHeavy: hapticFeedbackImpact(10); break;
    // Patterns alternate waiting and vibrating in milliseconds, starting with a wait: {0, 5, 100,
    // 5} vibrates at once for 5, pauses for 100 and vibrates for 5 again.
    case Type::NotificationSuccess: hapticFeedbackWave({0, 5, 100, 5}); break;
    case Type::NotificationWarning: hapticFeedbackWave({0, 5, 200, 5}); break;
    case Type::NotificationError: hapticFeedbackWave({0, 5, 50, 5, 50, 5}); break;
    case Type::Selection: hapticFeedbackImpact(1); break;
    default: break;
    }
}

void NativeUtilsPlugin_Android::hapticFeedbackImpact(std::int64_t milliseconds) {
    JavaObject vibrator =
        jCurrentActivity().Call<JavaObject>("getSystemService", JavaClass("android.content.Context").GetStatic<std::string>("VIBRATOR_SERVICE"));
    // VibrationEffect exists from API 26; below that the vibrator takes the duration itself.
    if (apiLevel() >= 26) {
        JavaClass effects("android.os.VibrationEffect");
        JavaObject effect = effects.CallStatic<JavaObject>("createOneShot", milliseconds, effects.GetStatic<int>("DEFAULT_AMPLITUDE"));
        vibrator.Call("vibrate", effect);
    } else {
        vibrator.Call("vibrate", milliseconds);
    }
}

void NativeUtilsPlugin_Android::hapticFeedbackWave(const std::vector<std::int64_t>& timings) {
    JavaObject vibrator =
        jCurrentActivity().Call<JavaObject>("getSystemService", JavaClass("android.content.Context").GetStatic<std::string>("VIBRATOR_SERVICE"));
    if (apiLevel() >= 26) {
        // The -1 plays the pattern once; an index from 0 up would repeat it from that entry. The
        // signature picks the overload with timings and a repeat index but no amplitudes.
        JavaObject effect = JavaClass("android.os.VibrationEffect")
                                .CallStaticWithSignature<JavaObject>("createWaveform", "([JI)Landroid/os/VibrationEffect;", timings, -1);
        vibrator.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect;)V", effect);
    } else {
        vibrator.Call("vibrate", timings, -1);
    }
}

} // namespace Torvask
