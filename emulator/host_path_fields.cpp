#include "emulator/host_path_fields.h"

#include <filesystem>
#include <system_error>

#include "emulator/host_paths.h"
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

bool climbs(const fs::path& path) {
    for (const fs::path& step : path) {
        if (step == "..")
            return true;
    }
    return false;
}

// Whether `path` is the file `other` names: the system follows the links
// of both and compares the files (a hard link, or another case of a name
// where names are alike in any case, is the same file too).
bool sameFile(const fs::path& path, const std::string& other) {
    std::error_code error;
    return fs::equivalent(path, pathOf(other), error) && !error;
}

// What is wrong with the path `text`; empty when it is sound.
std::string problemOf(const std::string& text, const std::string& folder, const std::string& file) {
    const fs::path path = pathOf(text);
    if (path.has_root_name() || path.has_root_directory())
        return "expected a path relative to the host file's folder, not \"" + text + "\"";
    if (climbs(path))
        return "expected a path inside the host file's folder, without \"..\", not \"" + text +
               "\"";
    if (file.empty())
        return std::string();
    const fs::path placed = pathOf(folder) / path;
    if (sameFile(placed, file))
        return "names the host file itself";
    if (sameFile(placed, file + ".lock"))
        return "names the host file's lock file";
    return std::string();
}

}  // namespace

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
