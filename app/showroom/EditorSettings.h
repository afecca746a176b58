#pragma once

// Tells the scene editor how the game reads its settings assets, so an edited catalogue is checked by the
// game's own reader (its errors name the field) and plays at once.
void RegisterEditorSettingsReaders();
