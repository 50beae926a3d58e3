// The paths a host file holds ("request_log", and the machine's
// "common_app_data" and "windows_directory") name places on the emulated
// machine's system drive, the host file's folder: never a file elsewhere
// (by their text or through a link), nor the host file, its lock file or
// its temporary file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace emulator {

// Checks each path field of `state`: a path relative to `folder` (no root,
// no drive, on any system), without "..", without a NUL, that names neither
// `file` (the host file; empty for a host held in memory) nor its lock or
// temporary file, in any spelling, links followed, and that leads to a
// place inside `folder` once every link on the way is followed; the
// request log's own name is no link. Throws platform::HostUnusable
// ("<name>: <field>: <problem>") for the first that breaks a rule, before
// anything is written.
void checkHostPaths(const nlohmann::json& state, const std::string& folder, const std::string& file,
                    const std::string& name);

}  // namespace emulator
