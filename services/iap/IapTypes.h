#pragma once

// Registers the purchasing service's components with the reflection registry.
void RegisterIapTypes();
