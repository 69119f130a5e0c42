/*
 * Moves whole files through binary streams, and drains an open descriptor with read.
 */
#include "Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // state tested next.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadAll(int descriptor) {
    std::string text;
    char chunk[4096];
    // A read may give fewer bytes than asked; 0 marks the end, and an error also stops the loop,
    // keeping what came before.
    for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}
