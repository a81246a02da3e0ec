// engine/ui/InputField.h - a one-line text input
//
// A press on the field selects it (EventSystem focus) and starts editing with the caret at the
// end. While editing, each frame takes the typed text of engine::Input (filtered by the
// content type and the character limit) at the caret; Backspace and Delete remove a character
// before or after it, the arrows, Home and End move it; Enter (or Escape) ends the edit, and so
// does selecting anything else. onValueChanged(text) follows every change of the text,
// onEndEdit(text) every end of an edit. The text label shows the text (rich text off) with a
// caret while editing; the placeholder graphic shows while the text is empty and not edited.
// Content types: Standard takes anything; IntegerNumber digits with a leading '-';
// DecimalNumber also one '.'.
#pragma once

#include <string>

#include "engine/core/CloneContext.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace engine {

class InputField : public CopyableComponent<InputField, Selectable>, public SelectHandler, public DeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    runtime::Action<const std::string&> onValueChanged;     // the text changed
    runtime::Action<const std::string&> onEndEdit;          // an edit ended

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);                // filtered; notifies when changed
    void SetTextWithoutNotify(const std::string& value);
    ContentType GetContentType() const { return contentType; }
    void SetContentType(ContentType value);
    int CharacterLimit() const { return characterLimit; }  // 0: none
    void SetCharacterLimit(int value);
    Text* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* value);
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);
    bool IsFocused() const { return focused; }
    int CaretPosition() const { return caret; }             // in characters

    // Starts or ends editing (as a press on the field or elsewhere would).
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdate() override;
    void RemapReferences(const CloneContext& context) override;

private:
    // Whether character c may go in at position `at` of `current`.
    bool Accepts(uint32_t c, const std::u32string& current, size_t at) const;
    std::string Filter(const std::string& value) const;
    void Store(const std::string& value, bool notify);
    void EndEdit();
    void UpdateVisuals();

    std::string text;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    bool focused = false;
    int caret = 0;
};

}  // namespace engine
