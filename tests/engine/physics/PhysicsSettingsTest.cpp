/*
 * Writes settings files into a temporary asset folder and checks what the physics system and a
 * direct load make of them, including the defaults kept when the file is missing or malformed.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PhysicsSettingsTest, LayerTableAndGravityComeFromTheSettingsFile) {
    TempAssets assets;
    // The file is written before the world exists, so the physics system finds it when it reads
    // its settings. The pair is given as [9, 8] and asked for as (8, 9), since order must not
    // matter.
    assets.Write(PhysicsSettings::FILE, R"({"ignoredLayerPairs": [[9, 8], [3, 3]], "gravity": [0, -20, 0]})");
    World world;
    const PhysicsSystem& physics = world.System<PhysicsSystem>();
    EXPECT_FALSE(physics.LayerCollisions().Collides(8, 9));
    EXPECT_FALSE(physics.LayerCollisions().Collides(3, 3));
    EXPECT_TRUE(physics.LayerCollisions().Collides(8, 8));
    EXPECT_EQ(PhysicsSettings::Load(world).gravity, glm::vec3(0, -20, 0));
}

TEST(PhysicsSettingsTest, MissingOrBrokenSettingsKeepTheDefaults) {
    TempAssets assets;
    World world;
    // No file has been written yet, so this is the missing case.
    EXPECT_TRUE(PhysicsSettings::Load(world).layers.Collides(8, 9));

    struct Case {
        const char* text;
        const char* logged;
    };
    // Each text breaks one thing and is paired with a piece of the message it must log. The file
    // is overwritten and loaded again each time, in the same world.
    for (const Case& c : {Case{R"({"ignoredLayerPairs": [[1, 2, 3]]})", "every entry is two layers"},
                          Case{R"({"ignoredLayerPairs": "none"})", "ignoredLayerPairs: expected a list"},
                          Case{R"({"gravity": [0, "down", 0]})", "gravity: expected a list of 3 numbers"},
                          Case{R"([1, 2])", "expected an object"}}) {
        SCOPED_TRACE(c.text);
        assets.Write(PhysicsSettings::FILE, c.text);
        LogCapture log;
        const PhysicsSettings settings = PhysicsSettings::Load(world);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
        // Layers and gravity are both checked for each text, whichever of them was broken.
        EXPECT_TRUE(settings.layers.Collides(1, 2));
        EXPECT_EQ(settings.gravity, glm::vec3(0, -9.81f, 0));
    }
}

} // namespace
} // namespace engine
