#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>

// A fresh folder that becomes the current folder for the life of the object, so that the
// commands' relative "demo.json" never touches the real current folder.
class TempFolder {
public:
    TempFolder()
        : FPrevious(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "demo-json-XXXXXX").string();
        FPath = mkdtemp(pattern.data());
        std::filesystem::current_path(FPath);
    }
    ~TempFolder() {
        std::filesystem::current_path(FPrevious);
        std::error_code ignored;
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(FPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const noexcept { return FPath; }

private:
    std::filesystem::path FPrevious;
    std::filesystem::path FPath;
};
