#pragma once

#include "engine/core/MulticastEvent.h"
#include "engine/data/ActionList.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/ui/Selectable.h"

#include <optional>
#include <string>

namespace engine {

enum class ContentType {
    Standard,
    // Digits, with an optional leading minus.
    IntegerNumber,
    // Digits alone: amounts and prices, with no sign, point or exponent.
    Digits,
};

// Why typed text was not taken as it came: the field tells its listeners, so the player can be told.
enum class InputRefusal {
    // A number field left out what is not a digit; the refused characters come with it.
    NotADigit,
    // The character limit left out the end; the refused characters come with it.
    TooLong,
};

// A single line of text the player types. A press opens the on-screen keyboard with the field's text (a
// number pad for integers); while the keyboard is open the field follows what is typed, and when it closes
// the edit ends: kept when the player is done or moves elsewhere, restored when the player cancels. A field
// that is hidden mid-edit closes its keyboard and keeps what was typed.
//
// Every change of the text runs onValueChanged (the action list, then code listeners with the new text); the
// end of an edit runs onEndEdit the same way, except when the field is hidden. The text always obeys the
// content type and the character limit (0: no limit), whoever sets it. What typing brings that the field does
// not take is reported to the refusal listeners with the reason, once per keystroke.
class InputField : public Selectable {
public:
    static void Reflect();

    ActionList onValueChanged;
    ActionList onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text) { text_ = Accept(text); }
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    KeyboardKind Keyboard() const;
    bool IsEditing() const { return request_ != 0; }

    ListenerId AddValueChangedListener(std::function<void(const std::string&)> listener) {
        return valueChanged_.Subscribe(std::move(listener));
    }
    bool RemoveValueChangedListener(ListenerId id) { return valueChanged_.Unsubscribe(id); }
    ListenerId AddEndEditListener(std::function<void(const std::string&)> listener) {
        return endEdit_.Subscribe(std::move(listener));
    }
    bool RemoveEndEditListener(ListenerId id) { return endEdit_.Unsubscribe(id); }
    ListenerId AddRefusedListener(std::function<void(InputRefusal, const std::string& refused)> listener) {
        return refused_.Subscribe(std::move(listener));
    }
    bool RemoveRefusedListener(ListenerId id) { return refused_.Unsubscribe(id); }

    bool Press() override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    struct Filtered {
        std::string text;
        std::optional<InputRefusal> refusal;
        std::string refused;
    };
    Filtered Filter(const std::string& text) const;
    std::string Accept(const std::string& text) const { return Filter(text).text; }
    void EndEdit();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    // The keyboard request of the running edit, 0 when not editing.
    int request_ = 0;
    std::string textBeforeEdit_;
    MulticastEvent<void(const std::string&)> valueChanged_;
    MulticastEvent<void(const std::string&)> endEdit_;
    MulticastEvent<void(InputRefusal, const std::string&)> refused_;
};

} // namespace engine
