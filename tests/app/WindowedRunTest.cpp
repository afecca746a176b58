// Runs the real executable with a real GL context but no display (SDL's offscreen driver over Mesa), the way
// CI machines have it.
#include "app/showroom/Launcher.h"
#include "app/showroom/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Tests build unoptimised, where the decoder's SIMD paths do not compile; the plain one reads a screenshot
// back.
#define STBI_NO_SIMD
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string err;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    }
    // How many colours every second pixel of every second row shows, and the share of the commonest.
    struct Spread {
        size_t colours = 0;
        double largestShare = 0.0;
    };
    Spread ColourSpread() const {
        std::map<uint32_t, int> counts;
        for (int y = 0; y < height; y += 2) {
            for (int x = 0; x < width; x += 2) {
                ++counts[At(x, y)];
            }
        }
        int most = 0;
        for (const auto& [colour, count] : counts) {
            most = std::max(most, count);
        }
        const int samples = std::max(1, ((width + 1) / 2) * ((height + 1) / 2));
        return {counts.size(), static_cast<double>(most) / samples};
    }
    // The mean colour of the pixels of a rectangle (clipped to the picture) that `keep` accepts.
    template <class Keep> std::array<double, 3> Mean(const engine::UiRect& r, Keep keep) const {
        std::array<double, 3> sum{};
        int count = 0;
        for (int y = std::max(0, static_cast<int>(r.min.y));
             y < std::min(height, static_cast<int>(r.Max().y)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.min.x));
                 x < std::min(width, static_cast<int>(r.Max().x)); ++x) {
                if (!keep(x, y)) {
                    continue;
                }
                const uint32_t c = At(x, y);
                sum[0] += c >> 16;
                sum[1] += (c >> 8) & 0xff;
                sum[2] += c & 0xff;
                ++count;
            }
        }
        for (double& channel : sum) {
            channel /= std::max(count, 1);
        }
        return sum;
    }
};

// Where a widget of the shipped demo scene sits in a window of that size, as the widget model places it.
engine::UiRect DemoWidgetRect(const char* path, engine::Vec2 screen) {
    RegisterAllTypes();
    engine::World world;
    if (!world.System<engine::SceneManager>().LoadNow("Demo")) {
        return {};
    }
    const engine::GameObject* widget = world.FindByPath(path);
    const auto* rt = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect(screen) : engine::UiRect{};
}

class WindowedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs of other checkouts on the same machine out of this one's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("windowed-run-test-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "runtime");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The environment is given whole, so the machine's own display (if any) never leaks in.
    Outcome Run(const std::string& environment, const std::string& args) {
        const auto errFile = dir_ / "stderr.txt";
        const std::string command = "env -i PATH=/usr/bin:/bin HOME=" + dir_.string() +
                                    " XDG_RUNTIME_DIR=" + (dir_ / "runtime").string() +
                                    " ASAN_OPTIONS=detect_leaks=0 " + environment +
                                    " '" SHOWROOM_EXECUTABLE "' " + args + " --data-dir '" +
                                    (dir_ / "data").string() + "' >/dev/null 2>'" + errFile.string() + "'";
        const int status = std::system(command.c_str());
        std::stringstream err;
        err << std::ifstream(errFile).rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
    }

    static Image Load(const std::filesystem::path& file) {
        Image image;
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
        if (pixels) {
            image.rgb.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 3);
            stbi_image_free(pixels);
        }
        return image;
    }

    std::filesystem::path dir_;
};

TEST_F(WindowedRunTest, ScreenshotOfTheDemoSceneShowsTheScene) {
    const auto shot = dir_ / "demo.png";
    const Outcome run =
        Run("SDL_VIDEODRIVER=offscreen", "--scene Demo --screenshot '" + shot.string() + "' --after 0.3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Image image = Load(shot);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Neither blank nor one flat colour: many colours, none covering almost everything.
    const Image::Spread spread = image.ColourSpread();
    EXPECT_GT(spread.colours, 50u);
    EXPECT_LT(spread.largestShare, 0.7);
    // The camera looks down into the room: background above, floor below.
    EXPECT_NE(image.At(640, 10), image.At(640, 700));

    // The HUD's view button stands out from the floor around it.
    const engine::UiRect button = DemoWidgetRect("HUD/SwitchView", {1280, 720});
    ASSERT_GT(button.size.x, 20.0f);
    ASSERT_GT(button.size.y, 20.0f);
    const engine::Vec2 margin{16.0f};
    const engine::UiRect around{button.min - margin, button.size + margin * 2.0f};
    const auto inside = image.Mean(button, [](int, int) { return true; });
    const auto floor = image.Mean(around, [&](int x, int y) {
        return !button.Contains({static_cast<float>(x), static_cast<float>(y)});
    });
    double difference = 0.0;
    for (size_t c = 0; c < 3; ++c) {
        difference += std::abs(inside[c] - floor[c]);
    }
    EXPECT_GT(difference, 60.0) << "button " << inside[0] << " " << inside[1] << " " << inside[2]
                                << ", floor " << floor[0] << " " << floor[1] << " " << floor[2];
}

// Every shipped scene draws a picture of the window's size that is neither blank nor broken: more than a
// few colours, none covering almost everything. Not a comparison with a stored picture: looks may change, a
// dead picture may not.
TEST_F(WindowedRunTest, EveryShippedSceneDrawsAPictureThatIsNotBlank) {
    for (const char* scene : {"Start", "Menu", "Gameplay", "Sandbox", "Demo", "Bubble"}) {
        SCOPED_TRACE(scene);
        const auto shot = dir_ / (std::string(scene) + ".png");
        const Outcome run =
            Run("SDL_VIDEODRIVER=offscreen",
                std::string("--scene ") + scene + " --screenshot '" + shot.string() + "' --after 1.5");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Image image = Load(shot);
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);
        const Image::Spread spread = image.ColourSpread();
        EXPECT_GT(spread.colours, 20u);
        EXPECT_LT(spread.largestShare, 0.95);
    }
}

// The terminal stays quiet on a normal start, windowed or headless, even where the sound library has no card
// to open: its complaints and the game's own lines go to the log file in the data folder.
TEST_F(WindowedRunTest, ANormalStartPrintsNothingOnStderrAndLogsToItsFile) {
    struct Start {
        const char* environment;
        const char* args;
        const char* logged;
    };
    for (const Start& start : {Start{"SDL_VIDEODRIVER=offscreen", "--scene Demo --seconds 0.3", "sound"},
                               Start{"", "--headless --scene Demo --seconds 0.3", "scene 'Demo' loaded"}}) {
        SCOPED_TRACE(start.args);
        const Outcome run = Run(start.environment, start.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        std::stringstream log;
        log << std::ifstream(dir_ / "data" / "showroom.log").rdbuf();
        EXPECT_NE(log.str().find(start.logged), std::string::npos) << log.str();
    }
}

TEST_F(WindowedRunTest, WithoutADisplayTheGameSaysSoAndExits1) {
    const Outcome run = Run("", "--scene Demo --seconds 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST_F(WindowedRunTest, RunEndingBeforeTheScreenshotIsDueFails) {
    const auto shot = dir_ / "late.png";
    const Outcome run = Run("SDL_VIDEODRIVER=offscreen",
                            "--scene Demo --seconds 0.1 --screenshot '" + shot.string() + "' --after 5");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("before the screenshot"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(WindowedRunTest, ScreenshotIntoAMissingFolderFails) {
    const Outcome run =
        Run("SDL_VIDEODRIVER=offscreen",
            "--scene Demo --screenshot '" + (dir_ / "missing" / "x.png").string() + "' --after 0");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("screenshot: cannot write"), std::string::npos) << run.err;
}

TEST_F(WindowedRunTest, WindowOptionsNeedAWindow) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::vector<std::string>> refused = {
        {"showroom", "--headless", "--screenshot", "x.png"},
        {"showroom", "--headless", "--fullscreen"},
        {"showroom", "--after", "2"},
        {"showroom", "--screenshot", "x.png", "--after", "-1"},
    };
    for (auto args : refused) {
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        EXPECT_NE(RunLauncher(static_cast<int>(argv.size()), argv.data(), out, err), 0)
            << args[1] << " " << args[2];
    }
}

} // namespace
