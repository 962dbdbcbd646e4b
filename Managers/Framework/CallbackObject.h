#pragma once
#include <string>

namespace Torvask {

/// The application's lifecycle as ManagersBehaviour fans it out; implemented by every manager
/// and every module. Called on the game thread.
class CallbackObject {
public:
    virtual ~CallbackObject() = default;

    /// The application went to the background.
    virtual void OnPause() = 0;
    /// The application came back to the foreground.
    virtual void OnResume() = 0;
    /// The application is quitting.
    virtual void OnQuit() = 0;

    /// The object's text form for the log: its full class name with '.' between the parts
    /// ("Torvask.AdManager").
    virtual std::string ToString() const;
};

} // namespace Torvask
