#include "emulator/host_path_fields.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "emulator/host_paths.h"
#include "platform/host_files.h"
#include "platform/host_system.h"
#include "platform/store_paths.h"

namespace emulator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A path field and the object that holds it.
struct PathField {
    const char* object;  // null: the top level
    const char* name;
    const char* shown;  // as an error names it
    bool file;          // it names a file (a log), not a folder
};

const PathField kPathFields[] = {
    {nullptr, "request_log", "request_log", true},
    {"machine", "common_app_data", "machine.common_app_data", false},
    {"machine", "windows_directory", "machine.windows_directory", false},
};

const std::string* textField(const json& state, const PathField& field) {
    const json* object = &state;
    if (field.object != nullptr) {
        auto it = state.find(field.object);
        if (it == state.end() || !it->is_object())
            return nullptr;
        object = &*it;
    }
    auto it = object->find(field.name);
    return it != object->end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Whether the text names a root or a drive, on any system: a host file
// means the same machine whichever build reads it (C:\x, C:x,
// \\server\share and /x are no paths inside the host folder).
bool rooted(const std::string& text, const fs::path& path) {
    const bool drive =
        text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
    return drive || (!text.empty() && (text[0] == '/' || text[0] == '\\')) ||
           path.has_root_name() || path.has_root_directory();
}

// The device a step of the text names on Windows (CON, PRN, AUX, NUL,
// COM0 to COM9, LPT0 to LPT9, in any case, whatever follows a dot), which
// is no file of the host folder; empty when none does.
std::string deviceIn(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("/\\", start), text.size());
        std::string name = text.substr(start, std::min(text.find('.', start), end) - start);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool numbered = name.size() == 4 &&
                              (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
                              std::isdigit(static_cast<unsigned char>(name[3])) != 0;
        if (numbered || name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
            return name;
        start = end + 1;
    }
    return std::string();
}

// Whether a step of the text is "..", with either separator.
bool climbs(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("/\\", start), text.size());
        if (text.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The store's own files: the host file, its lock file and the temporary
// file its new versions are written to, which is there only while one is
// written (its name alone is compared). The files that stay are asked
// for their identity once, when a path leads to a file that is there.
class StoreFiles {
  public:
    explicit StoreFiles(const std::string& file)
        : files_{OwnFile(file, "names the host file itself", true),
                 OwnFile(file + ".lock", "names the host file's lock file", true),
                 OwnFile(file + ".tmp", "names the host file's temporary file", false)} {}

    // The problem of a path whose links lead to `resolved`: it names one of
    // the files (in any spelling, or as its second name, a hard link).
    const char* problemAt(const std::string& resolved) {
        for (const OwnFile& own : files_) {
            // On Windows names alike in any case are one ("HÔTE.JSON" is
            // "hôte.json"), and a name means itself without the dots and
            // blanks that end it ("host.json.tmp." is "host.json.tmp").
            if (platform::SameFileName(resolved, own.path))
                return own.problem;
        }
        platform::FileIdentity there;
        if (!platform::IdentityOf(resolved.c_str(), &there))
            return nullptr;
        for (OwnFile& own : files_) {
            if (!own.stays)
                continue;
            if (!own.asked)
                own.known = platform::IdentityOf(own.path.c_str(), &own.identity);
            own.asked = true;
            if (own.known && own.identity == there)
                return own.problem;
        }
        return nullptr;
    }

  private:
    struct OwnFile {
        OwnFile(std::string path, const char* problem, bool stays)
            : path(std::move(path)), problem(problem), stays(stays) {}

        std::string path;
        const char* problem;
        bool stays;  // a file that stays: asked for by its identity too
        bool asked = false;
        bool known = false;
        platform::FileIdentity identity;
    };
    OwnFile files_[3];
};

// What stands where a log at `text` (below `folder`, its links inside
// followed) is to lie: a folder at its name, or something other than a
// folder on its way; empty when nothing does. Names not there yet are
// made, the folders on the way too.
std::string logPlaceProblem(const std::string& text, const std::string& folder) {
    const std::vector<std::string> names = platform::PathNames(text);
    if (names.empty()) {
        // The host folder itself; an empty text names no log at all.
        return text.empty() ? std::string() : "names a folder, not a file, in \"" + text + "\"";
    }
    fs::path at = pathOf(folder);
    std::string way;
    for (size_t i = 0; i < names.size(); ++i) {
        at /= pathOf(names[i]);
        way += (way.empty() ? "" : "/") + names[i];
        std::error_code unknown;
        const fs::file_status status = fs::status(at, unknown);
        if (!fs::exists(status))
            return std::string();
        const bool last = i + 1 == names.size();
        if (last && fs::is_directory(status))
            return "names a folder, not a file, in \"" + text + "\"";
        if (!last && !fs::is_directory(status))
            return "names no file: \"" + way + "\" on its way is no folder";
    }
    return std::string();
}

// What is wrong with the path `text`; empty when it is sound. `store`: the
// store's own files (null for a host held in memory).
std::string problemOf(const std::string& text, const std::string& folder, StoreFiles* store,
                      bool log) {
    // A NUL would end the name the system is given: the rest of the text
    // would name nothing.
    if (text.find('\0') != std::string::npos)
        return "names no file: it holds a NUL character";
    if (rooted(text, pathOf(text)))
        return "expected a path relative to the host file's folder, not \"" + text + "\"";
    if (climbs(text))
        return "expected a path inside the host file's folder, without \"..\", not \"" + text +
               "\"";
    if (const std::string device = deviceIn(text); !device.empty())
        return "names the device " + device + ", not a file, in \"" + text + "\"";
    // Where the path leads once its links are followed: round in a loop, to
    // one of the store's files, out of the host folder, or, for a log, to a
    // link at its own name (a log is never written through one).
    const platform::PathPlace place = platform::PlaceBelow(folder, text);
    if (place.kind == platform::PathPlace::Kind::Loop)
        return "names no file: its symbolic links go round in a loop";
    if (const char* own = store != nullptr ? store->problemAt(place.resolved) : nullptr)
        return own;
    if (place.kind == platform::PathPlace::Kind::Outside)
        return "leads out of the host file's folder through a symbolic link, to \"" +
               place.resolved + "\"";
    if (log && place.link)
        return "names a symbolic link, which the log is never written through, in \"" + text + "\"";
    return log ? logPlaceProblem(text, folder) : std::string();
}

}  // namespace

void checkHostPaths(const json& state, const std::string& folder, const std::string& file,
                    const std::string& name) {
    std::optional<StoreFiles> store;
    if (!file.empty())
        store.emplace(file);
    for (const PathField& field : kPathFields) {
        const std::string* text = textField(state, field);
        if (text == nullptr)
            continue;
        const std::string problem = problemOf(*text, folder, store ? &*store : nullptr, field.file);
        if (!problem.empty())
            throw platform::HostUnusable(name + ": " + field.shown + ": " + problem);
    }
}

}  // namespace emulator
