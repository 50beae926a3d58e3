// The test program's operator new and delete (memory_runs_out.h). They lie
// in a file of their own, apart from the code whose memory they hand out:
// a compiler that inlines them there (g++ from -O2 on) takes the free of a
// block from operator new for a mismatched free (-Wmismatched-new-delete).
#include "memory/memory_runs_out.h"

#include <cstdlib>
#include <new>

namespace {

long allocations = 0;      // made since the count was last set
long failFrom = -1;        // the allocation from which memory is out; -1: never
bool outOfMemory = false;  // until the next free

}  // namespace

void* operator new(std::size_t size) {
    if (failFrom >= 0 && allocations >= failFrom)
        outOfMemory = true;
    ++allocations;
    if (outOfMemory)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    if (block != nullptr && outOfMemory) {
        outOfMemory = false;
        failFrom = -1;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace memory_runs_out {

long AllocationsMade() {
    return allocations;
}

MemoryRunsOut::MemoryRunsOut(long at) {
    allocations = 0;
    failFrom = at;
}

MemoryRunsOut::~MemoryRunsOut() {
    failFrom = -1;
    outOfMemory = false;
}

}  // namespace memory_runs_out
