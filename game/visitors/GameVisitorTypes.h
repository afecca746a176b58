#pragma once

// Registers the components of game/visitors with the reflection registry. Safe to call again.
void RegisterGameVisitorTypes();
