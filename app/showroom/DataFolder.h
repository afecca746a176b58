#pragma once

#include <filesystem>
#include <string>

// Where the game keeps the player's store and save: $XDG_DATA_HOME/showroom, else ~/.local/share/showroom,
// unless the command line names a folder.
std::filesystem::path ResolveDataFolder(const std::string& override);
