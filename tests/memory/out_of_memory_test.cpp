// Memory that runs out while a host file is read, or while the host is
// held: the program ends with one line, never in a destructor that asks for
// memory there is none of (std::terminate). A program of its own, since it
// replaces operator new for every test it holds (memory_runs_out.h).
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "emulator/emulated_host.h"
#include "emulator/host_schema.h"
#include "emulator/host_text.h"
#include "memory/memory_runs_out.h"
#include "platform/host_system.h"

namespace out_of_memory_test {
namespace {

using memory_runs_out::MemoryRunsOut;
using nlohmann::json;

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
    return memory_runs_out::AllocationsMade();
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
