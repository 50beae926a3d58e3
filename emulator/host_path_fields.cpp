#include "emulator/host_path_fields.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "emulator/host_paths.h"
#include "emulator/host_store.h"
#include "platform/host_system.h"

namespace emulator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A path field and the object that holds it.
struct PathField {
    const char* object;  // null: the top level
    const char* name;
    const char* shown;  // as an error names it
};

const PathField kPathFields[] = {
    {nullptr, "request_log", "request_log"},
    {"machine", "common_app_data", "machine.common_app_data"},
    {"machine", "windows_directory", "machine.windows_directory"},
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

// What is wrong with the path `text`; empty when it is sound.
std::string problemOf(const std::string& text, const std::string& folder, const std::string& file) {
    const fs::path path = pathOf(text);
    if (rooted(text, path))
        return "expected a path relative to the host file's folder, not \"" + text + "\"";
    if (climbs(text))
        return "expected a path inside the host file's folder, without \"..\", not \"" + text +
               "\"";
    if (file.empty())
        return std::string();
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
    const FileName placed(textOf(pathOf(folder) / path));
    for (const OwnFile& own : ownFiles) {
        if (placed.names(own.path))
            return own.problem;
    }
    return std::string();
}

}  // namespace

FileName::FileName(const std::string& path) {
    std::error_code error;
    absolute_ = fs::absolute(pathOf(path), error);
    if (!error)
        named_ = fileNamed(path);
}

bool FileName::names(const std::string& file) const {
    if (named_.empty())
        return false;
    // The same file, links followed (a hard link, or another case of a
    // name where names are alike in any case, is the same file too)...
    std::error_code error;
    if (fs::equivalent(absolute_, pathOf(file), error) && !error)
        return true;
        // ...or, for a file not there yet, the same name once the links on the
        // way are followed.
#ifdef _WIN32
    // Names alike in any case name one file.
    return named_.size() == file.size() &&
           std::equal(named_.begin(), named_.end(), file.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
#else
    return named_ == file;
#endif
}

void checkHostPaths(const json& state, const std::string& folder, const std::string& file,
                    const std::string& name) {
    for (const PathField& field : kPathFields) {
        const std::string* text = textField(state, field);
        if (text == nullptr)
            continue;
        const std::string problem = problemOf(*text, folder, file);
        if (!problem.empty())
            throw platform::HostUnusable(name + ": " + field.shown + ": " + problem);
    }
}

}  // namespace emulator
