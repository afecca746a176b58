#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Insertion-ordered, so fields are written in declaration order. Headers that only pass JSON values along
// include this; code that reads or writes them includes <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;

} // namespace engine
