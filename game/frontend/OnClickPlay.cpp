/*
 * Finds the button at creation and attaches the shared click handler on the first frame.
 */
#include "game/frontend/OnClickPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/floor/GameManager.h"

void OnClickPlay::Reflect() {
    engine::Reflection::Instance().Register<OnClickPlay>("OnClickPlay");
}

const std::function<void()>& OnClickPlay::SharedHandler() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every button.
    static const std::function<void()> handler = [] { GameManager::Click(); };
    return handler;
}

void OnClickPlay::OnCreate() {
    btn = GetGameObject().GetComponent<engine::Button>();
}

void OnClickPlay::OnFirstFrame() {
    engine::Button* button = btn.Get();
    // Without a button there is nothing to attach to, so the component stays idle.
    if (!button) {
        engine::Log().warn("OnClickPlay on '{}': no button on the object, so no click sound",
                           GetGameObject().Name());
        return;
    }
    button->AddListener(SharedHandler());
}
