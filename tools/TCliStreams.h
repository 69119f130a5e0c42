#pragma once

#include <functional>
#include <string>
#include <string_view>

// The tool's standard streams: all of its input at once, and its output and error output a
// piece at a time. Input and output throw a French error when the system fails them.
// OutputIsTerminal tells whether a person reads the output as it comes.
struct TCliStreams {
    std::function<std::string()> ReadInput;
    std::function<void(std::string_view)> WriteOutput;
    std::function<void(std::string_view)> WriteError;
    bool OutputIsTerminal = false;
};
