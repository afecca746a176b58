#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
}

// Marks the button of the current choice (a setting, a tab): its image takes the selected colour every frame
// while the others keep their own. A new choice also becomes the interface's selected element, once: the
// mark never takes the selection from a field being typed into. The first choice comes from one of the
// flags, tested in order.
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
    engine::Color selectedColor{0.08f, 0.42f, 0.85f, 1.0f};

    void SetIndex(int _index);

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    void SelectChoice();
    // Each button's own image colour, taken before the first marking.
    std::vector<engine::Color> ownColors_;
};
