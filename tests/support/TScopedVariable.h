#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// An environment variable set, or removed, while the object lives; then given back the value it
// had, or removed again, so that the tests that follow in the same process see it as before.
class TScopedVariable {
public:
    TScopedVariable(const char* name, const std::optional<std::string>& value)
        : FName(name) {
        if (const char* previous = std::getenv(name))
            FPrevious = previous;
        Set(value);
    }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;
    ~TScopedVariable() { Set(FPrevious); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(FName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }

    std::string FName;
    std::optional<std::string> FPrevious;
};
