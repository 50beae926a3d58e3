// The emulated host's folder keeps the machine's folders and logs inside
// it: a path is followed through a symbolic link only to a place inside
// the folder, a link put on the way after the host file was checked leads
// nothing out, and what is made is handed over through the object made,
// never through a link put at its name. (POSIX: links, modes and owners.)
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "emulator/emulated_host.h"
#include "platform/host_files.h"
#include "platform/linux/hand_over_linux.h"
#include "test_folder.h"

namespace own_folder_test {
namespace {

namespace fs = std::filesystem;
using Kind = platform::PathPlace::Kind;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t ownerOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// A host folder and a folder outside it that holds a file of its own.
class OwnFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = FreshTestFolder("own_folder");
        host_ = fs::canonical(base_) / "host";
        outside_ = fs::canonical(base_) / "outside";
        fs::create_directories(host_ / "sub");
        fs::create_directories(outside_);
        write(outside_ / "existing.log", "kept\n");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    // The files outside, with what they hold: what must not change.
    std::string outsideNow() const {
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(outside_))
            all += entry.path().string() + "=" + contents(entry.path()) + ";";
        return all;
    }

    fs::path base_;
    fs::path host_;
    fs::path outside_;
};

// Where a path below the host folder leads, every link on the way followed
// as the system follows it: links that stay inside are fine, however they
// get there; one that leads out (to a file that is there, one that is not,
// a folder) is found, and so are links that go round.
TEST_F(OwnFolderTest, APathLeadsWhereItsLinksLead) {
    fs::create_directory_symlink("sub", host_ / "in");
    fs::create_directory_symlink(host_ / "sub", host_ / "abs_in");
    fs::create_directory_symlink("../host/sub", host_ / "back_in");
    fs::create_directory_symlink("../outside", host_ / "out");
    fs::create_directory_symlink(outside_, host_ / "out_abs");
    fs::create_symlink("../outside/existing.log", host_ / "out_file");
    fs::create_symlink("../outside/missing.log", host_ / "dangling_out");
    fs::create_directory_symlink("../out", host_ / "sub" / "deeper");
    fs::create_symlink("loop2", host_ / "loop1");
    fs::create_symlink("loop1", host_ / "loop2");
    fs::create_symlink("sub/x.log", host_ / "log_link");
    struct Row {
        const char* relative;
        Kind kind;
        bool link;  // the last name is a link
    };
    const Row rows[] = {
        {"sub/x.log", Kind::Inside, false},
        {"./sub//x.log", Kind::Inside, false},
        {"missing/x.log", Kind::Inside, false},
        {"in/x.log", Kind::Inside, false},
        {"abs_in/x.log", Kind::Inside, false},
        {"back_in/x.log", Kind::Inside, false},
        {"log_link", Kind::Inside, true},
        {"in", Kind::Inside, true},
        {"out/x.log", Kind::Outside, false},
        {"out/existing.log", Kind::Outside, false},
        {"out", Kind::Outside, true},
        {"out_abs/new/folder", Kind::Outside, false},
        {"out_file", Kind::Outside, true},
        {"dangling_out", Kind::Outside, true},
        {"dangling_out/x.log", Kind::Outside, false},
        {"sub/deeper/x.log", Kind::Outside, false},
        {"loop1", Kind::Loop, true},
        {"loop1/x.log", Kind::Loop, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.relative);
        const platform::PathPlace place = platform::PlaceBelow(host_.string(), row.relative);
        EXPECT_EQ(place.kind, row.kind) << place.resolved;
        if (row.kind != Kind::Loop) {
            EXPECT_EQ(place.link, row.link);
        }
    }
    EXPECT_EQ(platform::PlaceBelow(host_.string(), "out/x.log").resolved,
              (outside_ / "x.log").string());
    EXPECT_EQ(platform::PlaceBelow(host_.string(), "back_in/x.log").resolved,
              (host_ / "sub" / "x.log").string());
}

// A host whose paths were sound when it was read: the request log's
// folder, the application-data folder or the audit log's folder is then
// swapped for a link to a folder outside (where a log of the same name may
// already lie). Nothing is made or written outside: the request line is
// left out, the audit line cannot be opened, no folder is made.
TEST_F(OwnFolderTest, ALinkPutOnTheWayAfterTheCheckLeadsNothingOut) {
    struct Row {
        const char* swapped;  // the folder of the host folder swapped for a link
        bool logExisting;     // a file of the log's name lies outside already
    };
    const Row rows[] = {{"logs", false}, {"logs", true}, {"Data", false}, {"Data/Orvo", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.swapped) + (row.logExisting ? ", log outside" : ""));
        fs::remove_all(host_);
        fs::create_directories(host_ / "logs");
        fs::create_directories(host_ / "Data" / "Orvo");
        fs::remove_all(outside_);
        fs::create_directories(outside_);
        if (row.logExisting)
            write(outside_ / "requests.jsonl", "kept\n");
        nlohmann::json state = emulator::EmulatedHost::defaultHost();
        state["request_log"] = "logs/requests.jsonl";
        state["machine"]["common_app_data"] = "Data";
        write(host_ / "host.json", state.dump(2));
        auto host = emulator::EmulatedHost::fromFile((host_ / "host.json").string());
        const std::string before = outsideNow();

        fs::rename(host_ / row.swapped, host_ / "was");
        fs::create_directory_symlink(outside_, host_ / row.swapped);
        const std::string audit = (host_ / "Data" / "Orvo" / "kv_mgmt.log").string();
        (void)host->createFile("\\\\.\\nothing", 0, 0);  // a request line
        (void)host->createDirectory((host_ / "Data" / "Orvo").c_str());
        (void)host->appendToFile(audit.c_str(), "audit line\n");
        char folder[platform::kMaxPath] = {};
        const bool dataFolder = host->getCommonAppDataFolder(folder);

        EXPECT_EQ(outsideNow(), before);
        const bool logSwapped = std::string(row.swapped) == "logs";
        EXPECT_EQ(fs::exists(host_ / (logSwapped ? "was" : "logs") / "requests.jsonl"),
                  !logSwapped);
        EXPECT_EQ(dataFolder, std::string(row.swapped) != "Data");
    }
}

// A log kept open from one line to the next takes its lines in the file
// its name led to when it was checked, or in none: a log that gains a
// second name (a hard link outside) is written no more while it has it; a
// name replaced by a link to a file outside takes no line, and neither
// does the file; a folder on the way replaced by a link leaves the lines
// in the file that was checked; a log removed is made anew.
TEST_F(OwnFolderTest, AKeptLogIsNeverAnotherFile) {
    platform::OwnFolder folder(host_.string());
    const auto append = [&](const std::string& line) {
        return folder.append("sub/requests.jsonl", line, nullptr, nullptr);
    };
    ASSERT_TRUE(append("1\n").ok());
    fs::create_hard_link(host_ / "sub" / "requests.jsonl", outside_ / "second.jsonl");
    EXPECT_EQ(append("x\n").openError, platform::kErrorAccessDenied);
    EXPECT_EQ(append("y\n").openError, platform::kErrorAccessDenied);
    EXPECT_EQ(contents(outside_ / "second.jsonl"), "1\n");
    fs::remove(outside_ / "second.jsonl");
    fs::rename(host_ / "sub" / "requests.jsonl", host_ / "sub" / "old.jsonl");
    fs::create_symlink(outside_ / "existing.log", host_ / "sub" / "requests.jsonl");
    EXPECT_EQ(append("2\n").openError, platform::kErrorAccessDenied);
    EXPECT_EQ(contents(outside_ / "existing.log"), "kept\n");
    EXPECT_EQ(contents(host_ / "sub" / "old.jsonl"), "1\n");

    fs::remove(host_ / "sub" / "requests.jsonl");
    const platform::AppendOutcome anew = append("3\n");
    EXPECT_TRUE(anew.ok() && anew.created);
    fs::rename(host_ / "sub", host_ / "was");
    fs::create_directory_symlink(outside_, host_ / "sub");
    EXPECT_TRUE(append("4\n").ok());
    EXPECT_EQ(contents(host_ / "was" / "requests.jsonl"), "3\n4\n");
    EXPECT_FALSE(fs::exists(outside_ / "requests.jsonl"));
}

// What a run makes beside a host file is handed over through the object
// made: a folder and a log take the host file's mode (and, made by root,
// its owner). A name swapped for a link to another file before the hand
// over leaves that file as it was: the descriptor of the object made never
// reaches the link's target.
TEST_F(OwnFolderTest, AHandOverActsOnTheObjectMadeNeverOnALinkAtItsName) {
    const bool root = ::geteuid() == 0;
    platform::HandOver handOver;
    handOver.mode = 0640;
    handOver.group = ::getegid();
    if (root)
        handOver.owner = 65534;
    const uid_t owner = root ? 65534 : ::geteuid();
    platform::OwnFolder folder(host_.string());
    ASSERT_EQ(folder.makeFolders("ProgramData/Orvo", &handOver), platform::kErrorSuccess);
    ASSERT_TRUE(folder.append("ProgramData/Orvo/kv_mgmt.log", "line\n", nullptr, &handOver).ok());
    // A log's folders that are not there are made with it.
    ASSERT_TRUE(folder.append("logs/deeper/requests.jsonl", "line\n", nullptr, &handOver).ok());
    EXPECT_EQ(contents(host_ / "logs/deeper/requests.jsonl"), "line\n");
    for (const char* made : {"ProgramData", "ProgramData/Orvo", "logs", "logs/deeper"}) {
        EXPECT_EQ(modeOf(host_ / made), 0750u) << made;
        EXPECT_EQ(ownerOf(host_ / made), owner) << made;
    }
    for (const char* made : {"ProgramData/Orvo/kv_mgmt.log", "logs/deeper/requests.jsonl"}) {
        EXPECT_EQ(modeOf(host_ / made), 0640u) << made;
        EXPECT_EQ(ownerOf(host_ / made), owner) << made;
    }

    // The other file: private, of this process's user.
    const fs::path target = outside_ / "existing.log";
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    handOver.mode = 0666;
    struct Row {
        const char* what;
        bool folder;
    };
    const Row rows[] = {{"a file", false}, {"a folder", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path made = host_ / "made";
        if (row.folder)
            fs::create_directory(made);
        else
            write(made, "");
        const int fd = ::open(made.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Swapped: the object made goes aside, a link to the other file
        // takes its name.
        fs::rename(made, host_ / "aside");
        fs::create_symlink(row.folder ? outside_ : target, made);
        platform::HandOverOpened(fd, handOver);
        (void)::close(fd);
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(ownerOf(target), ::geteuid());
        EXPECT_EQ(ownerOf(outside_), ::geteuid());
        // The object made took the hand-over.
        EXPECT_EQ(modeOf(host_ / "aside"), row.folder ? 0777u : 0666u);
        fs::remove(made);
        fs::remove_all(host_ / "aside");
    }
}

}  // namespace
}  // namespace own_folder_test
#endif
