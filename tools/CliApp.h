#pragma once

#include "TCliStreams.h"

#include <string>
#include <vector>

// The headless front end: runs the window's commands against FILE in place of "demo.json";
// "-" as FILE stands for the standard input or output. Answers the process's exit status:
//   0 success, 1 a command's error (its message on the error output), 2 a usage or input
//   error, 3 "charger" found no file.
int RunCli(const std::vector<std::string>& args, const TCliStreams& streams);
