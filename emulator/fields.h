// Reads of host-file fields that never throw: a field that is missing, or
// of another type than the reader takes, reads as the fallback. (Numbers:
// numberField in emulator/faults.h.)
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace emulator {

// The field `key` of `object`; null when `object` is no object or has no
// such field. It looks in the object's own map: the emulator reads fields
// on every request, and json::find would build and compare json iterators
// for each.
[[nodiscard]] inline const nlohmann::json* member(const nlohmann::json& object,
                                                  std::string_view key) {
    const auto* fields = object.get_ptr<const nlohmann::json::object_t*>();
    if (fields == nullptr)
        return nullptr;
    const auto it = fields->find(key);
    return it != fields->end() ? &it->second : nullptr;
}

// The same of an object that may be changed.
[[nodiscard]] inline nlohmann::json* member(nlohmann::json& object, std::string_view key) {
    return const_cast<nlohmann::json*>(member(std::as_const(object), key));
}

// A text field.
[[nodiscard]] inline std::string textField(const nlohmann::json& object, std::string_view key,
                                           const std::string& fallback) {
    const nlohmann::json* field = member(object, key);
    return field != nullptr && field->is_string() ? field->get<std::string>() : fallback;
}

// A true-or-false field; a number stands for true when it is not 0.
[[nodiscard]] inline bool flagField(const nlohmann::json& object, std::string_view key,
                                    bool fallback) {
    const nlohmann::json* field = member(object, key);
    if (field == nullptr)
        return fallback;
    if (field->is_boolean())
        return field->get<bool>();
    if (field->is_number_integer())
        return field->get<int64_t>() != 0;
    return fallback;
}

// The machine's list of controllers in a host state ("machine",
// "controllers"); null when there is none.
template <typename Json>
[[nodiscard]] Json* controllersOf(Json& state) {
    if (!state.is_object())
        return nullptr;
    auto machine = state.find("machine");
    if (machine == state.end() || !machine->is_object())
        return nullptr;
    auto controllers = machine->find("controllers");
    return controllers != machine->end() && controllers->is_array() ? &*controllers : nullptr;
}

}  // namespace emulator
