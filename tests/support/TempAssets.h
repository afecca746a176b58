#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace engine {

// A private assets folder for one test: engine::Assets reads from it while this lives, and the previous root
// comes back afterwards.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes text to a file below the folder ("scenes/Alpha.json"), making its folders.
    void Write(const std::string& relativePath, const std::string& text) const;
    const std::filesystem::path& Root() const { return folder_.Path(); }

private:
    TempFolder folder_{"assets"};
    std::filesystem::path previous_;
};

} // namespace engine
