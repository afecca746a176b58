/*
 * Plays a one-time hint by scaling it up and records in the preference store that it was seen.
 * OnActivate reads the stored flag and either hides the hint or starts the tween. MarkSeen is then
 * reached from the tween's completion callback, or from OnFrame when the hint goes inactive while
 * the tween still runs.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"

void Tutorial::Reflect() {
    engine::Reflection::Instance()
        .Register<Tutorial>("Tutorial")
        .Field("time", &Tutorial::time)
        .Field("ease", &Tutorial::ease)
        .Field("tutorial", &Tutorial::tutorial);
}

void Tutorial::OnActivate() {
    engine::GameObject* hint = tutorial.Get();
    if (!hint) {
        return;
    }
    engine::World& world = GetWorld();
    if (world.System<engine::Preferences>().Store().GetInt(Key()) > 0) {
        if (hint->ActiveSelf()) {
            hint->SetActive(false);
        }
        return;
    }
    hint->SetActive(true);
    popUp_ = world.System<engine::TweenSystem>()
                 .ScaleTo(hint->GetTransform(), engine::Vec3(1.0f), time)
                 .SetEase(ease)
                 .OnComplete([self = engine::Ref<Tutorial>(this)] {
                     // The callback holds a Ref, tested here, because the component may be gone
                     // when the tween completes.
                     if (self) {
                         self->MarkSeen();
                     }
                 });
}

void Tutorial::MarkSeen() {
    GetWorld().System<engine::Preferences>().Store().SetInt(Key(), 1);
}

void Tutorial::OnFrame() {
    const engine::GameObject* hint = tutorial.Get();
    if (popUp_.IsActive() && hint && !hint->ActiveSelf()) {
        popUp_.Kill();
        MarkSeen();
    }
}

void Tutorial::OnDeactivate() {
    popUp_.Kill();
}
