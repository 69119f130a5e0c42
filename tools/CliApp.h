#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The headless front end: runs the window's commands against FILE in place of "demo.json".
// Answers the process's exit status:
//   0 success, 1 a command's error (its message on `err`), 2 a usage or input error,
//   3 "charger" found no file.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);
