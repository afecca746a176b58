/*
 * Locates the data folder and loads JSON from it. LoadJson reads a whole file below the root and
 * passes its text to ParseJson, which logs a parse error under the given name. Lookups share one
 * root, which SetRoot can replace.
 */
#include "engine/data/Assets.h"

#include "engine/core/Log.h"
#include "engine/data/JsonReader.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    // Set up once, on first use; changing the environment variable after that has no effect.
    static std::filesystem::path root = [] {
        if (const char* fromEnv = std::getenv("SHOWROOM_ASSETS")) {
            return std::filesystem::path(fromEnv);
        }
        return std::filesystem::path(SHOWROOM_ASSETS_DIR);
    }();
    return root;
}
} // namespace

std::filesystem::path Assets::Root() {
    return RootPath();
}

void Assets::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}

bool Assets::Exists(const std::string& relativePath) {
    return std::filesystem::is_regular_file(Root() / relativePath);
}

std::optional<Json> Assets::ParseJson(const std::string& text, const std::string& fileForErrors) {
    std::string error;
    std::optional<Json> json = JsonReader::Parse(text, error);
    if (!json) {
        Log().error("{}: {}", fileForErrors, error);
    }
    return json;
}

std::optional<Json> Assets::LoadJson(const std::string& relativePath) {
    const std::filesystem::path file = Root() / relativePath;
    // Binary mode gives the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log().error("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJson(buffer.str(), file.string());
}

} // namespace engine
