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

// A log is judged once it is open, its name looked at last: a file that
// gains another name while it is opened (as one does that a hard link from
// outside was swapped in at the name for, and out again) takes no line,
// and the name's new file takes the line of one that was moved away
// meanwhile. The refused files are asked about in between, which is where
// the change is made here; each case has a name of its own, so that no
// case finds the file of another one.
TEST(HostFilesAppend, AnOwnFileChangedWhileItOpensIsJudgedByItsNameLast) {
    const ScratchFolder scratch("append");
    const fs::path host = scratch.path() / "host";
    const fs::path outside = scratch.path() / "outside";
    fs::create_directories(host);
    fs::create_directories(outside);
    struct Case {
        const char* name;
        void (*change)(const fs::path& log, const fs::path& outside, std::error_code& error);
        bool taken;
        const char* logHolds;    // what the name holds after the append
        const char* movedHolds;  // what the file opened first holds under its other name
    };
    const Case cases[] = {
        {"left alone", [](const fs::path&, const fs::path&, std::error_code&) {}, true,
         "old\nline\n", nullptr},
        {"given a second name outside",
         [](const fs::path& log, const fs::path& out, std::error_code& e) {
             fs::create_hard_link(log, out / log.filename(), e);
         },
         false, "old\n", "old\n"},
        {"moved outside",
         [](const fs::path& log, const fs::path& out, std::error_code& e) {
             fs::rename(log, out / log.filename(), e);
         },
         true, "line\n", "old\n"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "requests" + std::to_string(++number) + ".jsonl";
        write(host / name, "old\n");
        std::error_code error;
        bool changed = false;
        const auto change = [&](const platform::FileIdentity&) {
            if (!changed)
                c.change(host / name, outside, error);
            changed = true;
            return false;
        };
        platform::OwnFolder folder(host.string());
        const platform::AppendOutcome outcome = folder.append(name, "line\n", change, nullptr);
        if (error) {
            // Links need rights that a Windows user may lack.
            std::cout << c.name << ": not made here (" << error.message() << ")\n";
            continue;
        }
        EXPECT_EQ(outcome.ok(), c.taken);
        if (!c.taken) {
            EXPECT_EQ(outcome.openError, platform::kErrorAccessDenied);
        }
        EXPECT_EQ(contents(host / name), c.logHolds);
        if (c.movedHolds != nullptr) {
            EXPECT_EQ(contents(outside / name), c.movedHolds);
        }
    }
}

// The name of a file that a handle may hold, removed at once, and another
// file put at it. On Windows a file held open keeps its name until it is
// closed and cannot be replaced meanwhile (wine, and disks without the
// POSIX removal of Windows 10): it is moved aside first, as its name goes
// at once where the system allows more.
void removeName(const fs::path& path, std::error_code& error) {
#ifdef _WIN32
    fs::rename(path, path.parent_path() / "aside", error);
    if (!error)
        fs::remove(path.parent_path() / "aside", error);
#else
    fs::remove(path, error);
#endif
}
void replaceBy(const fs::path& other, const fs::path& path, std::error_code& error) {
#ifdef _WIN32
    fs::rename(path, path.parent_path() / "aside", error);
    if (error)
        return;
#endif
    fs::rename(other, path, error);
}

// A log stays open from one line to the next, and each line asks whether
// its name still leads to it alone: between two lines it is left alone,
// removed (the next line makes it anew), moved away (likewise; the file
// moved keeps its lines), replaced by another file (which takes the next
// line), or given a second name outside (no line while it has it, as for
// a log opened so, and lines again once it is gone).
TEST(HostFilesAppend, AKeptLogTakesALineOnlyWhileItsNameLeadsToItAlone) {
    const ScratchFolder scratch("append");
    const fs::path host = scratch.path() / "host";
    const fs::path outside = scratch.path() / "outside";
    fs::create_directories(host / "logs");
    fs::create_directories(outside);
    using Change = void (*)(const fs::path& log, const fs::path& outside, std::error_code& error);
    struct Case {
        const char* name;
        Change change;
        bool taken;
        bool created;
        const char* logHolds;    // what the name holds after the second line
        const char* otherHolds;  // what outside/other holds then
        Change undo;             // then, before a third line, which the name takes
    };
    const Case cases[] = {
        {"left alone", [](const fs::path&, const fs::path&, std::error_code&) {}, true, false,
         "1\n2\n", nullptr, nullptr},
        {"removed",
         [](const fs::path& log, const fs::path&, std::error_code& e) { removeName(log, e); }, true,
         true, "2\n", nullptr, nullptr},
        {"moved away",
         [](const fs::path& log, const fs::path& out, std::error_code& e) {
             fs::rename(log, out / "other", e);
         },
         true, true, "2\n", "1\n", nullptr},
        {"replaced by another file",
         [](const fs::path& log, const fs::path& out, std::error_code& e) {
             write(out / "other", "another's\n");
             replaceBy(out / "other", log, e);
         },
         true, false, "another's\n2\n", nullptr, nullptr},
        {"given a second name",
         [](const fs::path& log, const fs::path& out, std::error_code& e) {
             fs::create_hard_link(log, out / "other", e);
         },
         false, false, "1\n", "1\n",
         [](const fs::path&, const fs::path& out, std::error_code& e) {
             fs::remove(out / "other", e);
         }},
    };
    std::string notMade;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string relative = "logs/requests" + std::to_string(++number) + ".jsonl";
        const fs::path log = host / relative;
        platform::OwnFolder folder(host.string());
        ASSERT_TRUE(folder.append(relative, "1\n", nullptr, nullptr).ok());
        std::error_code error;
        c.change(log, outside, error);
        if (error) {
            // A hard link needs a disk that takes them.
            notMade += std::string(notMade.empty() ? "" : ", ") + c.name + ": " + error.message();
            continue;
        }
        const platform::AppendOutcome second = folder.append(relative, "2\n", nullptr, nullptr);
        EXPECT_EQ(second.openError,
                  c.taken ? platform::kErrorSuccess : platform::kErrorAccessDenied);
        EXPECT_EQ(second.writeError, platform::kErrorSuccess);
        EXPECT_EQ(second.created, c.created);
        EXPECT_EQ(contents(log), c.logHolds);
        if (c.otherHolds != nullptr) {
            EXPECT_EQ(contents(outside / "other"), c.otherHolds);
        }
        if (c.undo != nullptr) {
            c.undo(log, outside, error);
            ASSERT_FALSE(error) << error.message();
            EXPECT_TRUE(folder.append(relative, "3\n", nullptr, nullptr).ok());
            EXPECT_EQ(contents(log), std::string(c.logHolds) + "3\n");
        }
        fs::remove(outside / "other");
    }
    if (!notMade.empty())
        GTEST_SKIP() << "not made here: " << notMade;
}

// Two runs' folders keep one log open at once, each line still lands whole
// at its end, in the order written: a kept handle never writes where the
// end was when it last wrote.
TEST(HostFilesAppend, TwoKeptLogsOfOneFileTakeTheirLinesInTurn) {
    const ScratchFolder scratch("append");
    platform::OwnFolder first(scratch.path().string());
    platform::OwnFolder second(scratch.path().string());
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        const std::string a = "first " + std::to_string(i) + "\n";
        const std::string b = "second, a longer line " + std::to_string(i) + "\n";
        ASSERT_TRUE(first.append("requests.jsonl", a, nullptr, nullptr).ok());
        ASSERT_TRUE(second.append("requests.jsonl", b, nullptr, nullptr).ok());
        expected += a + b;
    }
    EXPECT_EQ(contents(scratch.path() / "requests.jsonl"), expected);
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
