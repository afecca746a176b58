#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a crash at any moment leaves either the old file or the new one, never a part of
// either: the text goes to "<file>.tmp" in the same folder, is flushed to the disk, and is renamed over the
// file. On failure the old file is untouched, the temporary file is removed and error says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

} // namespace engine
