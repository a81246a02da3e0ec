// engine/ui/InputField.cpp - editing of one-line text inputs
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

// UTF-8 to code points and back.
std::u32string ToPoints(const std::string& value) {
    // Caret positions, the character limit and the Accepts rules count code points, so editing
    // works on this form; a byte index could split a multi-byte character.
    const std::vector<uint32_t> points = DecodeUtf8(value);
    return std::u32string(points.begin(), points.end());
}

std::string ToUtf8(const std::u32string& points) {
    std::string out;
    for (char32_t c : points) out += EncodeUtf8(static_cast<uint32_t>(c));
    return out;
}

}  // namespace

// ---- Text ------------------------------------------------------------------------------------

void InputField::SetText(const std::string& value) { Store(Filter(value), true); }

void InputField::SetTextWithoutNotify(const std::string& value) { Store(Filter(value), false); }

void InputField::SetContentType(ContentType value) {
    contentType = value;
    // Text already held must obey the new rules as well: "a-1.5" turned into an IntegerNumber
    // becomes "-15".
    Store(Filter(text), true);
}

void InputField::SetCharacterLimit(int value) {
    characterLimit = value < 0 ? 0 : value;
    Store(Filter(text), true);
}

void InputField::SetTextComponent(Text* value) {
    textComponent = value;
    // Typed markup then shows as plain characters rather than styling the label.
    if (value != nullptr) value->SetRichText(false);
    UpdateVisuals();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value;
    UpdateVisuals();
}

// Content-type rules for one character.
bool InputField::Accepts(uint32_t c, const std::u32string& current, size_t at) const {
    if (c < 32 || c == 127) return false;
    // The limit is tested against the text before insertion, so a full field refuses a character
    // at any position.
    if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit)) return false;
    if (contentType == ContentType::Standard) return true;
    // Nothing may go in front of a leading minus: with "-5" and the caret at 0, a typed 3 would
    // give "3-5".
    if (c >= '0' && c <= '9') return !(at == 0 && !current.empty() && current[0] == U'-');
    if (c == '-') return at == 0 && (current.empty() || current[0] != U'-');
    if (c == '.' && contentType == ContentType::DecimalNumber)
        return current.find(U'.') == std::u32string::npos && !(at == 0 && !current.empty() && current[0] == U'-');
    return false;
}

// The characters of value that the rules let in, in order.
std::string InputField::Filter(const std::string& value) const {
    // Each character is judged against those kept so far, not the raw input: as a DecimalNumber,
    // "1-2.5.7" becomes "12.57".
    std::u32string kept;
    for (char32_t c : ToPoints(value))
        if (Accepts(static_cast<uint32_t>(c), kept, kept.size())) kept.push_back(c);
    return ToUtf8(kept);
}

// Stores, keeps the caret inside, notifies.
void InputField::Store(const std::string& value, bool notify) {
    // Compared before text is overwritten, which decides whether handlers run.
    const bool changed = value != text;
    text = value;
    const int length = static_cast<int>(ToPoints(text).size());
    // During an edit the caret moves only if the text became too short for it; otherwise it rests
    // at the end.
    if (caret > length || !focused) caret = length;
    UpdateVisuals();
    if (changed && notify) {
        // Runs a copy, so a handler that changes onValueChanged does not alter the list being
        // called.
        const runtime::Action<const std::string&> handlers = onValueChanged;
        handlers(text);
    }
}

// ---- Editing ---------------------------------------------------------------------------------

// Focus through the event system when there is one.
void InputField::ActivateInputField() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedObject(Owner());
    // Covers the case where selecting did not start the edit, such as when there is no event
    // system.
    if (!focused) OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* events = EventSystem::Current();
    // Clears the selection only while it is still this field's, leaving another selected object
    // alone.
    if (events != nullptr && events->SelectedObject() == Owner()) events->SetSelectedObject(nullptr);
    // Deselecting may already have ended the edit through OnDeselect; this check keeps onEndEdit
    // from being reported twice.
    if (focused) EndEdit();
}

// Editing starts with the caret at the end.
void InputField::OnSelect() {
    if (!IsInteractable() || focused) return;
    focused = true;
    caret = static_cast<int>(ToPoints(text).size());
    UpdateVisuals();
}

void InputField::OnDeselect() {
    if (focused) EndEdit();
}

// Leaves editing and reports the text.
void InputField::EndEdit() {
    // Cleared before the handlers run, so one that deactivates the field again does not start a
    // second EndEdit.
    focused = false;
    UpdateVisuals();
    const runtime::Action<const std::string&> handlers = onEndEdit;
    handlers(text);
}

// Applies this frame's keys and typed text.
void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // All of the frame's edits go into this local copy and are stored once, so they raise
    // onValueChanged at most once.
    std::u32string points = ToPoints(text);
    size_t at = static_cast<size_t>(caret) > points.size() ? points.size() : static_cast<size_t>(caret);
    for (char32_t c : ToPoints(Input::InputString())) {
        if (c == U'\n' || c == U'\r') continue;
        // Tested against the points as edited so far, so several characters arriving in one frame
        // still respect the limit.
        if (!Accepts(static_cast<uint32_t>(c), points, at)) continue;
        points.insert(points.begin() + static_cast<ptrdiff_t>(at), c);
        ++at;
    }
    // Keys apply after the typed text, so a Backspace in the same frame removes the character just
    // typed.
    if (Input::KeyDown(KeyCode::Backspace) && at > 0) {
        points.erase(points.begin() + static_cast<ptrdiff_t>(at) - 1);
        --at;
    }
    if (Input::KeyDown(KeyCode::Delete) && at < points.size()) points.erase(points.begin() + static_cast<ptrdiff_t>(at));
    if (Input::KeyDown(KeyCode::LeftArrow) && at > 0) --at;
    if (Input::KeyDown(KeyCode::RightArrow) && at < points.size()) ++at;
    if (Input::KeyDown(KeyCode::Home)) at = 0;
    if (Input::KeyDown(KeyCode::End)) at = points.size();
    // Set before Store, which limits the caret to the text and passes it to the label.
    caret = static_cast<int>(at);
    Store(ToUtf8(points), true);
    // Comes after Store so that onEndEdit receives this frame's typing; Escape keeps the edits
    // just as Enter does.
    if (Input::KeyDown(KeyCode::Enter) || Input::KeyDown(KeyCode::Escape)) DeactivateInputField();
}

// The label and placeholder follow the text and focus.
void InputField::UpdateVisuals() {
    if (Text* label = textComponent.Get()) {
        // A caret of -1 stands for none, used whenever the field is not being edited.
        label->SetText(text);
        label->SetCaret(focused ? caret : -1, label->GetColor());
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty() && !focused);
}

void InputField::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    context.RemapInPlace(textComponent);
    context.RemapInPlace(placeholder);
}

}  // namespace engine
