// Appending on Windows and the names of the files appended to, shared by
// AppendToFile and AppendToOwnFile (append_file_windows.cpp) and by an own
// folder's files (own_folder_windows.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace platform {

// The last name of a path, after its last separator.
inline std::wstring LastName(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Whether two names (or paths) are one for the system: alike in any case.
inline bool SameWideName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `path` is `folder` or lies in it (system's paths: the case of
// their letters aside).
inline bool LiesInFolder(const std::wstring& path, const std::wstring& folder) {
    if (path.size() < folder.size() || !SameWideName(path.substr(0, folder.size()), folder))
        return false;
    if (path.size() == folder.size() || folder.empty())
        return true;
    const wchar_t last = folder.back();
    const wchar_t next = path[folder.size()];
    return last == L'\\' || last == L'/' || next == L'\\' || next == L'/';
}

// An own file kept open from one append to the next (an own folder's log):
// the system's path it was opened by, its handle for appending and its
// number on the volume, and the folder it was found in, open to look up
// its name there.
struct KeptAppend {
    std::wstring path;
    HANDLE file = INVALID_HANDLE_VALUE;
    FileIdentity identity;
    HANDLE folder = INVALID_HANDLE_VALUE;
    std::wstring name;
};

// Closes a kept file's handles.
void CloseKept(const KeptAppend& kept);

// AppendToFile (`ownFile` false) or AppendToOwnFile, the own file lying in
// `folder` (its system's path, as FinalPathOf gives it; empty: anywhere):
// one that the name leads out of is not written, and taken back when this
// append made it. Without `make`, a missing file is not made. With `keep`,
// an own file on a disk stays open there for the next append
// (AppendToKept); a pipe or device, whose reader may go, is closed.
[[nodiscard]] AppendOutcome AppendBelow(const char* path, std::string_view bytes, bool ownFile,
                                        bool make, const std::wstring& folder,
                                        const RefusedFile& refused, KeptAppend* keep = nullptr);

// Appends `bytes` to a kept file when its name still leads to it, of that
// name alone: true, with the outcome of the write. False, with nothing
// written, when the name leads to another file or none, or the file gained
// another name: the file is then opened and judged anew (AppendBelow).
[[nodiscard]] bool AppendToKept(const KeptAppend& kept, std::string_view bytes,
                                AppendOutcome* outcome);

}  // namespace platform
