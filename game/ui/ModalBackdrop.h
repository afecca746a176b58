#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// Dims the game and holds off its controls while one of the panels is open: the shade (an image over the
// whole screen, drawn just before the panels) is shown exactly while any of them is.
class ModalBackdrop : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> shade;
    std::vector<engine::Ref<engine::GameObject>> panels;

protected:
    // Late, so a panel opened or closed by anyone this frame is followed before the frame is drawn.
    void OnLateFrame() override;
};
