#pragma once

// What the document file's tests share: a fresh current folder for each test, the messages
// that name a file in it, and what a test reads of the files it leaves.

#include "Utf.h"
#include "support/TTempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

// The message of the error of type E that `action` raises.
template <class EError, class TAction> std::string MessageOf(TAction action) {
    try {
        action();
    } catch (const EError& error) {
        return ToUtf8(error.Message());
    }
    return "(no error)";
}

inline fs::perms Mode(const std::string& name) {
    return fs::status(name).permissions();
}

// Each test runs in a fresh folder of its own, made the current directory, so that the file
// is named "demo.json" as the program names it.
class TDocumentFileTest : public testing::Test {
protected:
    using TListing = std::vector<std::string>;

    std::string CreateMessage(const std::string& name, const std::string& reason) const {
        return "Impossible de créer le fichier \"" + Folder() + "/" + name + "\". " + reason;
    }
    std::string OpenMessage(const std::string& name, const std::string& reason) const {
        return "Impossible d'ouvrir le fichier \"" + Folder() + "/" + name + "\". " + reason;
    }
    // What the folder holds, so that no temporary file is seen to stay behind.
    static std::vector<std::string> Names(const std::string& folder = ".") {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Folder() const { return FFolder.Path().string(); }

    TTempFolder FFolder;
};

inline constexpr char16_t EmptyList[] = u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}";

inline ino_t InodeOf(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? status.st_ino : 0;
}
