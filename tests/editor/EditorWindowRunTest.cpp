// The editor in the real window (SDL's offscreen driver over Mesa), driven by a script as a designer would
// use it, on a copy of the shipped data.
#include "engine/data/TypeInfo.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EditorWindowRun, AScriptedDesignerMovesAStandAndARouteThenUndoesPlaysAndSaves) {
    engine::TempFolder dir("editor-run");
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::copy(SHOWROOM_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the program starts.
    std::ofstream(dir / "script.txt") << R"(edit move Showroom/Stands/Stand1 -6.5 0 6
edit field Visitors/Visitor01 AIController waypoints ["Visitors/Routes/Showroom/P0","Visitors/Routes/Showroom/P2"]
edit move Visitors/Routes/Showroom/P2 -4 0 9.5
edit rename Visitors/Routes/Showroom/P2 Corner
edit undo
edit redo
edit play
frames 10
edit stop
edit save
edit print Showroom/Stands/Stand1
edit print Visitors/Visitor01
frames 20
)";
    // With env -i the program sees only the variables listed here, so the caller's environment
    // cannot change the result. Data, output and screenshot all go below the temporary folder.
    const std::string command =
        "env -i PATH=/usr/bin:/bin HOME=" + dir.Path().string() +
        " SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 SHOWROOM_ASSETS=" + assets.string() +
        " " SHOWROOM_EXECUTABLE " --edit Gameplay --data-dir " + (dir / "data").string() + " --script " +
        (dir / "script.txt").string() + " --screenshot " + (dir / "editor.png").string() + " --after 0.5 > " +
        (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "err.txt");
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_NE(out.find(R"({"name":"Stand1","template":"Stand_Basic","position":[-6.5,0,6])"),
              std::string::npos)
        << out;
    // The script set this waypoint to P2 and renamed P2 afterwards, so reading Corner shows that
    // the rename rewrote the reference, and that redo did so again after the undo.
    EXPECT_NE(out.find(R"("waypoints":["Visitors/Routes/Showroom/P0","Visitors/Routes/Showroom/Corner"])"),
              std::string::npos)
        << out;
    EXPECT_GT(std::filesystem::file_size(dir / "editor.png"), 10000u);

    // The saved file reads back with the edits, and the shipped one is untouched.
    const engine::Json saved = engine::Json::parse(ReadFile(assets / "scenes/Gameplay.json"));
    // Parsing and dumping again strips the file's layout, so the search below can be written
    // without spaces.
    const std::string text = saved.dump();
    EXPECT_NE(text.find(R"("name":"Corner","position":[-4,0,9.5])"), std::string::npos);
    // Saving must reach the copy named by SHOWROOM_ASSETS and nothing else, so the two files have
    // to differ.
    EXPECT_NE(ReadFile(assets / "scenes/Gameplay.json"),
              ReadFile(std::filesystem::path(SHOWROOM_ASSETS_DIR) / "scenes/Gameplay.json"));
}

} // namespace
