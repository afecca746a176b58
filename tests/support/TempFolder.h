#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An empty folder of this process and test, removed again at the end, so tests run side by side (ctest runs
// them in parallel, and several checkouts may test on one machine) never share files.
class TempFolder {
public:
    explicit TempFolder(const std::string& purpose);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace engine
