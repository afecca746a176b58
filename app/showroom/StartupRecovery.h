#pragma once

#include <filesystem>

namespace engine {
class World;
}

// Puts the data folder's store and save into the World for this run. A store or save that ended the last
// start while it was loading (its load marker is still there) is set aside, with the older save.json, before
// anything reads it; a store that opening finds damaged goes aside with that save.json too. Each case is
// logged with the names of the copies kept and left as a notice for the player.
void OpenDataFolder(engine::World& world, const std::filesystem::path& dataFolder);
