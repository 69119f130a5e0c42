#pragma once

#include "TPeerBytes.h"
#include "TPeerRow.h"

#include <cstddef>
#include <string_view>
#include <vector>

// What the peer programs that bench/cli_run runs beside demo-json-cli share: reading an input
// in one piece, the rows of the persons, the slot count of the list, writing the output in one
// piece, and the program's edge. Every fault is thrown as a std::runtime_error.

// The zero bytes that follow every input read here.
constexpr std::size_t PeerPadding = 64;

// Everything that remains to be read from the open file `fd` (standard input, or a file).
TPeerBytes ReadWhole(int fd);
TPeerBytes ReadWholeFile(const char* fileName);

// The rows of "nom TAB prénom TAB âge" lines, as demo-json-cli serialiser reads them: a
// byte-order mark skipped, lines ended by LF or CR LF, exactly three fields, the age a decimal
// 32-bit signed integer. Whether the names are UTF-8 is each program's own check.
std::vector<TPeerRow> ReadPeerRows(std::string_view input);

// The slot count of a list grown by appending `count` persons one at a time: from one slot,
// doubled as needed.
std::size_t SlotCapacity(std::size_t count);

void WriteWhole(int fd, std::string_view bytes);
void WriteWholeFile(const char* fileName, std::string_view bytes);

// The program's edge: "NAME serialiser FILE" and "NAME charger FILE" run the functions given;
// a fault is told on standard error, and the program ends with 1 (2 for a wrong call).
int RunPeerCli(int argc, char** argv, std::string_view name, void (*serialiser)(const char*),
               void (*charger)(const char*));
