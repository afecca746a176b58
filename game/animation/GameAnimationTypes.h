#pragma once

// Registers the IK components with the reflection registry (and the animation types they name).
void RegisterGameAnimationTypes();
