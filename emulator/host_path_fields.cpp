#include "emulator/host_path_fields.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "emulator/host_paths.h"
#include "emulator/host_store.h"
#include "platform/host_files.h"
#include "platform/host_system.h"

namespace emulator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char kLoop[] = "names no file: its symbolic links go round in a loop";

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

// What is wrong with the place the path leads to once its links are
// followed: out of the host folder, round in a loop, or, for a log, a link
// at its own name (a log is never written through one); empty when nothing.
std::string placeProblem(const std::string& text, const std::string& folder, bool log) {
    const platform::PathPlace place = platform::PlaceBelow(folder, text);
    switch (place.kind) {
        case platform::PathPlace::Kind::Loop:
            return kLoop;
        case platform::PathPlace::Kind::Outside:
            return "leads out of the host file's folder through a symbolic link, to \"" +
                   place.resolved + "\"";
        case platform::PathPlace::Kind::Inside:
            break;
    }
    if (log && place.link)
        return "names a symbolic link, which the log is never written through, in \"" + text + "\"";
    return std::string();
}

// What is wrong with the path `text`; empty when it is sound.
std::string problemOf(const std::string& text, const std::string& folder, const std::string& file,
                      bool log) {
    // A NUL would end the name the system is given: the rest of the text
    // would name nothing.
    if (text.find('\0') != std::string::npos)
        return "names no file: it holds a NUL character";
    const fs::path path = pathOf(text);
    if (rooted(text, path))
        return "expected a path relative to the host file's folder, not \"" + text + "\"";
    if (climbs(text))
        return "expected a path inside the host file's folder, without \"..\", not \"" + text +
               "\"";
    if (const std::string device = deviceIn(text); !device.empty())
        return "names the device " + device + ", not a file, in \"" + text + "\"";
    if (file.empty())
        return placeProblem(text, folder, log);
    // The store's own files: the host file, its lock file and the
    // temporary file its new versions are written to (which is there only
    // while one is written: its name is compared).
    struct OwnFile {
        std::string path;
        const char* problem;
    };
    const OwnFile ownFiles[] = {
        {file, "names the host file itself"},
        {file + ".lock", "names the host file's lock file"},
        {file + ".tmp", "names the host file's temporary file"},
    };
    try {
        const FileName placed(textOf(pathOf(folder) / path));
        for (const OwnFile& own : ownFiles) {
            if (placed.names(own.path))
                return own.problem;
        }
    } catch (const platform::HostUnusable&) {
        // Its links cannot be followed to a file (a loop).
        return kLoop;
    }
    return placeProblem(text, folder, log);
}

}  // namespace

namespace {

// Whether two names are one file's. On Windows names alike in any case
// are ("HÔTE.JSON" is "hôte.json"), and a name means itself without the
// dots and blanks that end it ("host.json.tmp." is "host.json.tmp").
bool sameName(std::string a, std::string b) {
#ifdef _WIN32
    for (std::string* name : {&a, &b}) {
        while (!name->empty() && (name->back() == '.' || name->back() == ' '))
            name->pop_back();
    }
#endif
    return samePath(a, b);
}

}  // namespace

FileName::FileName(const std::string& path) {
    std::error_code error;
    absolute_ = fs::absolute(pathOf(path), error);
    if (error)
        return;
    known_ = true;
    there_ = fs::exists(fs::status(absolute_, error));
    link_ = fs::is_symlink(fs::symlink_status(absolute_, error));
}

bool FileName::names(const std::string& file) const {
    if (!known_)
        return false;
    // A file that is there is the same file, links followed (a hard link,
    // or another case of a name where names are alike in any case), or
    // another.
    std::error_code error;
    if (there_)
        return fs::equivalent(absolute_, pathOf(file), error) && !error;
    // One that is not there yet names it once the links on the way are
    // followed: a link, or a path with the same last name.
    if (!link_ && !sameName(textOf(absolute_.filename()), textOf(pathOf(file).filename())))
        return false;
    if (named_.empty())
        named_ = fileNamed(textOf(absolute_));
    return sameName(named_, file);
}

void checkHostPaths(const json& state, const std::string& folder, const std::string& file,
                    const std::string& name) {
    for (const PathField& field : kPathFields) {
        const std::string* text = textField(state, field);
        if (text == nullptr)
            continue;
        const std::string problem = problemOf(*text, folder, file, field.file);
        if (!problem.empty())
            throw platform::HostUnusable(name + ": " + field.shown + ": " + problem);
    }
}

}  // namespace emulator
