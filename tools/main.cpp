#include "CliApp.h"
#include "StandardStreams.h"

#include <clocale>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

// Built with a leak or address checker, the tool releases everything, so that the checker
// sees every block freed; otherwise a "charger" whose output is whole ends at once, and the
// system takes back the loaded list whole instead of its million persons one by one (at
// 1,000,000 persons that release was 1.5% of the samples of the command, some 2 ms).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ReleasesAtEnd = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool ReleasesAtEnd = true;
#else
constexpr bool ReleasesAtEnd = false;
#endif
#else
constexpr bool ReleasesAtEnd = false;
#endif

const std::function<void(int)> EndAfterOutput =
    ReleasesAtEnd ? std::function<void(int)>{} : [](int status) {
        _exit(status);
    };

} // namespace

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
        EndAfterOutput,
    };
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), streams);
}
