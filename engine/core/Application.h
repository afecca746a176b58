#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Facts about the running application and the few requests a game makes of its host.
class Application {
public:
    static constexpr int SLEEP_NEVER = -1;
    static constexpr int SLEEP_SYSTEM_SETTING = -2;
    static constexpr int DEFAULT_SYSTEM_MEMORY_MB = 4096;

    using UrlOpener = std::function<void(const std::string&)>;

    // "desktop" in a window, "headless" without one.
    const std::string& Platform() const { return platform_; }
    void SetPlatform(std::string platform) { platform_ = std::move(platform); }

    bool IsFocused() const { return focused_; }
    bool QuitRequested() const { return quitRequested_; }
    // Ends the run after the current frame; components hear it as the quit moment.
    void Quit() { quitRequested_ = true; }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    const std::vector<std::string>& QualityNames() const { return qualityNames_; }
    int QualityLevel() const { return qualityLevel_; }
    // Out-of-range levels are clamped into the list, as a settings menu would.
    void SetQualityLevel(int level);

    // Device memory in MB; a setting, so a run can pretend to be a 2 GB or 3 GB phone.
    int SystemMemoryMB() const { return systemMemoryMB_; }
    void SetSystemMemoryMB(int mb) { systemMemoryMB_ = mb; }

    // Always logged; handed to the host's opener only for http and https addresses.
    void OpenURL(const std::string& url) const;
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    static bool IsWebAddress(const std::string& url);

private:
    friend class World;
    std::string platform_ = "headless";
    bool focused_ = true;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = SLEEP_SYSTEM_SETTING;
    std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
    int qualityLevel_ = 2;
    int systemMemoryMB_ = DEFAULT_SYSTEM_MEMORY_MB;
    UrlOpener urlOpener_;
};

} // namespace engine
