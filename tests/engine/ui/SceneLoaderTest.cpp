/*
 * Checks that buttons bound in a scene file can change the scene through a SceneLoader, by name or
 * by build index. The fixture writes a small set of scenes to temporary assets and loads the menu;
 * each test then presses a button by its path and looks for objects that tell the scenes apart.
 */
#include "engine/ui/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A menu whose buttons change scenes by name and by build index, as a scene file binds them.
class SceneLoaderTest : public TestWorld {
public:
    SceneLoaderTest() {
        RegisterUiTypes();
        // The place in this list is the build index, so the Back button's argument 0 means Start.
        assets_.Write("scenes/build.json", R"({"scenes": ["Start", "Menu", "Floor"]})");
        assets_.Write("scenes/Start.json", R"({"objects": [{"name": "StartMark"}]})");
        assets_.Write("scenes/Floor.json", R"({"objects": [{"name": "FloorMark"}]})");
        // The handlers find their SceneLoader through the object named Menu. "Attic" has no entry
        // in the build list and no file, which makes it the unknown scene.
        assets_.Write("scenes/Menu.json",
                      R"({"objects": [{"name": "Menu", "components": [{"type": "SceneLoader"}],
            "children": [
              {"name": "Play", "components": [{"type": "Button",
                 "onClick": [{"target": "Menu", "call": "SceneLoader.LoadScene", "arg": "Floor"}]}]},
              {"name": "Back", "components": [{"type": "Button",
                 "onClick": [{"target": "Menu", "call": "SceneLoader.LoadSceneByIndex", "arg": 0}]}]},
              {"name": "Nowhere", "components": [{"type": "Button",
                 "onClick": [{"target": "Menu", "call": "SceneLoader.LoadScene", "arg": "Attic"}]}]}]}]})");
        // A non-fatal check, since GoogleTest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(GetWorld().System<SceneManager>().LoadNow("Menu"));
        StepFrames(1);
    }
    void Press(const char* path) {
        GameObject* button = GetWorld().FindByPath(path);
        ASSERT_NE(button, nullptr);
        button->GetComponent<Button>()->Press();
        // The scenes are compared after this frame, once the requested change has had its turn.
        StepFrames(1);
    }
    bool Has(const char* name) { return GetWorld().FindByPath(name) != nullptr; }

    TempAssets assets_;
};

TEST_F(SceneLoaderTest, AButtonLoadsASceneByNameOrByBuildIndex) {
    Press("Menu/Play");
    EXPECT_TRUE(Has("FloorMark"));
    EXPECT_FALSE(Has("Menu"));

    // Play has replaced the menu, so it must be loaded again before Back can be found.
    ASSERT_TRUE(GetWorld().System<SceneManager>().LoadNow("Menu"));
    StepFrames(1);
    Press("Menu/Back");
    EXPECT_TRUE(Has("StartMark"));
}

TEST_F(SceneLoaderTest, AnUnknownSceneLeavesTheCurrentOneInPlace) {
    Press("Menu/Nowhere");
    EXPECT_TRUE(Has("Menu"));
}

} // namespace
} // namespace engine
