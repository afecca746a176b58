#pragma once

// Registers every component type, record and enum the executable can load from data.
void RegisterAllTypes();
