/*
 * Answers taps with a cry and a temporary change of clip. Tap closes the isSound gate and starts
 * BackToNormalSound, which reopens it after the wait.
 */
#include "game/frontend/MenuPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"

void MenuPlayer::Reflect() {
    engine::Reflection::Instance()
        .Register<MenuPlayer>("MenuPlayer")
        .Field("normalSound", &MenuPlayer::normalSound)
        .Field("clickSound", &MenuPlayer::clickSound)
        .Field("isSound", &MenuPlayer::isSound, engine::FIELD_RUNTIME)
        .Operation("Tap", &MenuPlayer::Tap);
}

void MenuPlayer::OnFirstFrame() {
    animcontroller = GetGameObject().GetComponent<engine::Animator>();
    audioSource = GetGameObject().GetComponent<engine::AudioSource>();
}

void MenuPlayer::Tap() {
    // Placed before the gate, so every tap triggers the animation.
    if (engine::Animator* animator = animcontroller.Get()) {
        animator->SetTrigger("Cry");
    }
    if (!isSound) {
        return;
    }
    // Cleared before the sequence starts, so further taps cannot start a second one while this one
    // waits.
    isSound = false;
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->SetClip(clickSound);
        source->Play();
    }
    StartSequence(BackToNormalSound());
}

engine::Sequence MenuPlayer::BackToNormalSound() {
    co_await engine::WaitSeconds{CLICK_SOUND_SECONDS};
    isSound = true;
    // Looked up again because the source may have gone during the wait.
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->SetClip(normalSound);
        source->Play();
    }
}
