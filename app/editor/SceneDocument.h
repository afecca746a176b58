#pragma once

#include "engine/data/TypeInfo.h"

#include <filesystem>
#include <optional>
#include <string>

namespace editor {

// A data file open in the editor: a scene ("scenes/NAME.json") or a settings asset ("settings/NAME.json"),
// held as the file's own JSON so that saving keeps its field order, its template overrides and everything the
// editor never touched.
class SceneDocument {
public:
    enum class Kind { Scene, Settings };
    // How the file is laid out, kept on saving so a save changes only the lines of what was edited.
    enum class Layout { Tools, Expanded };

    // Reads a file below the asset root. Nothing, with the reason, when it is missing, broken or not of its
    // kind's shape (a scene needs its "objects" list, a settings asset is an object of fields).
    static std::optional<SceneDocument> Open(const std::string& relativePath, std::string& error);
    SceneDocument(Kind kind, std::string relativePath, engine::Json root, Layout layout = Layout::Tools);

    Kind GetKind() const { return kind_; }
    const std::string& RelativePath() const { return relativePath_; }
    // "Gameplay" for "scenes/Gameplay.json".
    std::string Name() const;
    engine::Json& Root() { return root_; }
    const engine::Json& Root() const { return root_; }

    // Writes the file beside itself under a temporary name, flushes it to the disk and renames it over the
    // old one, so a crash leaves the old file or the new one, never half of either. False with the reason.
    bool Save(std::string& error) const;
    bool SaveTo(const std::filesystem::path& file, std::string& error) const;

private:
    Kind kind_;
    std::string relativePath_;
    engine::Json root_;
    Layout layout_;
};

} // namespace editor
