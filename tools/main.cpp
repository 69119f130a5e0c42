#include "CliApp.h"
#include "StandardStreams.h"

#include <clocale>
#include <csignal>
#include <unistd.h>

int main(int argc, char** argv) {
    // The system's texts inside the messages follow the user's language; the document,
    // its numbers and the file names do not depend on the locale.
    std::setlocale(LC_ALL, "");
    // A file size limit then fails the write like a full disk, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    const TCliStreams streams{
        [] { return StandardStreams::ReadAll(STDIN_FILENO, StandardStreams::LargestInput()); },
        [](std::string_view bytes) { StandardStreams::WriteAll(STDOUT_FILENO, bytes); },
        [](std::string_view bytes) {
            try {
                StandardStreams::WriteAll(STDERR_FILENO,
                                          StandardStreams::MessageFor(STDERR_FILENO, bytes));
            } catch (const std::exception&) {
                // Nowhere is left to tell of it; the exit status still does.
            }
        },
        isatty(STDOUT_FILENO) == 1,
        [most = StandardStreams::LargestInput(), read = std::size_t{0}](char* room,
                                                                        std::size_t size) mutable {
            return StandardStreams::ReadPiece(STDIN_FILENO, room, size, most, read);
        },
    };
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), streams);
}
