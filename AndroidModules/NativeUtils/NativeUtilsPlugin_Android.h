#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Android/JavaObject.h"
#include "Engine/Android/JavaProxy.h"
#include "Managers/NativeUtils/NativeUtilsPlugin.h"

namespace Torvask {

/// The device facilities on Android, through the Android bridge, on the calling thread (dialogs
/// are built and shown on the UI thread, and their button callbacks come back on the game
/// thread). Keeps no state; nothing is caught, so Java errors reach the caller.
class NativeUtilsPlugin_Android final : public NativeUtilsPlugin {
public:
    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    /// The package's version name; "" when it has none.
    std::string GetVersion() override;
    std::string GetBuildNumber() override;
    float GetWidth() override;
    float GetHeight() override;
    float GetScale() override;
    float GetSafeAreaTop() override { return 0.0f; }
    float GetSafeAreaBottom() override { return 0.0f; }
    void ShowWebView(const std::string& url) override;
    std::string GetLanguage() override;
    void OpenReview(const std::string& appId) override;
    void OpenReviewDialog(const std::string& appId, const std::string& title, const std::string& message,
                          const std::string& okButton, const std::string& cancelButton, std::function<void(bool)> callback) override;
    void Alert(const std::string& title, const std::string& message) override;
    bool IsHapticFeedbackSupported() override { return true; }
    void HapticFeedback(NativeUtils::FeedbackType type) override;

private:
    /// A dialog button listener ("android.content.DialogInterface$OnClickListener") calling `action`
    /// with the pressed button.
    class AndroidOnClickListener final : public engine::android::JavaProxy {
    public:
        explicit AndroidOnClickListener(std::function<void(std::int32_t)> action);

    private:
        std::function<void(std::int32_t)> action;
    };

    static engine::android::JavaObject jCurrentActivity();
    static int apiLevel();
    engine::android::JavaObject getMetrics();
    engine::android::JavaObject packageInfo();
    void hapticFeedbackImpact(std::int64_t milliseconds);
    void hapticFeedbackWave(const std::vector<std::int64_t>& timings);
};

} // namespace Torvask
