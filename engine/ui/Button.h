#pragma once

#include "engine/data/ActionList.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a click runs the designer's action list, then the code listeners in the order they were added.
class Button : public Selectable {
public:
    static void Reflect();

    ActionList onClick;

    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    bool Press() override;

private:
    Listeners<> listeners_;
};

} // namespace engine
