#pragma once

// Registers the components of game/frontend with the reflection registry. Safe to call again.
void RegisterGameFrontendTypes();
