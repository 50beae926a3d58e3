// The paths of a store's files as the system takes them: a path's text
// (UTF-8 on every system, where std::filesystem holds UTF-16 on Windows),
// whether two texts name one file, the separator names are joined with,
// and where a path leads once the system resolves it. The store's rules on
// paths (which spellings name no host file, what a link may lead to) are
// its caller's (emulator/host_store.cpp); each binding
// (platform/linux/store_paths_linux.cpp,
// platform/windows/store_paths_windows.cpp) says how its system resolves.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/store_files.h"

namespace platform {

// The path a UTF-8 text names, and the UTF-8 text of a path.
[[nodiscard]] std::filesystem::path PathOfText(const std::string& text);
[[nodiscard]] std::string TextOfPath(const std::filesystem::path& path);

// Whether two paths (or names) are one by their text: on Windows alike in
// any case of any letter, elsewhere the same bytes.
[[nodiscard]] bool SamePath(const std::string& a, const std::string& b);

// Whether two paths (or names) name one file by their text as the system
// takes a name: on Windows alike in any case, and without the dots and
// blanks that end them ("HOST.json.tmp." is "host.json.tmp"); elsewhere
// the same bytes.
[[nodiscard]] bool SameFileName(const std::string& a, const std::string& b);

// The separator the system joins the names of a path with: a slash, on
// Windows a backslash (where a slash is one too).
[[nodiscard]] char PathSeparator();
[[nodiscard]] bool IsPathSeparator(char c);

// `spelled` made absolute from the current folder by its text. On Windows
// a path that starts with two separators is made whole by the system (a
// share's, "\\server\share\..." or "//server/share/..."), and one with the
// long-path prefix ("\\?\", "\\?\UNC\") or the device prefix ("\\.\C:\",
// "\\.\UNC\"), which std::filesystem does not know, loses it first.
[[nodiscard]] std::filesystem::path AbsolutePath(const std::string& spelled,
                                                 std::error_code& error);

// What an absolute path (from AbsolutePath) names by its text: a file's
// path; or a device, a name in the system's namespaces ("\\.\", "\\?\":
// NUL, CON, COM1, CONOUT$, "nul.json" in any folder, a volume); or a
// share's path that reaches no file on a share: a server alone
// ("\\server"), a share alone ("\\server\share"), a path without a
// server's or a share's name ("\\\server\share\file"). Only Windows has
// the last two; every POSIX path names a file ("//server" is a path at
// the root).
enum class PathKind { File, Device, NoFileOnShare };
[[nodiscard]] PathKind KindOfPath(const std::filesystem::path& absolute);

// The folder `folder` (absolute) as the system resolves it, ending with a
// separator: its links followed (POSIX: a link before the ".." after it;
// Windows shortens the text before it follows any link). Empty when the
// system cannot resolve it.
[[nodiscard]] std::string ResolvedFolder(const std::filesystem::path& folder);

// The file `path` names once the symbolic links at its last name are
// followed, each in turn, the folders on their way resolved as the system
// resolves them; a path that is no link, or leads to nothing yet, stays as
// far as it came. *link tells whether `path` itself is a link the system
// shows. A failure: links that go round (POSIX).
[[nodiscard]] StoreFailure FollowLinks(const std::string& path, std::string* target, bool* link);

}  // namespace platform
