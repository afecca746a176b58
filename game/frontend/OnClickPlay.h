#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
}

// Gives the button on its object the dealership's click sound: one handler, shared by every such button,
// calls GameManager::Click().
class OnClickPlay : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Button> btn;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    static const std::function<void()>& SharedHandler();
};
