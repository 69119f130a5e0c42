#pragma once

#include <filesystem>
#include <string>

// Whole files as bytes, for the tests and the fuzzers to set a scene and to look at its end.

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// Makes the file hold exactly `bytes`; throws when it cannot, so that a scene that could not be
// set never passes for the case under test.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// All that an open descriptor gives from where it stands to its end.
std::string ReadAll(int descriptor);
