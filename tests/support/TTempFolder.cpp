/*
 * Makes a uniquely named folder and, at the end, steps out of it, reopens its subfolders and
 * deletes the tree.
 */
#include "TTempFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lets the owner back into every folder, so that a folder a test shut can always be removed.
void OpenUp(const fs::path& folder) {
    std::error_code ignored;
    // The rights must come back before the listing, which a shut folder would refuse. Links are
    // not followed, so folders outside the tree keep their permissions.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            OpenUp(entry.path());
}

} // namespace

TTempFolder::TTempFolder(TUse use) {
    std::string pattern = (fs::temp_directory_path() / "demo-json-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder like " + pattern);
    FPath = fs::canonical(pattern);
    if (use == TUse::AsCurrentFolder) {
        FPrevious = fs::current_path();
        fs::current_path(FPath);
    }
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // FPrevious is empty for a folder made Aside, which never changed the current one.
    if (!FPrevious.empty())
        fs::current_path(FPrevious, ignored);
    OpenUp(FPath);
    fs::remove_all(FPath, ignored);
}
