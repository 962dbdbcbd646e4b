#pragma once

namespace engine {

class DiContainer;
class Injector;

/// What the container injects: a component or a plain object that lists its injected fields once in
/// InjectFields and has one injected initialiser, Construct. The container fills the fields and then
/// calls Construct, once per object: an object is never injected twice. Game thread.
class Injectable {
public:
    virtual ~Injectable() = default;

    /// Lists the injected fields, `inject(_field)` for each (std::shared_ptr<T> for plain objects,
    /// Handle<T> for components and the interfaces they implement). A class whose base is injectable
    /// calls Base::InjectFields(inject) first.
    virtual void InjectFields(Injector& inject) { (void)inject; }
    /// The injected initialiser: runs once, after every field has been filled.
    virtual void Construct() {}

    /// Whether a container has injected this object.
    bool injected() const noexcept { return _injected; }

protected:
    Injectable() = default;
    /// A copy is a new object: it has not been injected.
    Injectable(const Injectable&) noexcept {}
    Injectable& operator=(const Injectable&) noexcept { return *this; }

private:
    friend class DiContainer;
    bool _injected = false;
};

} // namespace engine
