#pragma once
// An environment variable set (or unset, for nullptr) for the life of the object, and put
// back as it was: for the tests of what a program takes from its environment.

#include <cstdlib>
#include <optional>
#include <string>

namespace fw::testing {

class TScopedEnvironment {
public:
    TScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~TScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    void Set(const char* value) const
    {
#ifdef _WIN32
        // An empty value removes the variable, from the C runtime's copy and the process's.
        ::_putenv_s(name_.c_str(), value != nullptr ? value : "");
#else
        if (value != nullptr)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace fw::testing
