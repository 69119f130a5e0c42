/*
 * Makes the folder on the first call, where mkdtemp replaces the X's with a unique suffix, and
 * aborts if it cannot.
 */
#include "BenchFolder.h"

#include <cstdlib>
#include <filesystem>

const std::string& BenchFolder() {
    static const std::string Folder = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "demo-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(BenchFolder()); });
        return pattern;
    }();
    return Folder;
}
