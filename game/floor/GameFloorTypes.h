#pragma once

// Registers the components of game/floor with the reflection registry. Safe to call again.
void RegisterGameFloorTypes();
