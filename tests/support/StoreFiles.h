#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What tests need to look into the preference store's files: the copies kept aside in a folder, the save a
// copy holds, and a save put into a store as a damaged file would hold it.
namespace storefiles {

// Copies of "prefs.sqlite" kept aside in the folder, sorted, without their companions.
std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& folder);
std::optional<std::string> SaveIn(const std::filesystem::path& storeCopy, const std::string& scene);
void PutSave(engine::PreferenceStore& store, const std::string& scene, const std::string& text);

// Holds the store's lock as another copy of the game would; the stores of this process must be closed first.
class OtherCopy {
public:
    explicit OtherCopy(const std::filesystem::path& storeFile);
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool Holds() const { return holds_; }

private:
    int fd_ = -1;
    bool holds_ = false;
};

} // namespace storefiles
