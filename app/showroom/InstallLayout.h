#pragma once

#include <filesystem>
#include <optional>

// Where an installed game keeps its data: <prefix>/share/showroom/assets beside <prefix>/bin/showroom. Empty
// when the executable does not sit in such a layout (a build folder), so the data of the source tree is used.
std::optional<std::filesystem::path> InstalledAssetsFolder();
