"""The core that a benchmark's processes are held to: the fastest of those this process may use.

On this kind of machine one of two cores has been seen to run at two thirds of the other's pace
for minutes on end: a benchmark that landed there was a third slower than on the other, and
contenders timed on a fast and a slow one would not compare.
"""
import os
import time


def spin():
    """The time of a fixed loop of the interpreter's: a measure of the core it runs on."""
    start = time.perf_counter()
    count = 0
    for _ in range(200_000):
        count += 1
    return time.perf_counter() - start


def fastest_core():
    """The core of those this process may use on which a fixed loop runs fastest now."""
    cores = sorted(os.sched_getaffinity(0))
    timings = {}
    for core in cores:
        os.sched_setaffinity(0, {core})
        timings[core] = min(spin() for _ in range(5))
    os.sched_setaffinity(0, set(cores))
    return min(timings, key=timings.get)
