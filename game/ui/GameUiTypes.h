#pragma once

// Registers the components of game/ui with the reflection registry. Safe to call again.
void RegisterGameUiTypes();
