#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Listeners.h"

namespace engine {

// A region that hears the pointer go down on it and come up again (an inactivity timer's touch areas, a
// look area). The release goes to the area the press started on, wherever the pointer is by then.
class TouchArea : public Component {
public:
    static void Reflect();

    ActionList onPointerDown;
    ActionList onPointerUp;

    int AddDownListener(std::function<void()> listener) { return down_.Add(std::move(listener)); }
    bool RemoveDownListener(int id) { return down_.Remove(id); }
    int AddUpListener(std::function<void()> listener) { return up_.Add(std::move(listener)); }
    bool RemoveUpListener(int id) { return up_.Remove(id); }

    void PointerDown();
    void PointerUp();

protected:
    void OnCreate() override;

private:
    Listeners<> down_;
    Listeners<> up_;
};

} // namespace engine
