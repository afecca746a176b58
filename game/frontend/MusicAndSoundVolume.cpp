/*
 * Ties an audio source to the shared volume event. OnCreate finds the source, activation
 * subscribes, and each raise runs SetVolume until deactivation or destruction unsubscribes.
 */
#include "game/frontend/MusicAndSoundVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"

#include <utility>

void MusicAndSoundVolume::Reflect() {
    engine::Reflection::Instance()
        .Register<MusicAndSoundVolume>("MusicAndSoundVolume")
        .Field("isMusic", &MusicAndSoundVolume::isMusic)
        .Field("source", &MusicAndSoundVolume::source, engine::FIELD_RUNTIME)
        .Operation("SetVolume", &MusicAndSoundVolume::SetVolume);
}

MusicAndSoundVolume::~MusicAndSoundVolume() {
    // Normally done on deactivation; this covers a component freed without its last moments.
    DelegatesManager::adjustVolume.Unsubscribe(std::exchange(listenerId_, 0));
}

void MusicAndSoundVolume::OnCreate() {
    source = GetGameObject().GetComponent<engine::AudioSource>();
    // A missing source only brings a warning; SetVolume then does nothing.
    if (!source) {
        engine::Log().warn("MusicAndSoundVolume on '{}': no audio source here to set",
                           GetGameObject().Path());
    }
}

void MusicAndSoundVolume::OnActivate() {
    // Drops any earlier subscription first, so a repeated activation does not leave two listeners
    // with only the newer id remembered.
    DelegatesManager::adjustVolume.Unsubscribe(listenerId_);
    // A raise walks the list it started with, so it may still reach a component that has just gone.
    listenerId_ = DelegatesManager::adjustVolume.Subscribe([self = engine::Ref<MusicAndSoundVolume>(this)] {
        if (MusicAndSoundVolume* volume = self.Get()) {
            volume->SetVolume();
        }
    });
}

void MusicAndSoundVolume::OnDeactivate() {
    // Zeroes the id while handing over the old one, so the destructor does not pass the same id
    // again.
    DelegatesManager::adjustVolume.Unsubscribe(std::exchange(listenerId_, 0));
}

// Reads the settings at each call and keeps no copy, so a changed setting is heard at the next
// raise.
void MusicAndSoundVolume::SetVolume() {
    if (engine::AudioSource* audio = source.Get()) {
        const GameSettingsData& settings = GameSettingsData::Instance();
        audio->SetVolume(isMusic ? settings.MusicVolume() : settings.SFXVolume());
    }
}
