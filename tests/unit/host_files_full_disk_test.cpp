// Appends to the files of the machine when the disk fills: a line cut
// short is taken back, so that the next one does not run on from it. (POSIX:
// the file size limit of a child process plays the full disk.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host_files.h"
#include "test_folder.h"

namespace host_files_full_disk_test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A write that runs out of room part of the way: the file size limit plays
// the full disk (the write takes what fits, then fails). The child leaves
// the log as it was, and a later line stands on a line of its own.
TEST(HostFilesFullDisk, APartialLineIsTakenBack) {
    const ScratchFolder folder("append");
    const fs::path log = folder.path() / "requests.jsonl";
    const std::string first = "{\"op\":\"open\"}\n";
    for (const bool own : {false, true}) {
        std::ofstream(log, std::ios::binary) << first;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{first.size() + 8, first.size() + 8};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string line = "{\"op\":\"request\",\"result\":\"ok\"}\n";
            const auto outcome = own ? platform::AppendToOwnFile(log.c_str(), line)
                                     : platform::AppendToFile(log.c_str(), line);
            _exit(outcome.writeError != platform::kErrorSuccess ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
        EXPECT_EQ(contents(log), first) << (own ? "own file" : "any file");
        ASSERT_TRUE(platform::AppendToFile(log.c_str(), "{\"op\":\"close\"}\n").ok());
        EXPECT_EQ(contents(log), first + "{\"op\":\"close\"}\n");
    }
}

}  // namespace
}  // namespace host_files_full_disk_test
