#pragma once
// The framework's exception classes. Every failure of the tools is one of these (or a class
// derived from them) carrying its message; there are no error codes.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace fw {

// Base of every exception of the system. The message is a byte string: it may name a file
// or a chunk tag whose bytes are not text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file cannot be opened: "Cannot open file NAME", NAME as passed.
class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(std::string_view fileName)
        : EStreamError("Cannot open file " + std::string(fileName)) {}
};

// A file cannot be created: "Cannot create file NAME".
class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(std::string_view fileName)
        : EStreamError("Cannot create file " + std::string(fileName)) {}
};

// An exact read came up short.
class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};

// An exact write was not taken whole.
class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

}  // namespace fw
