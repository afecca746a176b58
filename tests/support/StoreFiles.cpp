/*
 * Reads and plants saves in preference stores, and contends for a store's lock file from outside
 * the store class. The lock is tried once, on construction, and kept by an open descriptor until
 * destruction.
 */
#include "tests/support/StoreFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace storefiles {

std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // SQLite appends -wal and -shm to a database's name, so the prefix alone would also match
        // those companions.
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> SaveIn(const std::filesystem::path& storeCopy, const std::string& scene) {
    return engine::PreferenceStore::OpenFile(storeCopy)->SavedScene(scene);
}

void PutSave(engine::PreferenceStore& store, const std::string& scene, const std::string& text) {
    store.StageSave(scene, text);
    store.Flush();
}

OtherCopy::OtherCopy(const std::filesystem::path& storeFile) {
    const std::string lockFile = storeFile.string() + ".lock";
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the test; Holds() then
    // answers false.
    holds_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

OtherCopy::~OtherCopy() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace storefiles
