#pragma once

#include <string>
#include <string_view>

// A figure of a process's memory as the system states it in /proc/PROCESS/status, in
// kilobytes: VmRSS, what it holds now; VmHWM, the most it has held; VmSize, its address space.
// `process` is a process id, or "self"; 0 when the process or the figure is gone.
long MemoryKilobytes(const std::string& process, std::string_view figure);
