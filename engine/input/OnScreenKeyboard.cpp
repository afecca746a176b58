/*
 * Keeps one text-entry request at a time: Open makes it visible, edits count only while it is, and
 * Submit, Cancel and Close end it through Finish.
 */
#include "engine/input/OnScreenKeyboard.h"

#include "engine/input/Utf8.h"

namespace engine {

int OnScreenKeyboard::Open(std::string initialText, KeyboardKind kind) {
    text_ = std::move(initialText);
    kind_ = kind;
    status_ = KeyboardStatus::Visible;
    selected_ = !text_.empty();
    // An older request gets no status of its own; its number just stops matching.
    return ++request_;
}

void OnScreenKeyboard::Close(int request) {
    if (request == request_) {
        Finish(KeyboardStatus::LostFocus);
    }
}

void OnScreenKeyboard::SetText(std::string text) {
    text_ = std::move(text);
}

void OnScreenKeyboard::Type(std::string_view text) {
    if (!Active() || text.empty()) {
        return;
    }
    if (selected_) {
        text_.clear();
        selected_ = false;
    }
    text_ += text;
}

void OnScreenKeyboard::Backspace() {
    if (!Active()) {
        return;
    }
    if (selected_) {
        text_.clear();
        selected_ = false;
        return;
    }
    EraseLastCharacter(text_);
}

void OnScreenKeyboard::Submit() {
    Finish(KeyboardStatus::Done);
}

void OnScreenKeyboard::Cancel() {
    Finish(KeyboardStatus::Canceled);
}

void OnScreenKeyboard::Finish(KeyboardStatus status) {
    // The first ending stands: a Close after Submit leaves the status at Done.
    if (Active()) {
        status_ = status;
        selected_ = false;
    }
}

} // namespace engine
