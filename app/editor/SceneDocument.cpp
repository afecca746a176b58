/*
 * Opens a scene or settings file as JSON and writes it back in the layout it was found in. Open
 * checks the path and the shape of the content before a document exists, and reports a failure
 * through the error text. Save hands the file's place below the asset root to SaveTo, which writes
 * a temporary file, flushes it and renames it over the target.
 */
#include "app/editor/SceneDocument.h"

#include "app/editor/JsonLayout.h"
#include "engine/data/Assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace editor {

std::optional<SceneDocument> SceneDocument::Open(const std::string& relativePath, std::string& error) {
    const bool scene = relativePath.rfind("scenes/", 0) == 0;
    const bool settings = relativePath.rfind("settings/", 0) == 0;
    if ((!scene && !settings) || relativePath.find("..") != std::string::npos ||
        !relativePath.ends_with(".json")) {
        error = "'" + relativePath + "' is neither scenes/NAME.json nor settings/NAME.json";
        return std::nullopt;
    }
    std::optional<engine::Json> root = engine::Assets::LoadJson(relativePath);
    if (!root) {
        error = relativePath + " is missing or is not JSON (see the log)";
        return std::nullopt;
    }
    if (!root->is_object() || (scene && (!root->contains("objects") || !(*root)["objects"].is_array()))) {
        error = relativePath + (scene ? " has no \"objects\" list" : " is not an object of settings");
        return std::nullopt;
    }
    // The raw text is read again because parsed JSON no longer shows its layout. Just an exact
    // match with the expanded form counts as Expanded; a file that differs by one space is saved
    // in the Tools layout.
    std::ifstream file(engine::Assets::Root() / relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const Layout layout = text.str() == JsonLayout::WriteExpanded(*root) ? Layout::Expanded : Layout::Tools;
    return SceneDocument(scene ? Kind::Scene : Kind::Settings, relativePath, std::move(*root), layout);
}

SceneDocument::SceneDocument(Kind kind, std::string relativePath, engine::Json root, Layout layout)
    : kind_(kind), relativePath_(std::move(relativePath)), root_(std::move(root)), layout_(layout) {}

std::string SceneDocument::Name() const {
    return std::filesystem::path(relativePath_).stem().string();
}

bool SceneDocument::Save(std::string& error) const {
    return SaveTo(engine::Assets::Root() / relativePath_, error);
}

bool SceneDocument::SaveTo(const std::filesystem::path& file, std::string& error) const {
    const std::string text =
        layout_ == Layout::Expanded ? JsonLayout::WriteExpanded(root_) : JsonLayout::Write(root_);
    // It sits in the same directory as the target because a rename replaces a file in one step
    // only within one file system.
    const std::filesystem::path temporary = file.string() + ".saving";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from what was written; a
        // call interrupted by a signal is tried again.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
            ::close(fd);
            std::remove(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The result is kept rather than returned on, so that the descriptor is closed even when the
    // flush fails.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        error = "cannot flush " + temporary.string() + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file.string() + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace editor
