#pragma once

#include "engine/data/TypeInfo.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The data folder the game reads at run time (scenes, templates, the settings asset).
class Assets {
public:
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // Reads a JSON file below the root ("scenes/Gameplay.json"). A missing or broken file is logged with its
    // name and the place of the error, and reads as nothing; no input makes it throw (see JsonReader).
    static std::optional<Json> LoadJson(const std::string& relativePath);
    static std::optional<Json> ParseJson(const std::string& text, const std::string& fileForErrors);
    static bool Exists(const std::string& relativePath);
};

} // namespace engine
