// runtime/Errors.h - the error kinds the program raises
//
// Every error the system throws derives from runtime::Error, which carries the message text
// (messages are part of the behaviour and are matched exactly by callers and tests) and the
// kind, so a catch site can tell them apart without a cascade of dynamic casts.
#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// Which kind of failure an Error reports.
enum class ErrorKind {
    Generic,
    InvalidOperation,       // the object's state does not allow the call
    Argument,               // an argument has a wrong value
    ArgumentNull,           // a required argument is null; ParamName() names it
    ArgumentOutOfRange,     // an argument lies outside its allowed range
    KeyNotFound,            // a dictionary has no entry for the key
    DuplicateKey,           // a dictionary already has an entry for the key
    Format,                 // a text does not have the expected form
    Overflow,               // a number does not fit the target type
    InvalidCast,            // a value is not of the requested type
    NotImplemented,         // the operation exists but has no implementation here
    NotSupported,           // the operation is not available on this platform or object
    IndexOutOfRange,        // an index lies outside a sequence
    NullReference,          // a reference that must be live is absent
    IO,                     // a file or device failed
};

// Base of every error the system raises.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, ErrorKind kind = ErrorKind::Generic)
        : std::runtime_error(message), kind(kind) {}
    ErrorKind Kind() const { return kind; }                     // the failure's kind
    std::string Message() const { return what(); }              // the message text

private:
    ErrorKind kind;
};

#define RUNTIME_DECLARE_ERROR(Name, KindValue, DefaultMessage)                       \
    class Name : public Error {                                                      \
    public:                                                                          \
        explicit Name(const std::string& message = DefaultMessage)                   \
            : Error(message, ErrorKind::KindValue) {}                                \
    };

RUNTIME_DECLARE_ERROR(InvalidOperationError, InvalidOperation, "Operation is not valid due to the current state of the object.")
RUNTIME_DECLARE_ERROR(ArgumentError, Argument, "Value does not fall within the expected range.")
RUNTIME_DECLARE_ERROR(ArgumentOutOfRangeError, ArgumentOutOfRange, "Specified argument was out of the range of valid values.")
RUNTIME_DECLARE_ERROR(KeyNotFoundError, KeyNotFound, "The given key was not present in the dictionary.")
RUNTIME_DECLARE_ERROR(DuplicateKeyError, DuplicateKey, "An item with the same key has already been added.")
RUNTIME_DECLARE_ERROR(FormatError, Format, "Input string was not in a correct format.")
RUNTIME_DECLARE_ERROR(OverflowError, Overflow, "Value was either too large or too small.")
RUNTIME_DECLARE_ERROR(InvalidCastError, InvalidCast, "Specified cast is not valid.")
RUNTIME_DECLARE_ERROR(NotImplementedError, NotImplemented, "The method or operation is not implemented.")
RUNTIME_DECLARE_ERROR(NotSupportedError, NotSupported, "Specified method is not supported.")
RUNTIME_DECLARE_ERROR(IndexOutOfRangeError, IndexOutOfRange, "Index was outside the bounds of the array.")
RUNTIME_DECLARE_ERROR(NullReferenceError, NullReference, "Object reference not set to an instance of an object.")
RUNTIME_DECLARE_ERROR(IOError, IO, "I/O error occurred.")

#undef RUNTIME_DECLARE_ERROR

// A required argument was null; the message names the parameter as callers expect.
class ArgumentNullError : public Error {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : Error("Value cannot be null.\nParameter name: " + paramName, ErrorKind::ArgumentNull),
          paramName(paramName) {}
    ArgumentNullError(const std::string& paramName, const std::string& message)
        : Error(message, ErrorKind::ArgumentNull), paramName(paramName) {}
    const std::string& ParamName() const { return paramName; }  // the null parameter's name

private:
    std::string paramName;
};

}  // namespace runtime
