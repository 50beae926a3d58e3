// A folder of the caller's own on Windows (the emulated host's folder).
// The file calls open a path only whole, following its links and junctions
// (and wine follows the POSIX system's links without showing them), so a
// path is judged by where the system says it leads: the final path of what
// it names must lie in the folder's own. A file or folder made through a
// link put on the way after that check is found outside once made, and
// taken back. Where the system cannot tell a final path (wine, for a path
// longer than MAX_PATH), the path's own text stands. Nothing is handed
// over: Windows files keep their folder's permissions. A log on a disk
// stays open from one line to the next (AppendToKept).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/windows/append_windows.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string Joined(const std::string& folder, const std::string& name) {
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return separated ? folder + name : folder + '\\' + name;
}

// The file or folder at `path` opened to be asked about (and, with
// `remove`, to be removed), links followed; INVALID_HANDLE_VALUE when none
// is there.
HANDLE OpenToAsk(const std::string& path, bool remove = false) {
    return CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES | (remove ? DELETE : 0),
                       kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The system's path of what `path` names, links followed; empty when
// nothing is there.
std::wstring FinalPathAt(const std::string& path) {
    HANDLE file = OpenToAsk(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring final = FinalPathOf(file);
    CloseHandle(file);
    return final;
}

// The folder's own system's path; as spelled when the system cannot tell.
std::wstring FolderPath(const std::string& folder) {
    std::wstring final = FinalPathAt(folder);
    return final.empty() ? WideOfUtf8(folder) : final;
}

// A name as Windows takes it: without the dots and blanks that end it.
std::wstring NameAsTaken(const std::string& name) {
    std::wstring wide = WideOfUtf8(name);
    while (!wide.empty() && (wide.back() == L'.' || wide.back() == L' '))
        wide.pop_back();
    return wide;
}

uint32_t FolderErrorOf(DWORD error) {
    return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? kErrorPathNotFound
                                                                          : kErrorAccessDenied;
}

}  // namespace

PathPlace PlaceBelow(const std::string& folder, const std::string& relative) {
    PathPlace place;
    const std::wstring root = FolderPath(folder);
    const std::vector<std::string> names = PathNames(relative);
    // The names that are there lead where the system says; the rest are
    // made where the last of those lies.
    std::wstring at = root;
    std::string spelled = folder;
    size_t i = 0;
    for (; i < names.size(); ++i) {
        spelled = Joined(spelled, names[i]);
        const std::wstring final = FinalPathAt(spelled);
        if (final.empty())
            break;
        place.link = !SameWideName(LastName(final), NameAsTaken(names[i]));
        at = final;
    }
    for (; i < names.size(); ++i) {
        place.link = false;
        at += L'\\' + WideOfUtf8(names[i]);
    }
    place.kind = LiesInFolder(at, root) ? PathPlace::Kind::Inside : PathPlace::Kind::Outside;
    place.resolved = Utf8OfWide(at);
    return place;
}

// The folder's system's path, found when first needed (and in UTF-16), and
// the files kept open between appends, each with the path it was asked
// for by.
struct OwnFolder::Kept {
    std::string root;
    std::wstring wideRoot;
    struct File {
        std::string relative;
        KeptAppend append;
    };
    std::vector<File> files;

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() {
        for (const File& file : files)
            CloseKept(file.append);
    }
};

OwnFolder::OwnFolder(std::string folder) : folder_(std::move(folder)), kept_(new Kept) {}

OwnFolder::~OwnFolder() = default;

const std::string& OwnFolder::root() const {
    if (kept_->root.empty()) {
        kept_->wideRoot = FolderPath(folder_);
        kept_->root = Utf8OfWide(kept_->wideRoot);
    }
    return kept_->root;
}

bool OwnFolder::below(const std::string& path, std::string* relative) const {
    const std::wstring folder = WideOfUtf8(folder_);
    const std::wstring wide = WideOfUtf8(path);
    if (folder_.empty() || !LiesInFolder(wide, folder))
        return false;
    std::wstring rest = wide.substr(folder.size());
    while (!rest.empty() && (rest.front() == L'\\' || rest.front() == L'/'))
        rest.erase(0, 1);
    *relative = Utf8OfWide(rest);
    return true;
}

uint32_t OwnFolder::makeFolders(const std::string& relative, const HandOver*) {
    // Each name is judged before the next is made below it: the walk stops
    // at the first that leads out, having made nothing past it.
    (void)root();
    const std::wstring& root = kept_->wideRoot;
    const std::vector<std::string> names = PathNames(relative);
    bool made = false;
    std::string at = folder_;
    for (size_t i = 0; i < names.size(); ++i) {
        at = Joined(at, names[i]);
        const bool madeHere = makes_ && CreateDirectoryW(SystemPath(at).c_str(), nullptr) != FALSE;
        if (!madeHere && makes_ && GetLastError() != ERROR_ALREADY_EXISTS)
            return FolderErrorOf(GetLastError());
        // What the name leads to now: a folder inside, or one made outside
        // (through a link put there meanwhile), which is taken back.
        HANDLE folder = OpenToAsk(at, madeHere);
        if (folder == INVALID_HANDLE_VALUE)
            return FolderErrorOf(GetLastError());
        OpenFileFacts facts;
        const bool known = FactsOf(folder, &facts) && facts.disk;
        const std::wstring final = known ? FinalPathOf(folder) : std::wstring();
        const bool inside = known && (final.empty() || LiesInFolder(final, root));
        if (!inside && madeHere) {
            FILE_DISPOSITION_INFO gone = {TRUE};
            (void)SetFileInformationByHandle(folder, FileDispositionInfo, &gone, sizeof gone);
        }
        CloseHandle(folder);
        if (!inside)
            return kErrorAccessDenied;
        if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return i + 1 == names.size() ? kErrorFileExists : kErrorPathNotFound;
        made = made || madeHere;
    }
    return made ? kErrorSuccess : kErrorAlreadyExists;
}

AppendOutcome OwnFolder::append(const std::string& relative, std::string_view bytes,
                                const RefusedFile& refused, const HandOver* handOver) {
    AppendOutcome outcome;
    std::vector<Kept::File>& files = kept_->files;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->relative != relative)
            continue;
        if (AppendToKept(it->append, bytes, &outcome))
            return outcome;
        // Closed before the name is opened again: on Windows a file removed
        // while it is open may keep its name until its last handle goes.
        CloseKept(it->append);
        files.erase(it);
        break;
    }
    (void)root();
    const std::string path = Joined(folder_, relative);
    KeptAppend opened;
    outcome = AppendBelow(path.c_str(), bytes, true, makes_, kept_->wideRoot, refused, &opened);
    // A folder missing on the way is made as makeFolders makes it (asked
    // only then: each look at a name costs an open), and the file then.
    const size_t separator = relative.find_last_of("\\/");
    if (outcome.openError == kErrorPathNotFound && makes_ && separator != std::string::npos) {
        const uint32_t made = makeFolders(relative.substr(0, separator), handOver);
        if (made == kErrorSuccess || made == kErrorAlreadyExists)
            outcome =
                AppendBelow(path.c_str(), bytes, true, makes_, kept_->wideRoot, refused, &opened);
    }
    if (opened.file != INVALID_HANDLE_VALUE)
        files.push_back(Kept::File{relative, std::move(opened)});
    return outcome;
}

}  // namespace platform
