// Any bytes as a scene or template file: it is built as the scene manager builds it and written back as the
// launcher's dumps write it; nothing may crash, hang or overflow the stack.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ObjectWriter.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/UiTypes.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameCoreTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World* world = [] {
        SilenceLog();
        engine::RegisterInputTypes();
        engine::RegisterUiTypes();
        RegisterGameCoreTypes();
        return new engine::World();
    }();
    const auto file = engine::Assets::ParseJson(AsText(data, size), "scenes/Fuzz.json");
    if (!file || !file->is_object()) {
        return 0;
    }
    // A scene lists its objects; a template file is one object entry.
    const bool isScene = file->contains("objects") && (*file)["objects"].is_array();
    const engine::Json entries = isScene ? (*file)["objects"] : engine::Json::array({*file});
    world->ClearScene();
    {
        engine::World::Batch batch(*world);
        engine::ObjectBuilder builder(*world, "scenes/Fuzz.json");
        for (const engine::Json& entry : entries) {
            if (engine::GameObject* root = builder.Add(entry, nullptr)) {
                (void)root->Path();
            }
        }
        builder.Finish();
    }
    for (engine::Transform* root : world->RootTransforms()) {
        (void)engine::ObjectWriter::Tree(root->GetGameObject()).dump();
    }
    world->Step(0.02f);
    return 0;
}
