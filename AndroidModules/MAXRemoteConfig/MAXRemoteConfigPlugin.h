#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Managers/Framework/Event.h"

namespace Torvask {

/// The platform side of the remote variables.
class MAXRemoteConfigPlugin {
public:
    /// Raised with the keys of the variables just reported.
    using UpdateEvent = Event<const std::vector<std::string>&>;

    virtual ~MAXRemoteConfigPlugin() = default;
    /// The update event (subscribe and unsubscribe from any thread).
    virtual UpdateEvent& OnVariableUpdate() = 0;
    /// Asks the SDK for the variables; reports arrive through OnVariableUpdate on the game thread.
    virtual void LoadVariables() = 0;
    /// The variable `key` as a boolean, `defaultValue` when it has none.
    virtual bool GetBoolVariable(const std::string& key, bool defaultValue) = 0;
    /// The variable `key` as text, `defaultValue` (which may be absent) when it has none.
    virtual std::optional<std::string> GetStringVariable(const std::string& key, const std::optional<std::string>& defaultValue) = 0;
};

} // namespace Torvask
