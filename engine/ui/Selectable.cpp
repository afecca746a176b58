/*
 * Holds the shared part of a press: check, then select. The selected object is kept by the Ui
 * system, so selecting one widget replaces the one before.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Ui.h"

namespace engine {

void Selectable::Reflect() {
    Reflection::Instance()
        .Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable);
}

bool Selectable::Press() {
    if (!IsInteractable()) {
        Log().debug("press of '{}' refused: it is {}", GetGameObject().Path(),
                    IsActiveAndEnabled() ? "not interactable" : "not active");
        return false;
    }
    Select();
    return true;
}

bool Selectable::IsSelected() const {
    const Ui* ui = GetWorld().FindSystem<Ui>();
    return ui && ui->Selected() == &GetGameObject();
}

void Selectable::Select() {
    GetWorld().System<Ui>().SetSelected(&GetGameObject());
}

void Selectable::OnCreate() {
    // Called for its effect alone: World::System makes the Ui, so it exists once a widget does.
    GetWorld().System<Ui>();
}

} // namespace engine
