#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}
namespace Utilities {
class AutoDisable;
}

// A label that counts down a timer: its pattern's "{}" becomes the seconds the timer has left ("1.5"), so a
// control waiting out its timer says how long it waits. Set on the label's own object.
class CountdownText : public engine::Component {
public:
    static void Reflect();

    engine::Ref<Utilities::AutoDisable> timer;
    std::string pattern;

    // The pattern with its "{}" as the seconds, one decimal, rounded up so it never reads 0 while waiting.
    static std::string Fill(const std::string& pattern, double seconds);

protected:
    void OnActivate() override { Show(); }
    void OnFrame() override { Show(); }

private:
    void Show();
};
