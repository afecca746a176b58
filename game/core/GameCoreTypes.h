#pragma once

// Registers the records and components of game/core with the reflection registry. Safe to call again.
void RegisterGameCoreTypes();
