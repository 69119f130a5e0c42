#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The tool's standard streams: all of its input at once, and its output and error output a
// piece at a time. Input and output throw a French error when the system fails them.
// OutputIsTerminal tells whether a person reads the output as it comes. ReadInputPiece, where
// given, reads the input a piece at a time instead, for the rows of "serialiser": it fills the
// room given (`size` bytes at `room`), fewer bytes only at the input's end, and answers how many
// came, 0 once the input has ended. EndAfterOutput, where given, is told the status of a
// "charger" whose output is whole, before the loaded list is released: it may end the process
// there, which the system then frees at once; if it returns, the tool releases the list and
// returns the status as usual.
struct TCliStreams {
    std::function<std::string()> ReadInput;
    std::function<void(std::string_view)> WriteOutput;
    std::function<void(std::string_view)> WriteError;
    bool OutputIsTerminal = false;
    std::function<std::size_t(char* room, std::size_t size)> ReadInputPiece = {};
    std::function<void(int status)> EndAfterOutput = {};
};
