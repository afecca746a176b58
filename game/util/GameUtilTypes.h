#pragma once

// Registers the designer components of game/util with the reflection registry. Safe to call again.
void RegisterGameUtilTypes();
