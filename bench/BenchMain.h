#pragma once

// The benchmark executables share one main, which reads the library's options, then hands
// over to the executable's own part below, and lets the library go once it has returned.

// Registers the executable's benchmarks and calls `run` once to run them; whatever they need
// (an application object, a window) is made here, around the call, and so outlives the run.
// `argc` and `argv` are what the library's options left.
void RegisterAndRun(int& argc, char** argv, void (*run)());
