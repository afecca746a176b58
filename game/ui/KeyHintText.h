#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class KeyMap;
class Text;
} // namespace engine

// A hint that names keys: its pattern's {Action} marks become the keys in force ("{MoveForward}" -> "W"), so
// the hint follows a remapping. Set on the label's own object; a mark of an unknown action stays as written.
class KeyHintText : public engine::Component {
public:
    static void Reflect();

    std::string pattern;

    static std::string Fill(const std::string& pattern, const engine::KeyMap& keys);

protected:
    void OnFrame() override;
};
