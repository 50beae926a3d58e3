// Processes that change one host file at the same time (POSIX only: the
// test forks them).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "emulator/emulated_host.h"
#include "platform/host_files.h"
#include "platform/host_system.h"
#include "test_folder.h"

namespace emulator_host_concurrency_test {
namespace {

namespace fs = std::filesystem;
using emulator::EmulatedHost;

// Runs that change one host file at the same time take turns: each change
// lands on the latest version, and none is lost.
TEST(EmulatorHostConcurrency, ChangesOfManyProcessesAtOnceLoseNothing) {
    constexpr int kProcesses = 6;
    constexpr int kChanges = 15;
    const ScratchFolder folder("host_concurrency");
    const fs::path file = folder.path() / "host.json";
    (void)EmulatedHost::fromFile(file.string());
    const auto keyName = [](int process, int change) {
        return "SOFTWARE\\Kivra\\P" + std::to_string(process) + "C" + std::to_string(change);
    };
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                auto host = EmulatedHost::fromFile(file.string());
                for (int change = 0; change < kChanges; ++change) {
                    platform::RegKey key = 0;
                    if (host->regCreateKey(keyName(process, change).c_str(), 0, &key) !=
                        platform::kErrorSuccess)
                        status = 1;
                    (void)host->regCloseKey(key);
                }
            } catch (...) {
                status = 2;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const nlohmann::json registry =
        nlohmann::json::parse(std::ifstream(file))["machine"]["registry"];
    for (int process = 0; process < kProcesses; ++process) {
        for (int change = 0; change < kChanges; ++change)
            EXPECT_TRUE(registry.contains(keyName(process, change))) << keyName(process, change);
    }
}

// Whether the system shows a process blocked at a record lock of the file
// at `path` (a "->" line of /proc/locks naming its device and number).
bool SomeoneWaitsAt(const fs::path& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0)
        return false;
    char file[64];
    std::snprintf(file, sizeof file, " %02x:%02x:%llu ", major(facts.st_dev), minor(facts.st_dev),
                  static_cast<unsigned long long>(facts.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(file) != std::string::npos)
            return true;
    }
    return false;
}

// The Windows build under wine locks the lock file's first byte, and the
// byte far past any end that appenders take, with the system's record
// locks (LockFileEx): while another process holds such a lock, a change
// and an append of this build wait for it. A holder checks, before it lets
// go, that the other run has not gone past it: it lets go once the other
// is seen waiting.
TEST(EmulatorHostConcurrency, ARecordLockOfTheOtherBuildHoldsAChangeAndALineBack) {
    const ScratchFolder folder("host_concurrency");
    const fs::path file = folder.path() / "host.json";
    const fs::path log = folder.path() / "requests.jsonl";
    (void)EmulatedHost::fromFile(file.string());
    std::ofstream(log) << "";
    const auto holds = [](const fs::path& path, off_t at, const std::function<bool()>& unchanged) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = at;
        lock.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_SETLKW, &lock) != 0)
            _exit(3);
        return [fd, path, unchanged] {
            // The other run is seen blocked at this lock, or has gone past
            // it; a minute at most, should the system show no waiters.
            for (int looks = 0; looks < 6000 && unchanged() && !SomeoneWaitsAt(path); ++looks)
                ::usleep(10000);
            const bool held = unchanged();
            ::close(fd);
            return held;
        };
    };
    struct Case {
        const char* name;
        fs::path locked;
        off_t at;
        std::function<void()> run;
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"a change", file.string() + ".lock", 0,
         [&] {
             auto host = EmulatedHost::fromFile(file.string());
             platform::RegKey key = 0;
             (void)host->regCreateKey("SOFTWARE\\Kivra\\Late", 0, &key);
         },
         [&] {
             return !nlohmann::json::parse(std::ifstream(file))["machine"]["registry"].contains(
                 "SOFTWARE\\Kivra\\Late");
         }},
        {"an append", log, static_cast<off_t>(0x7fffffff00000000),
         [&] { (void)platform::AppendToOwnFile(log.c_str(), "{}\n"); },
         [&] { return fs::file_size(log) == 0; }},
    };
    for (const Case& c : cases) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            const auto letGo = holds(c.locked, c.at, c.unchanged);
            (void)!::write(ready[1], "h", 1);
            _exit(letGo() ? 0 : 1);
        }
        // Only the holder writes: a holder that ends without its lock ends
        // the read too, instead of leaving it waiting.
        ::close(ready[1]);
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1) << c.name << ": the holder took no lock";
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            c.run();
            _exit(0);
        }
        for (const pid_t child : {holder, other}) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << c.name << (child == holder ? ": went past the lock" : ": failed");
        }
        EXPECT_FALSE(c.unchanged()) << c.name << ": never done";
        ::close(ready[0]);
    }
}

}  // namespace
}  // namespace emulator_host_concurrency_test
