#pragma once

// Brackets a full-screen ad with the platform's watchdog: started when the ad takes the screen, stopped when
// it gives it back.
class AdHandler {
public:
    void ShowAd();
    void FinalizeAdSequence();
};
