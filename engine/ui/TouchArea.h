#pragma once

#include "engine/core/Component.h"
#include "engine/core/MulticastEvent.h"
#include "engine/data/ActionList.h"

namespace engine {

// A region that hears the pointer go down on it and come up again (an inactivity timer's touch areas, a
// look area). The release goes to the area the press started on, wherever the pointer is by then.
class TouchArea : public Component {
public:
    static void Reflect();

    ActionList onPointerDown;
    ActionList onPointerUp;

    ListenerId AddDownListener(std::function<void()> listener) {
        return down_.Subscribe(std::move(listener));
    }
    bool RemoveDownListener(ListenerId id) { return down_.Unsubscribe(id); }
    ListenerId AddUpListener(std::function<void()> listener) { return up_.Subscribe(std::move(listener)); }
    bool RemoveUpListener(ListenerId id) { return up_.Unsubscribe(id); }

    void PointerDown();
    void PointerUp();

protected:
    void OnCreate() override;

private:
    MulticastEvent<void()> down_;
    MulticastEvent<void()> up_;
};

} // namespace engine
