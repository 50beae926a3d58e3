// Appends to the files of the machine: a file of the caller's own takes no
// text through a link or a second name.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/host_files.h"
#include "test_folder.h"

namespace host_files_append_test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file of the caller's own at the name of another: a symbolic link to
// it, or a second name of it. Neither takes the line, and the other file
// stays as it was; a plain file takes it, as AppendToFile does.
TEST(HostFilesAppend, AnOwnFileIsNeverAnotherFile) {
    const ScratchFolder folder("append");
    const fs::path target = folder.path() / "host.json";
    const fs::path log = folder.path() / "requests.jsonl";
    struct Case {
        const char* name;
        void (*make)(const fs::path& target, const fs::path& log, std::error_code& error);
        bool taken;
    };
    const Case cases[] = {
        {"a plain file", [](const fs::path&, const fs::path&, std::error_code&) {}, true},
        {"a symbolic link",
         [](const fs::path& t, const fs::path& l, std::error_code& e) {
             fs::create_symlink(t.filename(), l, e);
         },
         false},
        {"a hard link",
         [](const fs::path& t, const fs::path& l, std::error_code& e) {
             fs::create_hard_link(t, l, e);
         },
         false},
    };
    for (const Case& c : cases) {
        write(target, "{}\n");
        fs::remove(log);
        std::error_code error;
        c.make(target, log, error);
        if (error) {
            // Links need rights that a Windows user may lack.
            std::cout << c.name << ": not made here (" << error.message() << ")\n";
            continue;
        }
        const platform::AppendOutcome outcome =
            platform::AppendToOwnFile(log.string().c_str(), "line\n");
        EXPECT_EQ(contents(target), "{}\n") << c.name;
        if (c.taken) {
            EXPECT_TRUE(outcome.ok()) << c.name;
            EXPECT_EQ(contents(log), "line\n") << c.name;
        } else {
            EXPECT_EQ(outcome.openError, platform::kErrorAccessDenied) << c.name;
        }
    }
}

// A file to be written anew (an event capture) is asked about once it is
// open, before anything in it is cut: whatever its name leads to (here a
// link, which another process could put there after any look at the name),
// a refused file keeps its text.
TEST(HostFilesAppend, AFileOpenedAnewIsAskedAboutBeforeItIsCut) {
    const ScratchFolder folder("append");
    const fs::path kept = folder.path() / "host.json";
    const fs::path name = folder.path() / "evtcapture_c0.dat";
    write(kept, "{}\n");
    platform::FileIdentity refused;
    ASSERT_TRUE(platform::IdentityOf(kept.string().c_str(), &refused));
    const auto isRefused = [&](const platform::FileIdentity& file) { return file == refused; };
    std::error_code error;
    fs::create_symlink(kept.filename(), name, error);
    if (error) {
        std::cout << "no link made here (" << error.message() << ")\n";
        return;
    }
    errno = 0;
    EXPECT_EQ(platform::OpenFileAnew(name.string().c_str(), isRefused), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(contents(kept), "{}\n");
    // Another file is cut and written.
    fs::remove(name);
    write(name, "old capture");
    std::FILE* file = platform::OpenFileAnew(name.string().c_str(), isRefused);
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(contents(name), "new");
}

}  // namespace
}  // namespace host_files_append_test
