#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin.h"
#include "Managers/Framework/Event.h"

namespace Torvask {

/// Remote variables from the ad SDK: typed reads with the caller's default (answered until the SDK
/// has started, and whenever a value is missing or cannot be read as the type), a load request,
/// and an event with the keys of each report. Numbers are written in the invariant form ("1.5").
/// The ...FromString reads throw ArgumentOutOfRangeException for a number beyond the type's range
/// and ArgumentNullException when the service answers no text.
class MAXRemoteConfig {
public:
    /// The integer preference that is 1 once variables have been reported on some run.
    static constexpr const char* prefKey = "Torvask_MAXRemoteConfig_IsFetchedRemoteData";

    /// The last object made by Initialize; null before. Game thread.
    static MAXRemoteConfig* Instance();
    /// Makes a new object and stores it in Instance (an earlier one stays alive and subscribed).
    static void Initialize();

    MAXRemoteConfig();
    /// An object over `plugin` (tests).
    explicit MAXRemoteConfig(std::unique_ptr<MAXRemoteConfigPlugin> plugin);
    ~MAXRemoteConfig();

    /// Raised on the game thread with the keys of each report, in the service's order.
    Event<const std::vector<std::string>&> OnVariableUpdate;

    /// Whether variables have been reported on this or an earlier run.
    static bool IsFetchedRemoteData();
    /// Asks for the variables once the SDK has started (at once when it has).
    void LoadVariables();
    /// The SDK's boolean `key`; `defaultValue` before start-up or when it has none.
    bool GetBoolVariable(const std::string& key, bool defaultValue);
    /// The SDK's text `key`; `defaultValue` before start-up or when it has none.
    std::string GetStringVariable(const std::string& key, const std::string& defaultValue);
    /// Optionally signed decimal digits, white space around them allowed.
    std::int32_t GetIntVariableFromString(const std::string& key, std::int32_t defaultValue);
    /// As GetIntVariableFromString, 64-bit.
    std::int64_t GetLongVariableFromString(const std::string& key, std::int64_t defaultValue);
    /// A decimal number with '.' as separator, optional exponent.
    float GetFloatVariableFromString(const std::string& key, float defaultValue);
    /// As GetFloatVariableFromString, double precision.
    double GetDoubleVariableFromString(const std::string& key, double defaultValue);
    /// "True" or "False" in any letter case.
    bool GetBoolVariableFromString(const std::string& key, bool defaultValue);

private:
    // Test hooks: MAXRemoteConfigTesting.h.
    friend struct MAXRemoteConfigTesting;
    static void forgetInstance();

    /// The remote text of `key`; `defaultText` before start-up or when the key is missing.
    /// ArgumentNullException when the service answers no text.
    std::string remoteText(const std::string& key, const std::string& defaultText);
    template <class T>
    T readNumber(const std::string& key, T defaultValue, const char* typeName);
    void onUpdate(const std::vector<std::string>& keys);

    std::unique_ptr<MAXRemoteConfigPlugin> plugin;
};

} // namespace Torvask
