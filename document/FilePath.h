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

} // namespace FilePath
