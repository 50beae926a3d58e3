// Memory that runs out when a test says so: the test program replaces
// operator new and delete for all it holds (memory_runs_out.cpp). From a
// chosen allocation on, every allocation fails until something is freed,
// as when a machine's memory is used up.
#pragma once

namespace memory_runs_out {

// The allocations made since the last MemoryRunsOut began.
long AllocationsMade();

// Memory runs out at the `at`-th allocation from now (never for -1), for
// the object's life.
class MemoryRunsOut {
  public:
    explicit MemoryRunsOut(long at);
    ~MemoryRunsOut();
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};

}  // namespace memory_runs_out
