/*
 * Looks up one figure by scanning the lines of a process's status file.
 */
#include "ProcessMemory.h"

#include <fstream>

long MemoryKilobytes(const std::string& process, std::string_view figure) {
    std::ifstream status("/proc/" + process + "/status");
    // The colon must follow the name at once, so a longer name with the same beginning does not
    // match; stol skips the blanks and stops at the unit.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(figure) && line.size() > figure.size() && line[figure.size()] == ':')
            return std::stol(line.substr(figure.size() + 1));
    return 0;
}
