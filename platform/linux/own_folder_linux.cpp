// A folder of the caller's own on a POSIX system (the emulated host's
// folder): a path below it is first resolved as the system resolves it,
// every link followed, and must lie in the folder; it is then opened one
// folder at a time from a descriptor of the folder, never through a link,
// so that a link put on the way after the check fails the open instead of
// leading out. What is made is handed over through its own descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_files.h"
#include "platform/linux/append_linux.h"
#include "platform/linux/hand_over_linux.h"

namespace platform {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

// A folder on the way, opened only to be walked through and made in (no
// read permission needed), never through a link.
constexpr int kFolderStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder's path with its links followed; as given when the system
// cannot resolve it (a folder not there: nothing below it can be opened).
std::string Canonical(const std::string& folder) {
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr)
        return folder;
    std::string path(resolved);
    std::free(resolved);
    return path;
}

bool LiesIn(const std::string& path, const std::string& folder) {
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool ReadLink(const std::string& path, std::string* target) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
        return false;
    target->assign(buffer, static_cast<size_t>(n));
    return true;
}

// Where `relative` leads below the folder `root` (resolved): each name is
// looked at as the system would, a link's target taking its place (an
// absolute one from the root of the system), a ".." the folder above; from
// the first name that is not there on, the names are taken as they are.
// *folder (when asked) tells whether a folder is there at the end.
PathPlace ResolveBelow(const std::string& root, const std::string& relative,
                       bool* folder = nullptr) {
    PathPlace place;
    bool isFolder = true;  // the root
    // The names still to take, the next one last.
    std::vector<std::string> pending = PathNames(relative);
    std::reverse(pending.begin(), pending.end());
    std::string at = root;
    bool missing = false;
    int links = 0;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == "..") {
            at = ParentOf(at);
            isFolder = !missing;
            continue;
        }
        std::string next = Joined(at, name);
        struct stat st {};
        missing = missing || ::lstat(next.c_str(), &st) != 0;
        isFolder = !missing && S_ISDIR(st.st_mode);
        std::string target;
        if (missing || !S_ISLNK(st.st_mode) || !ReadLink(next, &target)) {
            at = std::move(next);
            continue;
        }
        // The names of the path itself go last: a link met with none left
        // is its last name, or a link that name leads to.
        place.link = place.link || pending.empty();
        if (++links > kMaxLinks) {
            place.kind = PathPlace::Kind::Loop;
            place.resolved = next;
            return place;
        }
        if (target.front() == '/')
            at = "/";
        const std::vector<std::string> steps = PathNames(target);
        pending.insert(pending.end(), steps.rbegin(), steps.rend());
    }
    place.kind = LiesIn(at, root) ? PathPlace::Kind::Inside : PathPlace::Kind::Outside;
    place.resolved = std::move(at);
    if (folder != nullptr)
        *folder = isFolder;
    return place;
}

// The names of the resolved path `path` below `root`.
std::vector<std::string> NamesBelow(const std::string& root, const std::string& path) {
    return PathNames(path.substr(std::min(root.size(), path.size())));
}

// Opens the folders `names` below the folder open as `from`, one step at a
// time and never through a link: a link put on the way after the path was
// resolved fails the walk. With `make`, a missing folder is made, handed
// over when `handOver` is given, and *made says so. A descriptor of its
// own (`from` stays open), or -1 with errno when a step fails.
int OpenFolderBelow(int from, const std::vector<std::string>& names, bool make,
                    const HandOver* handOver, bool* made) {
    int at = from < 0 ? -1 : ::fcntl(from, F_DUPFD_CLOEXEC, 0);
    for (const std::string& name : names) {
        if (at < 0)
            return -1;
        int next = ::openat(at, name.c_str(), kFolderStep);
        if (next < 0 && errno == ENOENT && make) {
            const bool madeHere = ::mkdirat(at, name.c_str(), 0777) == 0;
            next = ::openat(at, name.c_str(), kFolderStep);
            if (next >= 0 && madeHere) {
                *made = true;
                if (handOver != nullptr)
                    HandOverOpened(next, *handOver);
            }
        }
        const int error = errno;
        (void)::close(at);
        errno = error;
        at = next;
    }
    return at;
}

// Opens the folder `root` (a resolved path) from the root of the system,
// never through a link: the folder that was resolved, or none.
int OpenResolvedFolder(const std::string& root) {
    const int top = ::open("/", kFolderStep);
    bool made = false;
    const int folder = OpenFolderBelow(top, PathNames(root), false, nullptr, &made);
    const int error = errno;
    if (top >= 0)
        (void)::close(top);
    errno = error;
    return folder;
}

uint32_t FolderErrorOf(int error) {
    return error == ENOENT || error == ENOTDIR ? kErrorPathNotFound : kErrorAccessDenied;
}

}  // namespace

void HandOverOpened(int fd, const HandOver& handOver) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() ||
        !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return;
    // A folder may be searched by whoever may read it.
    const mode_t file = (static_cast<mode_t>(handOver.mode) & 0666) | 0600;
    const mode_t mode = S_ISDIR(st.st_mode) ? file | ((file & 0444) >> 2) : file;
    // A descriptor that only names the object (O_PATH) takes no fchmod: the
    // object is reached through its entry in /proc, which leads to the
    // object opened, whatever its name leads to now.
    if (::fchmod(fd, mode) != 0 && errno == EBADF)
        (void)::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode);
    const auto owner = handOver.owner ? static_cast<uid_t>(*handOver.owner) : uid_t(-1);
    const auto group = static_cast<gid_t>(handOver.group);
    if (handOver.owner || st.st_gid != group)
        (void)::fchownat(fd, "", owner, group, AT_EMPTY_PATH);
}

PathPlace PlaceBelow(const std::string& folder, const std::string& relative) {
    return ResolveBelow(Canonical(folder), relative);
}

// The folder's resolved path, found when first needed, and the files kept
// open between appends: each with the folder it lies in and its name
// there, to ask whether the name still leads to it.
struct OwnFolder::Kept {
    std::string root;
    int rootFolder = -1;  // opened when first needed, from the root of the system
    struct File {
        std::string relative;  // the path it was asked for by
        int folder;
        std::string name;
        int fd;
        dev_t device;
        ino_t inode;
    };
    std::vector<File> files;

    ~Kept() {
        for (const File& file : files)
            close(file);
        if (rootFolder >= 0)
            (void)::close(rootFolder);
    }
    // The folder, open: the one resolved when it was first needed.
    int folder(const std::string& resolved) {
        if (rootFolder < 0)
            rootFolder = OpenResolvedFolder(resolved);
        return rootFolder;
    }
    static void close(const File& file) {
        (void)::close(file.fd);
        (void)::close(file.folder);
    }
    // Whether the name still leads to the file, and to no other name of it.
    static bool stillNamed(const File& file) {
        struct stat st {};
        return ::fstatat(file.folder, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               st.st_ino == file.inode && st.st_dev == file.device && st.st_nlink == 1;
    }
};

OwnFolder::OwnFolder(std::string folder) : folder_(std::move(folder)), kept_(new Kept) {}

OwnFolder::~OwnFolder() = default;

bool OwnFolder::below(const std::string& path, std::string* relative) const {
    if (folder_.empty() || !LiesIn(path, folder_))
        return false;
    const size_t start = path.find_first_not_of('/', std::min(path.size(), folder_.size()));
    relative->assign(path, std::min(path.size(), start), std::string::npos);
    return true;
}

const std::string& OwnFolder::root() const {
    if (kept_->root.empty())
        kept_->root = Canonical(folder_);
    return kept_->root;
}

uint32_t OwnFolder::makeFolders(const std::string& relative, const HandOver* handOver) {
    const std::string& root = this->root();
    bool there = false;
    const PathPlace place = ResolveBelow(root, relative, &there);
    if (place.kind != PathPlace::Kind::Inside)
        return kErrorAccessDenied;
    if (there)
        return kErrorAlreadyExists;  // nothing to make
    if (!makes_)
        return kErrorAccessDenied;
    std::vector<std::string> names = NamesBelow(root, place.resolved);
    if (names.empty())
        return kErrorAlreadyExists;  // the folder itself
    const std::string last = names.back();
    names.pop_back();
    bool made = false;
    const int parent = OpenFolderBelow(kept_->folder(root), names, true, handOver, &made);
    if (parent < 0)
        return FolderErrorOf(errno);
    uint32_t result = made ? kErrorSuccess : kErrorAlreadyExists;
    if (::mkdirat(parent, last.c_str(), 0777) == 0) {
        const int folder = ::openat(parent, last.c_str(), kFolderStep);
        if (folder >= 0 && handOver != nullptr)
            HandOverOpened(folder, *handOver);
        if (folder >= 0)
            (void)::close(folder);
        result = kErrorSuccess;
    } else {
        struct stat st {};
        const int error = errno;
        if (error != EEXIST)
            result = FolderErrorOf(error);
        else if (::fstatat(parent, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            result = FolderErrorOf(errno);
        else if (!S_ISDIR(st.st_mode))
            result = S_ISLNK(st.st_mode) ? kErrorAccessDenied : kErrorFileExists;
    }
    (void)::close(parent);
    return result;
}

AppendOutcome OwnFolder::append(const std::string& relative, std::string_view bytes,
                                const RefusedFile& refused, const HandOver* handOver) {
    AppendOutcome outcome;
    std::vector<Kept::File>& files = kept_->files;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->relative != relative)
            continue;
        if (Kept::stillNamed(*it)) {
            outcome.writeError = WriteAppended(it->fd, bytes);
            return outcome;
        }
        Kept::close(*it);
        files.erase(it);
        break;
    }
    // The file anew: the path resolved and checked, its folder opened step
    // by step (the folders missing on the way made, as makeFolders makes
    // them), the file itself never through a link at its name.
    const std::string& root = this->root();
    const PathPlace place = ResolveBelow(root, relative);
    std::vector<std::string> names = NamesBelow(root, place.resolved);
    if (place.kind != PathPlace::Kind::Inside || place.link || names.empty()) {
        outcome.openError = kErrorAccessDenied;
        return outcome;
    }
    const std::string name = names.back();
    names.pop_back();
    bool made = false;
    const int folder = OpenFolderBelow(kept_->folder(root), names, makes_, handOver, &made);
    if (folder < 0) {
        outcome.openError = AppendErrorOf(errno);
        return outcome;
    }
    const int fd = OpenToAppend(folder, name.c_str(), true, makes_, refused, &outcome.created,
                                &outcome.openError);
    if (fd < 0) {
        (void)::close(folder);
        return outcome;
    }
    if (outcome.created && handOver != nullptr)
        HandOverOpened(fd, *handOver);
    outcome.writeError = WriteAppended(fd, bytes);
    // A regular file stays open for the next line; a FIFO or a device,
    // whose reader may go, is opened for each.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        files.push_back(Kept::File{relative, folder, name, fd, st.st_dev, st.st_ino});
        return outcome;
    }
    if (::close(fd) != 0 && outcome.writeError == kErrorSuccess)
        outcome.writeError = AppendErrorOf(errno);
    (void)::close(folder);
    return outcome;
}

}  // namespace platform
