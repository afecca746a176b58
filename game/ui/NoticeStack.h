#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// Lays the shown notices among this object's children out one under another, newest on top, so that
// notices shown together stay readable. Each notice keeps its own timer and hides itself.
class NoticeStack : public engine::Component {
public:
    static void Reflect();

    // Where the newest notice sits, and the gap between two notices.
    float top = 120.0f;
    float spacing = 12.0f;

    // For a notice of this stack that is up already: it is shown afresh, on top, its time started again.
    void ShowAgain(engine::GameObject& notice);

protected:
    // Late, so a notice shown by anyone this frame is in place before it is drawn.
    void OnLateFrame() override;

private:
    // Newest first.
    std::vector<engine::Ref<engine::GameObject>> shown_;
};
