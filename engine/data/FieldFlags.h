#pragma once

#include <cstdint>

namespace engine {

// What a reflected field is for. Designer fields are set in scene and template files, saved fields go into
// the save file, run-time fields are state that only dumps and tools read.
enum FieldFlags : uint32_t {
    FIELD_DESIGNER = 1u << 0,
    FIELD_SAVED = 1u << 1,
    FIELD_RUNTIME = 1u << 2,
};

// Inclusive bounds of a whole-number field (see TypeBuilder).
struct FieldRange {
    int64_t min;
    int64_t max;
};

} // namespace engine
