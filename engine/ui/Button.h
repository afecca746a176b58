#pragma once

#include "engine/core/MulticastEvent.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a click runs the designer's action list, then the code listeners in the order they were added.
class Button : public Selectable {
public:
    static void Reflect();

    ActionList onClick;

    ListenerId AddListener(std::function<void()> listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    bool RemoveListener(ListenerId id) { return listeners_.Unsubscribe(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    bool Press() override;

private:
    MulticastEvent<void()> listeners_;
};

} // namespace engine
