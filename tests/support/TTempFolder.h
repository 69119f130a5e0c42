#pragma once

#include <filesystem>

// A fresh, empty folder under the system's temporary folder, removed with all it holds when the
// object goes, whatever permissions a test left on what is inside. By default it is also the
// current folder for its life, so that the program's relative "demo.json" never touches the
// real current folder.
class TTempFolder {
public:
    enum class TUse { AsCurrentFolder, Aside };

    explicit TTempFolder(TUse use = TUse::AsCurrentFolder);
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The folder's full path, with no link in it: what the program names in its messages.
    const std::filesystem::path& Path() const noexcept { return FPath; }

private:
    std::filesystem::path FPath;
    std::filesystem::path FPrevious; // the current folder before, when this one became it
};
