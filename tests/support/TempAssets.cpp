/*
 * Swaps the process-wide assets root for a temporary folder and puts the old one back on
 * destruction, so nested instances must end in reverse order.
 */
#include "tests/support/TempAssets.h"

#include "engine/data/Assets.h"

#include <fstream>

namespace engine {

TempAssets::TempAssets() : previous_(Assets::Root()) {
    Assets::SetRoot(folder_.Path());
}

TempAssets::~TempAssets() {
    Assets::SetRoot(previous_);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = folder_.Path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace engine
