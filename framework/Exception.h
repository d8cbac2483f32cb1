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

// Why the system refused: its own words for the error (or "Not a regular file"), and the
// errno value that stands for it, 0 where there is none, so that a caller in another language
// can raise its own kind of error for it.
struct TSystemReason {
    TSystemReason(std::string text = {}, int errorNumber = 0) : Text(std::move(text)), ErrorNumber(errorNumber) {}
    TSystemReason(const char* text) : Text(text), ErrorNumber(0) {}
    std::string Text;
    int ErrorNumber;
};

// A stream failure. Beside the message it may carry the reason the system gave: the
// command-line programs print it after the message, while the error box shows the message
// alone, as it always has.
class EStreamError : public Exception {
public:
    explicit EStreamError(std::string message, TSystemReason reason = {}, std::string fileName = {})
        : Exception(std::move(message)),
          reason_(std::move(reason)),
          fileName_(std::move(fileName))
    {
    }
    const std::string& Reason() const noexcept { return reason_.Text; }
    int ErrorNumber() const noexcept { return reason_.ErrorNumber; }
    // The file the failure befell, as passed; empty when the message names none.
    const std::string& FileName() const noexcept { return fileName_; }

private:
    TSystemReason reason_;
    std::string fileName_;
};

// A file cannot be opened: "Cannot open file NAME", NAME as passed.
class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(std::string_view fileName, TSystemReason reason = {})
        : EStreamError("Cannot open file " + std::string(fileName), std::move(reason), std::string(fileName))
    {
    }
};

// A file cannot be created: "Cannot create file NAME".
class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(std::string_view fileName, TSystemReason reason = {})
        : EStreamError("Cannot create file " + std::string(fileName), std::move(reason), std::string(fileName))
    {
    }
};

// An exact read came up short, or the system failed a read; the reason, when known, is the
// system's.
class EReadError : public EStreamError {
public:
    explicit EReadError(TSystemReason reason = {}) : EStreamError("Stream read error", std::move(reason)) {}
};

// An exact write was not taken whole; the reason, when known, is the system's.
class EWriteError : public EStreamError {
public:
    explicit EWriteError(TSystemReason reason = {}) : EStreamError("Stream write error", std::move(reason)) {}
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

}  // namespace fw
