#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {

// Lets a button change scenes from data: its click list calls one of these with the scene's name or build
// index. The load replaces the current scene at the end of the frame.
class SceneLoader : public Component {
public:
    static void Reflect();

    // An unknown scene is logged and nothing changes.
    void LoadScene(const std::string& name);
    void LoadSceneByIndex(int buildIndex);
};

} // namespace engine
