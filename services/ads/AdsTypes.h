#pragma once

// Registers the ad network's components (its overlay and network switch) with the reflection registry.
void RegisterAdsTypes();
