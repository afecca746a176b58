#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
}

// Keeps the button of the current choice the interface's selected element, so it keeps its selected look
// while the others do not. The first choice comes from one of the flags, tested in order.
class SelectedButton : public engine::Component {
public:
    static void Reflect();

    // 0 at activation.
    bool isNormal = false;
    // The stored quality level at activation.
    bool isQualityLevel = false;
    // The stored view (0 first-person, 1 third-person) at activation.
    bool isPlayerType = false;
    std::vector<engine::Ref<engine::Button>> buttons;
    int32_t index = 0;

    void SetIndex(int _index) { index = _index; }

protected:
    void OnActivate() override;
    void OnFrame() override;
};
