#include "tests/support/TempAssets.h"

#include "engine/data/Assets.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {

TempAssets::TempAssets() : previous_(Assets::Root()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "assets";
    root_ = std::filesystem::temp_directory_path() /
            ("showroom-assets-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Assets::SetRoot(root_);
}

TempAssets::~TempAssets() {
    Assets::SetRoot(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace engine
