#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The controls page of the settings: every keyboard action with the key in force, changed by pressing its
// button and then the new key (Escape cancels; a key another action holds is refused with a message), and a
// reset to the defaults. Bindings are stored by the key map itself.
class ControlsPanel : public engine::Component {
public:
    static void Reflect();

    // Empty container the panel fills with one row per action.
    engine::Ref<engine::GameObject> rows;
    engine::Ref<engine::Text> message;

    void ResetKeys();

protected:
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void Listen(const std::string& action);
    void Fill();
    void Say(const std::string& text);

    // The action waiting for its new key, or empty.
    std::string listening_;
    bool releaseCapture_ = false;
};
