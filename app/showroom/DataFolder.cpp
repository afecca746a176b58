/*
 * Tries the override, XDG_DATA_HOME, HOME and the working directory in that order, treating an
 * empty variable as unset; it only builds the path and creates nothing.
 */
#include "app/showroom/DataFolder.h"

#include <cstdlib>

std::filesystem::path ResolveDataFolder(const std::string& override) {
    if (!override.empty()) {
        return override;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "showroom";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "showroom";
    }
    return std::filesystem::current_path() / "showroom-data";
}
