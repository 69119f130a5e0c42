#pragma once

#include <string>

// A temporary folder of this process's own for the benchmarks' files, removed at exit.
const std::string& BenchFolder();
