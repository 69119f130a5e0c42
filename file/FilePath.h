#pragma once

#include <string>

// A path's two parts as the file code takes them apart: the folder with its final slash, empty
// for a bare name, and the name within it.
namespace FilePath {

inline std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

inline std::string BaseNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The hidden name that every file a save keeps beside `path` starts with: its temporary files
// and its journal.
inline std::string HiddenStemOf(const std::string& path) {
    // Appended rather than prefixed: at -O3 GCC 12 warns falsely about the insert.
    std::string stem(1, '.');
    stem.append(BaseNameOf(path)).push_back('.');
    return stem;
}

} // namespace FilePath
