#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// An argument was invalid; `ParamName()` names the parameter.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(std::string paramName, const std::string& message)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"), _paramName(std::move(paramName)) {}
    /// The name of the offending parameter, as the caller's code spells it.
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

/// A required argument was null.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException(std::move(paramName), "Value cannot be null.") {}
};

/// An argument lay outside the range the operation accepts.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(std::move(paramName), message) {}
};

/// The operation is not supported by this object (for example a change to a read-only collection).
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : std::logic_error(message) {}
};

/// The operation is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

/// A wait or operation ended because its cancellation token fired; loops treat it as a quiet end.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

/// An index lay outside the bounds of an array or list.
class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
    explicit IndexOutOfRangeException(const std::string& message) : std::out_of_range(message) {}
};

/// Bad data read from a file (asset, save data, preferences, configuration): names the file and the field.
class DataFileException : public std::runtime_error {
public:
    DataFileException(std::string file, std::string field, const std::string& message)
        : std::runtime_error(file + (field.empty() ? "" : ": field '" + field + "'") + ": " + message),
          _file(std::move(file)), _field(std::move(field)) {}
    /// The file that held the bad data.
    const std::string& File() const noexcept { return _file; }
    /// The field (a JSON path such as "levels[2].template"), empty when the whole file is bad.
    const std::string& Field() const noexcept { return _field; }

private:
    std::string _file;
    std::string _field;
};

} // namespace engine
