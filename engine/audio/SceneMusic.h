#pragma once

#include "engine/core/Component.h"

namespace engine {

// The music of a scene, played by the audio source on the same root object (a loop; its volume follows the
// music setting like any other music source). A scene change crosses from one tune to the next: when the next
// scene's music starts, this one fades out over the new music's fadeSeconds while the new one fades in. A
// scene with the same tune lets it play on, and a scene without music lets it fade out.
class SceneMusic : public Component {
public:
    static void Reflect();

    float fadeSeconds = 1.5f;

protected:
    void OnCreate() override;
};

} // namespace engine
