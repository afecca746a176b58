#pragma once

// Registers the balloon games' components (and the engine types their fields name) with reflection.
void RegisterGameBalloonTypes();
