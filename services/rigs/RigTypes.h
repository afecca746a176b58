#pragma once

// Registers the character rigs' components (input components, motor, follow camera, person animation and
// figure) and the on-screen walking controls with the reflection registry. Safe to call again.
void RegisterRigTypes();
