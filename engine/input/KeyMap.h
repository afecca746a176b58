#pragma once

#include "engine/core/World.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Input;

// The keyboard actions of the running game and the key each is bound to, so that a player can move an action
// to another key. Components define the actions they read, with a default key; a stored binding read before
// its action is defined waits for the definition. Bindings live in the World's preference store under
// PREF_KEY: read when the map is made, written by every rebinding and reset.
class KeyMap : public WorldSystem {
public:
    struct Action {
        std::string name;
        // What the settings panel calls it ("Pause the game").
        std::string label;
        KeyCode defaultKey = KeyCode::Space;
        KeyCode key = KeyCode::Space;
    };

    static constexpr const char* PREF_KEY = "KeyBindings";

    explicit KeyMap(World& world);

    // Defining an action again changes nothing. A waiting binding applies unless its key is taken.
    void Define(std::string name, std::string label, KeyCode defaultKey);
    const std::vector<Action>& Actions() const { return actions_; }
    const Action* Find(std::string_view name) const;
    // The key in force, or nothing for an action no one defined.
    std::optional<KeyCode> KeyOf(std::string_view name) const;
    // The bound key went down this frame; never while a new key is being chosen.
    bool Pressed(const Input& input, std::string_view name) const;
    // Held now, with the same exception.
    bool Held(const Input& input, std::string_view name) const;
    // 1 while the first action's key is held, -1 while the second's is, 0 for both or neither.
    float Axis(const Input& input, std::string_view positive, std::string_view negative) const;
    // What a key is called on screen: "1" rather than "Digit1".
    static std::string DisplayName(KeyCode key);
    // While a settings panel waits for the key to bind, the keys do nothing else.
    void SetCapturing(bool capturing) { capturing_ = capturing; }

    // Refuses a key another action holds, and an unknown action: the message says why, nothing changes.
    // Stored at once.
    std::optional<std::string> Rebind(std::string_view name, KeyCode key);
    void ResetDefaults();

    // The bindings that differ from the defaults (and those waiting for their action), as "Name=Key" joined
    // by ';'.
    std::string ToText() const;
    // Applies what it can of such text; a broken or conflicting item is logged and skipped.
    void FromText(std::string_view text);

private:
    Action* FindMutable(std::string_view name);
    std::optional<std::string> Assign(std::string_view name, KeyCode key);
    void Store();

    World& world_;
    bool capturing_ = false;
    std::vector<Action> actions_;
    std::vector<std::pair<std::string, KeyCode>> waiting_;
};

} // namespace engine
