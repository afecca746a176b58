/*
 * Finds the assets from the executable's own path through Linux's /proc/self/exe:
 * /usr/bin/showroom leads to /usr/share/showroom/assets, accepted only if it holds
 * scenes/build.json.
 */
#include "app/showroom/InstallLayout.h"

std::optional<std::filesystem::path> InstalledAssetsFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    const auto assets = executable.parent_path().parent_path() / "share" / "showroom" / "assets";
    if (!std::filesystem::is_regular_file(assets / "scenes" / "build.json", error)) {
        return std::nullopt;
    }
    return assets;
}
