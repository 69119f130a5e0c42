#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The tool's standard streams: all of its input at once, and its output and error output a
// piece at a time. Input and output throw a French error when the system fails them.
struct CliStreams {
    std::function<std::string()> ReadInput;
    std::function<void(std::string_view)> WriteOutput;
    std::function<void(std::string_view)> WriteError;
};

// The headless front end: runs the window's commands against FILE in place of "demo.json";
// "-" as FILE stands for the standard input or output. Answers the process's exit status:
//   0 success, 1 a command's error (its message on the error output), 2 a usage or input
//   error, 3 "charger" found no file.
int RunCli(const std::vector<std::string>& args, const CliStreams& streams);
