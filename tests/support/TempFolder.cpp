/*
 * Makes and removes a temporary folder named after its purpose, the process id and the running
 * test.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {

TempFolder::TempFolder(const std::string& purpose) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    path_ = std::filesystem::temp_directory_path() /
            ("showroom-" + purpose + "-" + std::to_string(::getpid()) + "-" + name);
    // Purposes must differ within one test: an equal path would make this line empty the earlier
    // folder.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace engine
