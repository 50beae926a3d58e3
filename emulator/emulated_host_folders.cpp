// The emulated host's folder and path calls: the host file's folder plays
// the system drive.
#include <cstdint>
#include <cstdio>
#include <string>

#include "emulator/emulated_host.h"
#include "emulator/emulated_host_calls.h"
#include "emulator/host_paths.h"
#include "emulator/host_store.h"
#include "platform/host_files.h"
#include "platform/store_paths.h"

namespace emulator {

// The path calls join with the system's separator: on Windows the emulated
// machine's folders are Windows folders, joined with a backslash as
// PathAppendA joins them (a slash is a separator there too); on Linux,
// Linux folders.
using platform::IsPathSeparator;
using platform::PathSeparator;

bool EmulatedHost::getCommonAppDataFolder(char* path) {
    // A folder whose path is too long for the caller is not made, nor one
    // that a link leads out of the host folder.
    const std::string field = machine().value("common_app_data", "ProgramData");
    if (!copyOut(resolve(field), path, platform::kMaxPath))
        return false;
    const uint32_t made = drive_.makeFolders(field, handOverTo());
    return made == platform::kErrorSuccess || made == platform::kErrorAlreadyExists;
}

uint32_t EmulatedHost::getWindowsDirectory(char* path, uint32_t size) {
    std::string folder = resolve(machine().value("windows_directory", "Windows"));
    if (!copyOut(folder, path, size))
        return 0;
    return static_cast<uint32_t>(folder.size());
}

bool EmulatedHost::pathStripToRoot(char* path) {
    if (path == nullptr)
        return false;
    // A path inside the host's folder has that folder as its drive root.
    std::string text(path);
    std::string root = folder_;
    if (text.compare(0, root.size(), root) != 0 ||
        (text.size() > root.size() && !IsPathSeparator(text[root.size()]))) {
        root = std::string(1, PathSeparator());
    }
    return copyOut(root, path, platform::kMaxPath);
}

bool EmulatedHost::pathAppend(char* path, const char* more) {
    if (path == nullptr || more == nullptr)
        return false;
    std::string text(path);
    std::string tail(more);
    while (!tail.empty() && IsPathSeparator(tail.front()))
        tail.erase(0, 1);
    if (!text.empty() && !IsPathSeparator(text.back()) && !tail.empty())
        text += PathSeparator();
    text += tail;
    return copyOut(text, path, platform::kMaxPath);
}

int EmulatedHost::createDirectory(const char* path) {
    if (path == nullptr)
        return static_cast<int>(platform::kErrorInvalidParameter);
    // The machine's folders lie in the host folder: nothing is made outside
    // it, by the path's text or through a link.
    std::string relative;
    if (!drive_.below(path, &relative))
        return static_cast<int>(platform::kErrorAccessDenied);
    const uint32_t made = drive_.makeFolders(relative, handOverTo());
    switch (made) {
        case platform::kErrorSuccess:
        case platform::kErrorAlreadyExists:
        case platform::kErrorFileExists:
            return static_cast<int>(made);
        default:
            return static_cast<int>(platform::kErrorAccessDenied);
    }
}

bool EmulatedHost::isStoreFile(const platform::FileIdentity& file) const {
    if (file_.empty())
        return false;
    const std::string lock = file_ + ".lock";
    const std::string temporary = file_ + ".tmp";
    // Where the system names the file opened (Windows), it is told without
    // opening the store's files where it can be (an open costs much there):
    // by that path, and by the number of the host file as this process
    // holds it and of its lock file as last opened, which a file made since
    // may have taken over once the file is gone: such a match is asked of
    // the file itself.
    if (!file.path.empty()) {
        for (const std::string* own : {&file_, &lock, &temporary}) {
            if (samePath(file.path, *own))
                return true;
        }
        if (samePath(textOf(pathOf(file.path).filename()), textOf(pathOf(temporary).filename())))
            return true;
        return (file == copy_.held() && platform::NamesFile(file_.c_str(), file)) ||
               (file == copy_.lockFile() && platform::NamesFile(lock.c_str(), file));
    }
    for (const std::string* own : {&file_, &lock, &temporary}) {
        if (platform::NamesFile(own->c_str(), file))
            return true;
    }
    return false;
}

bool EmulatedHost::isOwnFile(const platform::FileIdentity& file) {
    if (isStoreFile(file))
        return true;
    const std::string log = requestLogPath();
    return !log.empty() && platform::NamesFile(log.c_str(), file);
}

platform::AppendOutcome EmulatedHost::appendToFile(const char* path, std::string_view bytes) {
    if (path == nullptr)
        return platform::AppendOutcome{platform::kErrorInvalidParameter, platform::kErrorSuccess};
    // The machine's files lie in the host folder beside the host file: none
    // is written outside it, through a link at its name or a second name,
    // nor into the store's own files, whatever the path leads to.
    std::string relative;
    if (!drive_.below(path, &relative))
        return platform::AppendOutcome{platform::kErrorAccessDenied, platform::kErrorSuccess};
    return appendToOwnFile(relative, bytes);
}

}  // namespace emulator
