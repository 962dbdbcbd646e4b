/*
 * Provides analytics modules that turn the calls they get into text lines in one journal. The
 * journal, the achieve times and the failing event name are static and guarded by one mutex, so
 * tests can read them without a module instance while other threads write. This state outlives a
 * test, so Reset has to run before a journal is compared. The derived class changes only the tag,
 * which tells the lines of two modules apart, as in "A:LogEvent(x)" and "B:LogEvent(x)".
 */
#pragma once
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Managers/Analytics/AnalyticsModule.h"

namespace kit_testing {

/// Analytics modules that write each call they get, as "<tag>:<call>", to one shared journal
/// (thread-safe); an event named `failOn` raises an error instead.
class RecordingAnalyticsModule : public Torvask::AnalyticsModule {
public:
    // Returns a copy made under the lock, so the caller can walk it while calls keep arriving.
    static std::vector<std::string> Journal() {
        std::lock_guard lock(Mutex());
        return Entries();
    }
    /// The journal without the modules' own starts (their OnInitialize calls).
    static std::vector<std::string> Delivered() {
        std::vector<std::string> calls;
        // Walks the copy, so the mutex is not held during the search.
        for (auto& call : Journal())
            if (call.find("OnInitialize") == std::string::npos) calls.push_back(call);
        return calls;
    }
    static void Reset() {
        std::lock_guard lock(Mutex());
        Entries().clear();
        FailOn().clear();
        AchieveTimes().clear();
    }
    // The name stays in force, so each event with it fails until another name is set or Reset
    // clears it.
    static void FailOnEvent(const std::string& name) {
        std::lock_guard lock(Mutex());
        FailOn() = name;
    }

    void LogEvent(const std::string& name) override {
        // Comes before Note, so a refused event leaves no line in the journal.
        Fail(name);
        Note("LogEvent(" + name + ")");
    }
    void LogEvent(const std::string& name, const std::vector<Torvask::AnalyticsParameter>& parameters) override {
        Fail(name);
        // Notes only the number of parameters: event x with two of them gives "LogEvent(x,2)".
        Note("LogEvent(" + name + "," + std::to_string(parameters.size()) + ")");
    }
    void LogStartLevel(const std::string& level) override { Note("LogStartLevel(" + level + ")"); }
    void LogAchieveLevel(const std::string& level, double time) override {
        // Note locks the mutex itself and releases it on return. Taking the lock below before this
        // call would lock a non-recursive mutex twice on one thread.
        Note("LogAchieveLevel(" + level + ")");
        std::lock_guard lock(Mutex());
        AchieveTimes().push_back(time);
    }
    void LogAdImpression(Torvask::AdType type) override { Note("LogAdImpression(" + std::to_string(static_cast<int>(type)) + ")"); }
    void LogAdClick(Torvask::AdType type) override { Note("LogAdClick(" + std::to_string(static_cast<int>(type)) + ")"); }
    void LogPurchase(const Torvask::IAPMetadata& metadata) override { Note("LogPurchase(" + metadata.ProductId + ")"); }
    void SetUserProperty(const std::string& name, const std::string& property) override {
        Note("SetUserProperty(" + name + "=" + property + ")");
    }
    void SetUserId(const std::string& userId) override { Note("SetUserId(" + userId + ")"); }
    void SetInstallSource(const std::string& source) override { Note("SetInstallSource(" + source + ")"); }
    void OnInitialize() override { Note("OnInitialize"); }
    void SetPrivacyStatus(bool status) override { Note(std::string("SetPrivacyStatus(") + (status ? "true" : "false") + ")"); }

    /// The times of the LogAchieveLevel calls so far (seconds), in order.
    static std::vector<double> achieveTimes() {
        std::lock_guard lock(Mutex());
        return AchieveTimes();
    }

protected:
    virtual const char* tag() const { return "A"; }

private:
    static std::mutex& Mutex() {
        // A function-local static is made on first use, and C++ guarantees that this happens once
        // even with several threads. Derived classes share it.
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Entries() {
        static std::vector<std::string> entries;
        return entries;
    }
    static std::vector<double>& AchieveTimes() {
        static std::vector<double> times;
        return times;
    }
    static std::string& FailOn() {
        static std::string name;
        return name;
    }
    void Note(const std::string& call) {
        std::lock_guard lock(Mutex());
        Entries().push_back(std::string(tag()) + ":" + call);
    }
    void Fail(const std::string& name) {
        std::lock_guard lock(Mutex());
        // An unset name matches nothing, so by default no event fails. The guard releases the
        // mutex when the exception leaves.
        if (!FailOn().empty() && name == FailOn()) throw std::runtime_error("the back end refused " + name);
    }
};

/// A second module class, derived from the first: an exact-class filter for one misses the other.
class DerivedRecordingAnalyticsModule : public RecordingAnalyticsModule {
protected:
    const char* tag() const override { return "B"; }
};

} // namespace kit_testing
