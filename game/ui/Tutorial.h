#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <string>

// A first-time hint: pops its hint up on activation until one pop-up has played to its end or the player
// dismissed the hint, then never again, also after a restart. The flag is stored under this object's name
// followed by TUT, so two objects of the same name share it.
class Tutorial : public engine::Component {
public:
    static constexpr const char* TUT = "Tutorial";

    static void Reflect();

    float time = 1.0f;
    engine::Ease ease = engine::Ease::OutBounce;
    engine::Ref<engine::GameObject> tutorial;

    std::string Key() const { return GetGameObject().Name() + TUT; }

protected:
    void OnActivate() override;
    // A pop-up cut short by this object going away does not count as shown.
    void OnDeactivate() override;
    // A hint the player dismissed during its pop-up was read: it counts as shown.
    void OnFrame() override;

private:
    void MarkSeen();
    engine::TweenHandle popUp_;
};
