#include "CliApp.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A file size limit then fails the write like a full disk, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
