// Memory that runs out while a host file is read, or while the host is
// held: the program ends with one line, never in a destructor that asks for
// memory there is none of (std::terminate). A program of its own, since it
// replaces operator new for every test it holds: from a chosen allocation
// on, every allocation fails until something is freed, as when a machine's
// memory is used up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "emulator/emulated_host.h"
#include "emulator/host_schema.h"
#include "emulator/host_text.h"
#include "platform/host_system.h"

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

namespace out_of_memory_test {
namespace {

using nlohmann::json;

// Memory runs out at the `at`-th allocation from now, for the object's life.
class MemoryRunsOut {
  public:
    explicit MemoryRunsOut(long at) {
        allocations = 0;
        failFrom = at;
    }
    ~MemoryRunsOut() {
        failFrom = -1;
        outOfMemory = false;
    }
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};

// The default host with fields a newer version keeps: objects holding lists
// and objects, each of which the library's destructor would gather in a
// list of its own.
json HostWithNestedFields() {
    json state = emulator::EmulatedHost::defaultHost();
    json& kept = state["kept_for_newer"];
    for (int i = 0; i < 60; ++i)
        kept["k" + std::to_string(i)] = {{"a", {i, "x"}}, {"b", {{"c", {1, 2}}}}};
    return state;
}

// Reads a host file's text, as the program keeps it: the state goes
// without asking for memory.
void Read(const std::string& text) {
    emulator::SafelyFreedJson state;
    state.value = emulator::parseHostFile(text, "host.json");
}

// How many allocations reading `text` takes when memory is plenty.
long AllocationsToRead(const std::string& text) {
    MemoryRunsOut never(-1);
    Read(text);
    return allocations;
}

TEST(OutOfMemory, ReadingAHostFileEndsInOneLineWhereverMemoryRunsOut) {
    const std::string plain = emulator::hostFileText(HostWithNestedFields());
    // A fraction is not plain JSON: the library's parser reads the file.
    std::string fraction = plain;  // the library reads this one
    fraction.insert(fraction.find('{') + 1, "\n  \"a_fraction\": 0.5,");
    for (const std::string* text : {&plain, static_cast<const std::string*>(&fraction)}) {
        const long total = AllocationsToRead(*text);
        ASSERT_GT(total, 100);
        for (long at = 0; at < total; at += 1 + at / 64) {
            SCOPED_TRACE(at);
            // The line; or, when nothing read so far could be given back
            // to make it, the failed allocation itself, which the program
            // ends on in one line too.
            bool ended = false;
            try {
                MemoryRunsOut out(at);
                Read(*text);
            } catch (const platform::HostUnusable& error) {
                ended = std::strcmp(error.what(),
                                    "host.json: cannot read the emulated host file: "
                                    "not enough memory") == 0;
            } catch (const std::bad_alloc&) {
                ended = at < total / 2;
            }
            EXPECT_TRUE(ended);
        }
    }
}

TEST(OutOfMemory, AHostGoesWithoutAskingForMemory) {
    std::unique_ptr<emulator::EmulatedHost> host =
        emulator::EmulatedHost::fromJson(HostWithNestedFields(), "/nonexistent");
    {
        MemoryRunsOut out(0);
        host.reset();  // would end the program if it asked for memory
    }
    EXPECT_EQ(host, nullptr);
}

}  // namespace
}  // namespace out_of_memory_test
