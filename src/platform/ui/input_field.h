#pragma once
// A single-line text entry (the player's name).
//
// A press on it focuses it (it becomes the selected object); while focused it takes the text
// typed each frame (Input::inputString) at the caret, and the keys Backspace, Delete, Left,
// Right, Home and End. Return ends the edit; Escape ends it and puts back the text it had when
// focused; pressing anywhere else, or the field being disabled, ends it too. Every change of
// the text raises onValueChanged; the end of an edit raises onEndEdit once.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {

class InputField final : public Selectable, public IUpdateSelectedHandler {
  ENGINE_COMPONENT(InputField)

 public:
  enum class ContentType {
    kStandard,       // anything printable
    kAlphanumeric,   // ASCII letters and digits
    kIntegerNumber,  // digits, one leading '-'
    kName,           // letters, single spaces and one apostrophe between words; each word
                     // starts upper case, the rest lower case
  };

  // Shows the text (the field writes it there, without rich text so typed '<' stays '<').
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Most characters the text may hold; 0 for no limit.
  int characterLimit = 0;
  ContentType contentType = ContentType::kStandard;
  // Characters (UTF-8) the field never takes, whatever its content type: a field whose text
  // goes into a saved record keeps that record's separators out.
  std::string excludedCharacters;
  bool readOnly = false;
  float caretBlinkRate = 0.85f;  // blinks per second
  float caretWidth = 1.f;        // canvas units
  Color caretColor{50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f};
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Applies the content type and the limit, then raises onValueChanged if the text changed.
  void SetText(const std::string& value) { ApplyText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { ApplyText(value, false); }

  bool isFocused() const { return focus_.value.focused; }
  // In characters (code points) from the start of the text.
  int caretPosition() const { return focus_.value.caret; }
  void SetCaretPosition(int position);
  // Whether the caret shows at this moment (it blinks while focused).
  bool caretVisible() const;

  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  // A press focuses the field, also when it is still the selected object after an edit.
  void OnPointerDown(PointerEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void ApplyText(const std::string& value, bool notify);
  // The character as the content type accepts it at `position` of `current`, or 0.
  char32_t Validate(const std::u32string& current, std::size_t position, char32_t c) const;
  void Insert(std::string_view typed);
  void Backspace();
  void DeleteForward();
  void EndEdit(bool cancel);
  void UpdateLabel();

  std::string text_;
  struct Focus {
    bool focused = false;
    int caret = 0;
    double blinkStart = 0.0;  // the caret shows at once after focus and after each edit
    std::string originalText;
  };
  NotCopied<Focus> focus_;
};

}  // namespace engine
