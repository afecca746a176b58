/*
 * Exposes the fade length to reflection and hands the music to the world's MusicDirector as soon
 * as the component is created.
 */
#include "engine/audio/SceneMusic.h"

#include "engine/audio/MusicDirector.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

namespace engine {

void SceneMusic::Reflect() {
    Reflection::Instance().Register<SceneMusic>("SceneMusic").Field("fadeSeconds", &SceneMusic::fadeSeconds);
}

void SceneMusic::OnCreate() {
    GetWorld().System<MusicDirector>().Begin(*this);
}

} // namespace engine
