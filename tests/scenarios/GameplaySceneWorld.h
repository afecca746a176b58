#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/script/ScriptDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class AdOverlay;
class BaseHandler;
class GameManager;
class GUIManage;

// The shipped dealership scene, loaded as the game loads it (saved in a data folder of the test's own) and
// played through its interface: script lines press the widgets, type into fields and walk the active rig
// into trigger volumes, as a player would.
class GameplaySceneWorld : public engine::TestWorld {
protected:
    GameplaySceneWorld();
    ~GameplaySceneWorld() override;
    void SetUp() override;

    // Loads the scene again, as the game does when the player comes back to it.
    bool Reload();

    // Runs the lines in order; the first one refused fails the test with its reason.
    bool Play(std::initializer_list<std::string> lines);
    engine::GameObject& Find(const std::string& path);
    // What the player sees: active in the scene and in no hidden group of widgets.
    bool Shown(const std::string& path) { return engine::CanvasGroup::Visible(Find(path)); }
    // Shown or hidden, one of the interface's named objects (GUIManage.carBuyBtn and the like).
    bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && engine::CanvasGroup::Visible(*object);
    }
    // Steps the world until the condition holds; false when it still does not after that many seconds.
    template <class Condition> bool StepUntil(Condition condition, double seconds) {
        for (double waited = 0.0; waited < seconds; waited += FrameTime()) {
            if (condition()) {
                return true;
            }
            StepFrames(1);
        }
        return condition();
    }
    // StepUntil with a moment between frames for the ad network's and the store's threads, whose results
    // reach the game only through frames.
    template <class Condition> bool WaitFor(Condition condition, double seconds) {
        return StepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return condition();
            },
            seconds);
    }
    // The ad covering the screen; null when none does.
    AdOverlay* FullScreenAd();
    // Presses a purchase button, checks that its connecting panel shows, waits for the sandbox store's sheet
    // and presses the choice there ("Buy", "Cancel" or "Reasons/NAME").
    bool BuyInSandboxStore(const std::string& packButton, const std::string& connectingPanel,
                           const std::string& choice);
    // Null (and a failure) when the scene has no such stand.
    BaseHandler* Stand(const std::string& name);
    std::string Cash();
    // Every warning and error logged since the fixture was made.
    std::vector<std::string> Complaints() const;

    GameManager* registry = nullptr;
    GUIManage* ui = nullptr;

private:
    std::filesystem::path dataFolder_;
    engine::LogCapture log_;
    std::ostringstream out_;
    engine::ScriptDriver driver_;
};
