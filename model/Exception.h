#pragma once

#include <exception>
#include <memory>
#include <string>

// The base of every error the system raises: a French message in UTF-16 and, optionally,
// the error that caused it. Errors are thrown where a fault is found and caught only at
// the application's edge, which shows the message.
class Exception : public std::exception {
public:
    explicit Exception(std::u16string message, std::shared_ptr<const Exception> inner = nullptr);

    const std::u16string& Message() const noexcept { return FMessage; }
    const Exception* InnerException() const noexcept { return FInner.get(); }
    // The message in UTF-8, for the standard library's reporting.
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    std::u16string FMessage;
    std::string FWhat;
    std::shared_ptr<const Exception> FInner;
};
