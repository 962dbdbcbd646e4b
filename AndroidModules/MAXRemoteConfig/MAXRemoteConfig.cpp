/*
 * Answers typed reads of remote variables and passes on the plugin's update reports. Until
 * MAXAdsInitializer reports start-up, a read does not touch the plugin and works from the caller's
 * default. The number reads turn that default into text, let remoteText choose between it and the
 * remote text, and parse the result, so both cases share one path. Reports travel from the
 * plugin's event through onUpdate to the public event, and then set a preference that later runs
 * can read.
 */
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin_Android.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Errors/Exceptions.h"

namespace Torvask {
namespace {
struct Instances {
    // Held by pointer, so growth of the vector leaves the objects, and the this captured in their
    // subscriptions, where they are.
    std::vector<std::unique_ptr<MAXRemoteConfig>> all; // kept for the process: each stays subscribed
    MAXRemoteConfig* current = nullptr;
};

Instances& instances() {
    static Instances state;
    return state;
}

// The result is a view into the argument's characters, so the text behind it must outlive the
// result.
std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

enum class Parse { Ok, BadFormat, OutOfRange };

/// The default's own text, in the invariant form the reads parse (shortest round trip for floats).
template <class T>
std::string invariantText(T value) {
    // Large enough for every type used here: a 64-bit integer takes at most 20 characters and a
    // shortest-form double about 24, so the error code needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Accepts the text only if the whole of it, after trimming, is one number. For a 32-bit integer "
// +42 " gives 42, "1.5" and "12abc" are BadFormat, and "3000000000" is OutOfRange, being above
// 2147483647.
template <class T>
Parse parse(std::string_view text, T& out) {
    text = trimmed(text);
    // std::from_chars takes a minus sign but no plus, so the plus is removed first; without the
    // inner check "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return Parse::BadFormat;
    }
    if (text.empty()) return Parse::BadFormat;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) result = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    else result = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    if (result.ec == std::errc::result_out_of_range) return Parse::OutOfRange;
    // A parse that stops early, as "1.5" does at the point when read as an integer, still reports
    // success; only the end pointer shows the leftover text.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return Parse::BadFormat;
    return Parse::Ok;
}
} // namespace

MAXRemoteConfig* MAXRemoteConfig::Instance() { return instances().current; }

void MAXRemoteConfig::Initialize() {
    instances().all.push_back(std::make_unique<MAXRemoteConfig>());
    instances().current = instances().all.back().get();
}

void MAXRemoteConfig::forgetInstance() { instances().current = nullptr; }

MAXRemoteConfig::MAXRemoteConfig() : MAXRemoteConfig(std::make_unique<MAXRemoteConfigPlugin_Android>()) {}

MAXRemoteConfig::MAXRemoteConfig(std::unique_ptr<MAXRemoteConfigPlugin> p) : plugin(std::move(p)) {
    // The handler captures this, so the object must stay at one address while its plugin can still
    // raise the event.
    plugin->OnVariableUpdate().Subscribe([this](const std::vector<std::string>& keys) { onUpdate(keys); });
}

MAXRemoteConfig::~MAXRemoteConfig() = default;

bool MAXRemoteConfig::IsFetchedRemoteData() { return engine::PlayerPrefs::GetInt(prefKey, 0) == 1; }

void MAXRemoteConfig::LoadVariables() {
    MAXAdsInitializer::InvokeAfterInitialize([this] { plugin->LoadVariables(); });
}

bool MAXRemoteConfig::GetBoolVariable(const std::string& key, bool defaultValue) {
    return MAXAdsInitializer::IsInitialized() ? plugin->GetBoolVariable(key, defaultValue) : defaultValue;
}

std::string MAXRemoteConfig::GetStringVariable(const std::string& key, const std::string& defaultValue) {
    if (!MAXAdsInitializer::IsInitialized()) return defaultValue;
    // Unlike remoteText, which throws when the plugin answers no text, this falls back to the
    // default.
    return plugin->GetStringVariable(key, defaultValue).value_or(defaultValue);
}

std::string MAXRemoteConfig::remoteText(const std::string& key, const std::string& defaultText) {
    auto text = MAXAdsInitializer::IsInitialized() ? plugin->GetStringVariable(key, defaultText) : std::optional(defaultText);
    if (!text) throw engine::ArgumentNullException("key");
    return *text;
}

template <class T>
T MAXRemoteConfig::readNumber(const std::string& key, T defaultValue, const char* typeName) {
    // A missing key brings back the default's own text, which parses to the same value, so that
    // case needs no branch of its own.
    const std::string text = remoteText(key, invariantText(defaultValue));
    T value{};
    switch (parse(text, value)) {
    case Parse::Ok: return value;
    case Parse::OutOfRange:
        throw engine::ArgumentOutOfRangeException("key", "Remote variable '" + key + "' (\"" + text + "\") is out of the range of " +
                                                             typeName + ".");
    // BadFormat, which includes empty or blank text, quietly gives the default; only a number too
    // large or too small for the type throws.
    default: return defaultValue;
    }
}

std::int32_t MAXRemoteConfig::GetIntVariableFromString(const std::string& key, std::int32_t defaultValue) {
    return readNumber(key, defaultValue, "a 32-bit integer");
}

std::int64_t MAXRemoteConfig::GetLongVariableFromString(const std::string& key, std::int64_t defaultValue) {
    return readNumber(key, defaultValue, "a 64-bit integer");
}

float MAXRemoteConfig::GetFloatVariableFromString(const std::string& key, float defaultValue) {
    return readNumber(key, defaultValue, "a float");
}

double MAXRemoteConfig::GetDoubleVariableFromString(const std::string& key, double defaultValue) {
    return readNumber(key, defaultValue, "a double");
}

bool MAXRemoteConfig::GetBoolVariableFromString(const std::string& key, bool defaultValue) {
    // The copy into a string is needed: trimmed returns a view of a temporary that ends with this
    // statement.
    std::string lower(trimmed(remoteText(key, defaultValue ? "True" : "False")));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return defaultValue;
}

void MAXRemoteConfig::onUpdate(const std::vector<std::string>& keys) {
    // Handlers run before the preference is written, so during the very first report
    // IsFetchedRemoteData still answers false.
    if (OnVariableUpdate.HasHandlers()) OnVariableUpdate.Invoke(keys);
    engine::PlayerPrefs::SetInt(prefKey, 1);
    engine::PlayerPrefs::Save();
}

} // namespace Torvask
