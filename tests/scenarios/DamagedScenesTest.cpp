#include "app/showroom/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ObjectWriter.h"
#include "tests/support/FileMutator.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Damaged copies of every shipped scene and template, built as the scene manager builds a scene, run for a
// few frames and written back as the launcher's dumps write it: none may crash or hang.
class DamagedScenesTest : public engine::TestWorld {
protected:
    DamagedScenesTest() { RegisterAllTypes(); }

    static std::string Text(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // True when the text was a scene that got built.
    bool Build(const std::string& text, const std::string& file) {
        const auto scene = engine::Assets::ParseJson(text, file);
        if (!scene) {
            return false;
        }
        GetWorld().ClearScene();
        engine::World::Batch batch(GetWorld());
        engine::ObjectBuilder builder(GetWorld(), file);
        // A template file is one object; a scene file lists its objects.
        if (scene->is_object() && scene->contains("objects") && (*scene)["objects"].is_array()) {
            for (const engine::Json& entry : (*scene)["objects"]) {
                builder.Add(entry, nullptr);
            }
        } else {
            builder.Add(*scene, nullptr);
        }
        builder.Finish();
        return true;
    }
};

TEST_F(DamagedScenesTest, NoDamagedSceneOrTemplateCrashesTheBuildOrTheFirstFrames) {
    struct Kind {
        const char* folder;
        int casesPerFile;
    };
    engine::FileMutator mutator(1225);
    int built = 0;
    int cases = 0;
    for (const Kind& kind : {Kind{"scenes", 30}, Kind{"templates", 5}}) {
        for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / kind.folder)) {
            const std::string original = Text(entry.path());
            const std::string file = std::string(kind.folder) + "/" + entry.path().filename().string();
            for (int i = 0; i < kind.casesPerFile; ++i, ++cases) {
                SCOPED_TRACE(file + " case " + std::to_string(i));
                engine::LogCapture quiet;
                if (!Build(mutator.Mutate(original), file)) {
                    continue;
                }
                ++built;
                StepFrames(3);
                for (engine::Transform* root : GetWorld().RootTransforms()) {
                    (void)engine::ObjectWriter::Tree(root->GetGameObject()).dump();
                }
            }
        }
    }
    GetWorld().ClearScene();
    EXPECT_GT(built, cases / 6);
}

} // namespace
