#pragma once

namespace engine {

// The save file lives in the data folder under this name.
inline constexpr const char* SAVE_FILE_NAME = "save.json";
// Names the file as ours, so a stray JSON file is never taken for a save.
inline constexpr const char* SAVE_MAGIC = "showroom-save";
// One constant per change of the file's layout. A reader takes FIRST to CURRENT and upgrades older layouts;
// a file from a newer game is refused rather than half understood.
inline constexpr int SAVE_FORMAT_FIRST = 1;
inline constexpr int SAVE_FORMAT_CURRENT = SAVE_FORMAT_FIRST;

} // namespace engine
