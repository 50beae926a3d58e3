// A store's paths on a POSIX system: texts of bytes, compared byte for byte,
// resolved by the system, links before the ".." that follow them.
#include <cerrno>
#include <cstdlib>

#include "platform/store_paths.h"

namespace platform {

namespace fs = std::filesystem;

fs::path PathOfText(const std::string& text) {
    return fs::path(text);
}

std::string TextOfPath(const fs::path& path) {
    return path.string();
}

bool SamePath(const std::string& a, const std::string& b) {
    return a == b;
}

bool SameFileName(const std::string& a, const std::string& b) {
    return a == b;
}

char PathSeparator() {
    return '/';
}

bool IsPathSeparator(char c) {
    return c == '/';
}

fs::path AbsolutePath(const std::string& spelled, std::error_code& error) {
    return fs::absolute(PathOfText(spelled), error);
}

PathKind KindOfPath(const fs::path&) {
    return PathKind::File;
}

std::string ResolvedFolder(const fs::path& folder) {
    char* resolved = ::realpath(TextOfPath(folder).c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string path(resolved);
    std::free(resolved);
    if (path.back() != '/')
        path += '/';
    return path;
}

StoreFailure FollowLinks(const std::string& path, std::string* target, bool* link) {
    // As many links as the system itself follows in one path.
    constexpr int kMaxLinks = 40;
    fs::path current = PathOfText(path);
    *link = false;
    for (int links = 0; links < kMaxLinks; ++links) {
        *target = TextOfPath(current);
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return StoreFailure{};
        *link = true;
        const fs::path to = fs::read_symlink(current, error);
        if (error)
            return StoreFailure{};  // reading the file tells why
        const fs::path next = to.is_absolute() ? to : current.parent_path() / to;
        // The folders on the way are resolved as the system resolves them
        // (a ".." after a linked folder included); the last name may be a
        // link again, or name no file yet.
        const fs::path resolved = fs::weakly_canonical(next, error);
        // Folders the system cannot resolve are left as spelled: reading
        // the file tells why.
        current = error ? next : resolved;
    }
    return StoreFailure{StoreFailure::Kind::Other, ELOOP};
}

}  // namespace platform
