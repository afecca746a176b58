#pragma once

// Registers the monetisation components with the reflection registry. Safe to call again.
void RegisterGameMonetisationTypes();
