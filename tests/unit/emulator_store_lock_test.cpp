// The host file's lock file and write count: a change starts from the
// latest version even where the file system's clock cannot tell two
// versions apart; a change whose lock was lost writes nothing; a lock file
// that comes to hold more than the count is refused and kept, and one that
// lost its name meanwhile is opened again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "emulator/emulated_host.h"
#include "emulator/host_store.h"
#include "platform/host_system.h"
#include "platform/store_files.h"
#include "test_folder.h"

namespace emulator_store_lock_test {
namespace {

namespace fs = std::filesystem;
using emulator::EmulatedHost;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

nlohmann::json registryOf(const fs::path& file) {
    return nlohmann::json::parse(contents(file))["machine"]["registry"];
}

void createKey(EmulatedHost& host, const char* key) {
    platform::RegKey handle = 0;
    ASSERT_EQ(host.regCreateKey(key, 0, &handle), platform::kErrorSuccess);
    (void)host.regCloseKey(handle);
}

// Runs `call`, which must stop with one line that holds `expected`.
void expectRefused(const std::function<void()>& call, const std::string& expected) {
    try {
        call();
        ADD_FAILURE() << "not refused";
    } catch (const platform::HostUnusable& error) {
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
}

// Counts one write in the lock file's count, as a run of the store does
// with each version it writes (the count: 8 bytes at the file's start, in
// the machine's order).
void countOneWrite(const fs::path& lock) {
    uint64_t count = 0;
    std::fstream file(lock, std::ios::in | std::ios::out | std::ios::binary);
    file.read(reinterpret_cast<char*>(&count), sizeof count);
    file.clear();
    file.seekp(0);
    ++count;
    file.write(reinterpret_cast<const char*>(&count), sizeof count);
}

// Another run's version that neither its number, nor its size, nor its
// write time tells from the one a host holds: written in place (a file
// system may give a new file the number an old one had), of the same size,
// within the same step of the clock (FAT's are 2 s, NTFS's about 15 ms),
// and counted. The host's next change starts from it, not from the version
// it holds.
TEST(EmulatorStoreLock, AChangeStartsFromAVersionOnlyTheCountTells) {
    const ScratchFolder folder("store_lock");
    const fs::path file = folder.path() / "host.json";
    createKey(*EmulatedHost::fromFile(file.string()), "SOFTWARE\\Kivra\\AAAA");
    // A whole second, which every system sets exactly.
    const auto step = std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(file));
    fs::last_write_time(file, step);
    auto host = EmulatedHost::fromFile(file.string());

    std::string text = contents(file);
    text.replace(text.find("AAAA"), 4, "BBBB");
    std::ofstream(file, std::ios::binary | std::ios::in) << text;
    fs::last_write_time(file, step);
    countOneWrite(file.string() + ".lock");

    createKey(*host, "SOFTWARE\\Kivra\\Mine");
    const nlohmann::json registry = registryOf(file);
    EXPECT_TRUE(registry.contains("SOFTWARE\\Kivra\\BBBB")) << registry.dump();
    EXPECT_TRUE(registry.contains("SOFTWARE\\Kivra\\Mine")) << registry.dump();
    EXPECT_FALSE(registry.contains("SOFTWARE\\Kivra\\AAAA")) << registry.dump();
}

bool keyOpens(EmulatedHost& host, const char* key) {
    platform::RegKey handle = 0;
    if (host.regOpenKey(key, 0, &handle) != platform::kErrorSuccess)
        return false;
    (void)host.regCloseKey(handle);
    return true;
}

// A host reads the file (a run starting, under the lock; or a show, the
// version another run wrote, without it); then another run's version
// follows that neither its number, nor its size, nor its write time tells
// from the one the host holds, counted. Where versions are not held open
// (Windows), only the count tells them apart: the host's next read, once
// it asks the stamp again, answers from the new version.
TEST(EmulatorStoreLock, AReadFindsAVersionOnlyTheCountTells) {
    for (const bool readByAShow : {false, true}) {
        SCOPED_TRACE(readByAShow ? "read by a show" : "read as the run starts");
        const ScratchFolder folder("store_lock");
        const fs::path file = folder.path() / "host.json";
        createKey(*EmulatedHost::fromFile(file.string()), "SOFTWARE\\Kivra\\AAAA");
        std::unique_ptr<EmulatedHost> host;
        if (readByAShow) {
            host = EmulatedHost::fromFile(file.string());
            createKey(*EmulatedHost::fromFile(file.string()), "SOFTWARE\\Kivra\\Next");
        }
        // A whole second, which every system sets exactly.
        const auto step =
            std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(file));
        fs::last_write_time(file, step);
        if (!host)
            host = EmulatedHost::fromFile(file.string());
        ASSERT_TRUE(keyOpens(*host, "SOFTWARE\\Kivra\\AAAA"));

        std::string text = contents(file);
        text.replace(text.find("AAAA"), 4, "BBBB");
        std::ofstream(file, std::ios::binary | std::ios::in) << text;
        fs::last_write_time(file, step);
        countOneWrite(file.string() + ".lock");

        std::this_thread::sleep_for(emulator::HostFileCopy::kStampInterval * 2);
        EXPECT_TRUE(keyOpens(*host, "SOFTWARE\\Kivra\\BBBB"));
        EXPECT_FALSE(keyOpens(*host, "SOFTWARE\\Kivra\\AAAA"));
    }
}

// The lock file is emptied (": > host.json.lock") or removed while a host
// holds a version read at its count; two more runs' versions follow, each
// counted by the store's rule in the file there now. Where versions are not
// held open, the second may come to have the number of the host's version
// back (an inode freed and given again), and on a file system whose times
// tick in whole seconds its size and write time too: here it is written in
// place, of one size, within one second. A count begun anew must not pass
// for the one the host's version was read at: the host's next change
// starts from the latest version.
TEST(EmulatorStoreLock, ACountBegunAnewVouchesForNoEarlierVersion) {
    struct Spoil {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Spoil spoils[] = {
        {"emptied", [](const fs::path& lock) { fs::resize_file(lock, 0); }},
        {"removed", [](const fs::path& lock) { fs::remove(lock); }},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.name);
        const ScratchFolder folder("store_lock");
        const fs::path file = folder.path() / "host.json";
        createKey(*EmulatedHost::fromFile(file.string()), "SOFTWARE\\Kivra\\AAAA");
        const auto step =
            std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(file));
        fs::last_write_time(file, step);
        auto host = EmulatedHost::fromFile(file.string());

        s.spoil(file.string() + ".lock");
        std::string previous = "AAAA";
        for (const std::string next : {"BBBB", "CCCC"}) {
            std::string text = contents(file);
            text.replace(text.find(previous), 4, next);
            std::ofstream(file, std::ios::binary | std::ios::in) << text;
            fs::last_write_time(file, step);
            emulator::LockFile other;
            other.open(file.string());
            emulator::HostFileLock lock(other);
            other.countWrite();
            previous = next;
        }

        createKey(*host, "SOFTWARE\\Kivra\\Mine");
        const nlohmann::json registry = registryOf(file);
        EXPECT_TRUE(registry.contains("SOFTWARE\\Kivra\\CCCC")) << registry.dump();
        EXPECT_TRUE(registry.contains("SOFTWARE\\Kivra\\Mine")) << registry.dump();
    }
}

// The lock file is removed, or replaced by a new one, while a run holds
// its lock: another run takes the lock of the file there now and changes
// the host file. The first run's write is refused in one line naming the
// lock file, writes nothing and touches no temporary file: it leaves none
// of its own, and the other run's change stays, as does the temporary file
// that run may be writing just then.
TEST(EmulatorStoreLock, AChangeWhoseLockWasLostWritesNothing) {
    // Each answers whether the file was taken away: a system that keeps
    // the name of a file held open (Windows without POSIX deletion, wine)
    // neither removes nor replaces it, and the lock still holds.
    struct Loss {
        const char* name;
        std::function<bool(const fs::path&)> take;
    };
    const Loss losses[] = {
        {"removed",
         [](const fs::path& lock) {
             fs::remove(lock);
             return !fs::exists(lock);
         }},
        {"replaced",
         [](const fs::path& lock) {
             const fs::path fresh = lock.string() + ".new";
             std::ofstream{fresh};
             std::error_code refused;
             fs::rename(fresh, lock, refused);
             return !refused;
         }},
    };
    for (const Loss& loss : losses) {
        for (const bool otherWriting : {false, true}) {
            SCOPED_TRACE(std::string(loss.name) +
                         (otherWriting ? ", the other run writing its temporary file" : ""));
            const ScratchFolder folder("store_lock");
            const fs::path file = folder.path() / "host.json";
            const fs::path temporary = file.string() + ".tmp";
            (void)EmulatedHost::fromFile(file.string());
            emulator::HostFileCopy held;
            held.countWrites(file.string());
            emulator::HostFileLock lock = held.lock();
            ASSERT_TRUE(held.read(file.string()));
            if (!loss.take(file.string() + ".lock")) {
                std::cout << "a lock file held open keeps its name here\n";
                continue;
            }
            createKey(*EmulatedHost::fromFile(file.string()), "SOFTWARE\\Kivra\\Other");
            if (otherWriting)
                std::ofstream(temporary) << "the other run's next version, half written";
            const std::string kept = otherWriting ? contents(temporary) : std::string();
            expectRefused([&] { held.write(file.string(), held.text()); },
                          "host.json.lock: cannot lock the emulated host file: the lock file was "
                          "removed or replaced while this run held it");
            EXPECT_TRUE(registryOf(file).contains("SOFTWARE\\Kivra\\Other"));
            EXPECT_EQ(fs::exists(temporary), otherWriting);
            if (otherWriting) {
                EXPECT_EQ(contents(temporary), kept);
            }
        }
    }
}

// A lock file that a host holds open comes to hold more than the count (a
// user writes notes into it): the next change is refused in one line, and
// the file keeps what it holds.
TEST(EmulatorStoreLock, ALockFileThatComesToHoldMoreIsRefusedAndKept) {
    const ScratchFolder folder("store_lock");
    const fs::path file = folder.path() / "host.json";
    const fs::path lock = file.string() + ".lock";
    auto host = EmulatedHost::fromFile(file.string());
    std::ofstream(lock, std::ios::binary | std::ios::app) << "notes";
    const std::string kept = contents(lock);
    expectRefused([&] { createKey(*host, "SOFTWARE\\Kivra\\Counted"); },
                  "host.json.lock: cannot lock the emulated host file: not a lock file (it holds " +
                      std::to_string(kept.size()) + " bytes");
    EXPECT_EQ(contents(lock), kept);
    EXPECT_FALSE(registryOf(file).contains("SOFTWARE\\Kivra\\Counted"));
}

// What stands at the lock file's name, as the system tells it of the file
// opened there. One that lost its name between the open and the look (a
// run or a user removed it just then) is no file of another kind: the name
// is opened again, whatever size the removed file had.
TEST(EmulatorStoreLock, WhatStandsAtTheLockFilesNameIsJudgedByItsFacts) {
    struct Case {
        const char* name;
        bool regular;
        bool link;
        uint64_t links;
        uint64_t size;
        emulator::LockFileFound found;
        const char* why;
    };
    using Found = emulator::LockFileFound;
    const Case cases[] = {
        {"new", true, false, 1, 0, Found::Own, ""},
        {"counting", true, false, 1, 8, Found::Own, ""},
        {"removed after its open", true, false, 0, 8, Found::Removed, ""},
        {"removed, empty", true, false, 0, 0, Found::Removed, ""},
        {"a second name", true, false, 2, 0, Found::Other, "a file with other names (hard links)"},
        {"notes", true, false, 1, 25, Found::Other,
         "not a lock file (it holds 25 bytes, a lock file 0 or 8)"},
        {"a link opened itself", false, true, 1, 0, Found::Other, "a symbolic link"},
        {"a FIFO or folder", false, false, 1, 0, Found::Other, "not a regular file"},
    };
    for (const Case& c : cases) {
        platform::StoreFacts facts;
        facts.regular = c.regular;
        facts.link = c.link;
        facts.links = c.links;
        facts.stamp.exists = true;
        facts.stamp.size = c.size;
        std::string why = "stale";
        EXPECT_EQ(emulator::judgeLockFile(facts, &why), c.found) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

}  // namespace
}  // namespace emulator_store_lock_test
