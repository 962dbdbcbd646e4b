#pragma once
#include <string>

namespace Torvask {

/// The application's lifecycle as ManagersBehaviour fans it out; implemented by every manager
/// and every module. Called on the game thread.
class CallbackObject {
public:
    virtual ~CallbackObject() = default;

    /// The application went to the background. Does nothing unless overridden.
    virtual void OnPause() {}
    /// The application came back to the foreground. Does nothing unless overridden.
    virtual void OnResume() {}
    /// The application is quitting. Does nothing unless overridden.
    virtual void OnQuit() {}

    /// The object's text form for the log: its full class name with '.' between the parts
    /// ("Torvask.AdManager").
    virtual std::string ToString() const;
};

} // namespace Torvask
