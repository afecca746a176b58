#pragma once

// Registers the motorbike controller, its dynamics record and the on-screen riding controls with the
// reflection registry. Safe to call again.
void RegisterBikeTypes();
