/*
 * Runs a line of editable text against the shared on-screen keyboard. Press opens the keyboard and
 * remembers its request number; OnFrame then copies the typed text into the field until that
 * request ends or another replaces it. Text from code, from the keyboard and from the reflected
 * fields at creation passes through Filter, which also reports what was left out and why.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/Utf8.h"

namespace engine {

void InputField::Reflect() {
    Reflection::Instance()
        .Register<InputField>("InputField")
        .Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("SetText", &InputField::SetText);
}

InputField::Filtered InputField::Filter(const std::string& text) const {
    Filtered out{CleanText(text), std::nullopt, {}};
    if (contentType_ == ContentType::IntegerNumber || contentType_ == ContentType::Digits) {
        std::string digits;
        for (size_t i = 0; i < out.text.size(); ++i) {
            const char c = out.text[i];
            // A minus counts only while nothing has been kept yet: as an integer, "-12-3" becomes
            // "-123" with the second minus refused, while plain digits refuse both.
            const bool sign = c == '-' && digits.empty() && contentType_ == ContentType::IntegerNumber;
            if ((c >= '0' && c <= '9') || sign) {
                digits += c;
            } else {
                out.refusal = InputRefusal::NotADigit;
                out.refused += c;
            }
        }
        out.text = std::move(digits);
    }
    if (characterLimit_ > 0) {
        // The limit counts code points, not bytes, so a multi-byte character is never cut in half.
        std::string kept = FirstCodePoints(out.text, static_cast<size_t>(characterLimit_));
        // The first reason stands: with a limit of 3, "12a45" becomes "124" and is reported as not
        // a digit, with only "a" as the refused text.
        if (kept.size() < out.text.size() && !out.refusal) {
            out.refusal = InputRefusal::TooLong;
            out.refused = out.text.substr(kept.size());
        }
        out.text = std::move(kept);
    }
    return out;
}

void InputField::SetText(std::string text) {
    std::string accepted = Accept(text);
    // Unchanged text notifies nobody, which lets OnFrame call this every frame.
    if (accepted == text_) {
        return;
    }
    text_ = std::move(accepted);
    onValueChanged.Invoke();
    valueChanged_.Raise(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Passes the current text through the new limit; listeners hear of it only if something was
    // cut.
    SetText(text_);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    SetText(text_);
}

KeyboardKind InputField::Keyboard() const {
    return contentType_ == ContentType::Standard ? KeyboardKind::Default : KeyboardKind::NumberPad;
}

bool InputField::Press() {
    if (!Selectable::Press()) {
        return false;
    }
    OnScreenKeyboard& keyboard = GetWorld().System<Input>().Keyboard();
    // A second press during a running edit must not start over: that would replace the text to
    // restore on cancel with the half-typed one.
    if (IsEditing() && keyboard.Request() == request_ && keyboard.Active()) {
        return true;
    }
    textBeforeEdit_ = text_;
    request_ = keyboard.Open(text_, Keyboard());
    return true;
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    if (characterLimit_ < 0) {
        Log().warn("'{}': character limit {} is negative; no limit instead", GetGameObject().Path(),
                   characterLimit_);
        characterLimit_ = 0;
    }
    // Stored directly rather than through SetText, so correcting the initial text runs no change
    // actions.
    if (const std::string accepted = Accept(text_); accepted != text_) {
        Log().warn("'{}': text '{}' does not fit the field; it becomes '{}'", GetGameObject().Path(), text_,
                   accepted);
        text_ = accepted;
    }
}

void InputField::OnFrame() {
    if (!IsEditing()) {
        return;
    }
    OnScreenKeyboard& keyboard = GetWorld().System<Input>().Keyboard();
    // Checked before the text is read, since the keyboard now holds the other field's text.
    if (keyboard.Request() != request_) {
        // A newer request took the keyboard: the player moved to another field.
        EndEdit();
        return;
    }
    const Filtered filtered = Filter(keyboard.Text());
    const std::string& accepted = filtered.text;
    if (accepted != keyboard.Text()) {
        // Written back so that the keyboard shows what the field took; the next frame then finds
        // both equal and does not report the same refusal again.
        keyboard.SetText(accepted);
        if (filtered.refusal) {
            refused_.Raise(*filtered.refusal, filtered.refused);
        }
    }
    if (keyboard.Status() == KeyboardStatus::Canceled) {
        SetText(textBeforeEdit_);
    } else {
        SetText(accepted);
    }
    // Comes after the text is settled, so the end-edit listeners receive the final or restored
    // text.
    if (!keyboard.Active()) {
        EndEdit();
    }
}

void InputField::OnDeactivate() {
    if (IsEditing()) {
        // Silently: a hidden panel (or a scene being cleared) may be taking the listeners away with it.
        GetWorld().System<Input>().Keyboard().Close(request_);
        request_ = 0;
    }
}

void InputField::EndEdit() {
    // Cleared before anything is notified, so listeners see the field as no longer editing, and a
    // new edit started by one of them is not wiped out.
    request_ = 0;
    onEndEdit.Invoke();
    endEdit_.Raise(text_);
}

} // namespace engine
