/*
 * Edits a single line of text kept as UTF-8 in text_, decoding it to code points for each change
 * so that the caret and the limit count characters and not bytes. Text set from code goes through
 * ApplyText and typed text through Insert; both ask Validate about the characters one by one, then
 * store the text, update the label and raise onValueChanged. An edit lasts from
 * ActivateInputField, which fills the shared focus_ state, to EndEdit, which clears it and raises
 * onEndEdit. Between the two, OnUpdateSelected turns the keys of the frame into edits and caret
 * moves.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/ui/utf8.h"

namespace engine {

namespace {

// Key names as the front ends send them (ours and the usual alternatives).
bool AnyKeyDown(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (Input::GetKeyDown(name)) return true;
  return false;
}

bool IsControl(char32_t c) {
  // DEL (0x7F) and the range 0x80 to 0x9F count as controls too; printable characters resume at
  // 0xA0.
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Case mapping for ASCII and Latin-1, the letters that have a simple one-to-one case pair.
bool IsUpper(char32_t c) {
  // 0xD7 is the multiplication sign, which sits among the capitals.
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool IsLower(char32_t c) {
  // 0xF7 is the division sign and 0xDF the sharp s, which has no capital in Latin-1. 0xFF stays
  // out because its capital lies outside Latin-1.
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFE && c != 0xF7 && c != 0xDF);
}
char32_t ToUpper(char32_t c) {
  // The two cases lie 0x20 apart in both ranges: 0xE9 becomes 0xC9.
  return IsLower(c) ? c - 0x20 : c;
}
char32_t ToLower(char32_t c) {
  return IsUpper(c) ? c + 0x20 : c;
}

}  // namespace

// `current` is the text before the insertion and `position` must lie between 0 and its size. The
// result may differ from `c` in case, so callers must store what is returned, not what they passed
// in.
char32_t InputField::Validate(const std::u32string& current, std::size_t position,
                              char32_t c) const {
  if (!excludedCharacters.empty() && utf8::Decode(excludedCharacters).find(c) != std::u32string::npos)
    return 0;
  switch (contentType) {
    case ContentType::kStandard:
      return c;
    case ContentType::kAlphanumeric:
      return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) ? c : 0;
    case ContentType::kIntegerNumber: {
      // Nothing goes in front of a leading minus.
      if (position == 0 && !current.empty() && current.front() == '-') return 0;
      if (c >= '0' && c <= '9') return c;
      // With "12" and the caret at 0 this gives "-12"; a second minus there is refused by the
      // check above.
      if (c == '-' && position == 0) return c;
      return 0;
    }
    case ContentType::kName: {
      // The start of the text counts as following a space and its end as followed by nothing, so
      // neither edge reads outside the string. Typing "mARY o'Neil" gives "Mary O'Neil": the N
      // keeps its case because it follows the apostrophe.
      const char32_t before = position > 0 ? current[position - 1] : U' ';
      const char32_t after = position < current.size() ? current[position] : U'\0';
      if (utf8::IsLetter(c)) {
        // A word starts upper case; inside a word (but after an apostrophe) lower case.
        if (position == 0 || before == U' ') return ToUpper(c);
        if (before != U'\'') return ToLower(c);
        return c;
      }
      if (c == U' ' || c == U'\'') {
        if (c == U'\'' && current.find(U'\'') != std::u32string::npos) return 0;
        // Both neighbours matter because the caret may stand inside the text: in "Ann Lee" a space
        // is refused at 3 and at 4. At the end one space is accepted, so that a next word can
        // follow.
        const bool nextToSeparator = (position > 0 && (before == U' ' || before == U'\'')) ||
                                     after == U' ' || after == U'\'';
        if (position == 0 || nextToSeparator) return 0;
        return c;
      }
      return 0;
    }
  }
  return 0;
}

void InputField::ApplyText(const std::string& value, bool notify) {
  // One line, then every sign through the content type, up to the limit.
  std::u32string accepted;
  // Each character is judged against what has been accepted so far, as if typed at the end. For
  // kIntegerNumber "12-3" becomes "123", and dropped characters do not count toward the limit.
  for (char32_t c : utf8::Decode(value)) {
    if (IsControl(c)) continue;
    if (characterLimit > 0 && accepted.size() >= static_cast<std::size_t>(characterLimit)) break;
    if (const char32_t kept = Validate(accepted, accepted.size(), c)) accepted.push_back(kept);
  }
  std::string result = utf8::Encode(accepted);
  // An unchanged result leaves the label alone and raises nothing, even when notify is set.
  if (result == text_) return;
  text_ = std::move(result);
  // The caret only moves if the text became shorter than its position. It is corrected before the
  // event so that listeners see a caret that fits the new text.
  focus_.value.caret = std::min(focus_.value.caret, static_cast<int>(accepted.size()));
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
  const int length = static_cast<int>(utf8::CodePointCount(text_));
  focus_.value.caret = std::clamp(position, 0, length);
  // Restarting the blink makes the caret visible right after a move.
  focus_.value.blinkStart = Time::unscaledTime();
}

bool InputField::caretVisible() const {
  if (!isFocused()) return false;
  // A rate of 0 or less means a steady caret, and keeps the division below from dividing by zero.
  if (caretBlinkRate <= 0.f) return true;
  const double period = 1.0 / caretBlinkRate;
  // Visible for the first half of each period: at 0.85 blinks per second, about 0.59 of 1.18
  // seconds.
  return std::fmod(Time::unscaledTime() - focus_.value.blinkStart, period) < period * 0.5;
}

void InputField::ActivateInputField() {
  // A press can arrive here from both OnSelect and OnPointerDown. The second call must do nothing,
  // or a press during an edit would replace the text that Escape restores and move the caret to
  // the end.
  if (isFocused() || !isActiveAndEnabled() || !IsInteractable()) return;
  focus_.value.focused = true;
  focus_.value.originalText = text_;
  focus_.value.caret = static_cast<int>(utf8::CodePointCount(text_));
  focus_.value.blinkStart = Time::unscaledTime();
}

void InputField::DeactivateInputField() {
  EndEdit(false);
}

void InputField::EndEdit(bool cancel) {
  // Return followed by a deselection calls this twice; the check keeps onEndEdit to one call per
  // edit.
  if (!isFocused()) return;
  // Cleared before the events, so a listener that deactivates the field again returns at once. A
  // cancelled edit raises onValueChanged first if the text differs, then onEndEdit.
  focus_.value.focused = false;
  if (cancel) ApplyText(focus_.value.originalText, true);
  onEndEdit.Invoke(text_);
}

void InputField::Insert(std::string_view typed) {
  for (char32_t c : utf8::Decode(typed)) {
    if (IsControl(c)) continue;  // Backspace and Return come as keys
    // Text and caret are read again for each character, since every accepted one raises
    // onValueChanged and a listener may have changed them.
    std::u32string current = utf8::Decode(text_);
    if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit)) return;
    const auto at = static_cast<std::size_t>(
        std::clamp(focus_.value.caret, 0, static_cast<int>(current.size())));
    const char32_t kept = Validate(current, at, c);
    if (!kept) continue;
    current.insert(current.begin() + static_cast<std::ptrdiff_t>(at), kept);
    text_ = utf8::Encode(current);
    focus_.value.caret = static_cast<int>(at) + 1;
    focus_.value.blinkStart = Time::unscaledTime();
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

void InputField::Backspace() {
  std::u32string current = utf8::Decode(text_);
  const int caret = std::clamp(focus_.value.caret, 0, static_cast<int>(current.size()));
  // At the start there is nothing to remove, so no event goes out. Otherwise "Anna" with the caret
  // at 2 becomes "Ana" with the caret at 1.
  if (caret == 0) return;
  current.erase(current.begin() + (caret - 1));
  text_ = utf8::Encode(current);
  focus_.value.caret = caret - 1;
  focus_.value.blinkStart = Time::unscaledTime();
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::DeleteForward() {
  std::u32string current = utf8::Decode(text_);
  const int caret = std::clamp(focus_.value.caret, 0, static_cast<int>(current.size()));
  if (caret >= static_cast<int>(current.size())) return;
  // Removes the character to the right, so the caret index stays as it is.
  current.erase(current.begin() + caret);
  text_ = utf8::Encode(current);
  focus_.value.blinkStart = Time::unscaledTime();
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!isFocused()) return;
  // The event is used up in every focused frame, whether or not a key went down.
  eventData.Use();
  if (AnyKeyDown({"Escape"})) {
    EndEdit(true);
    // Leaving here keeps other keys of the same frame from changing the restored text.
    return;
  }
  // A read-only field still takes focus, caret keys, Escape and Return.
  if (!readOnly) {
    if (AnyKeyDown({"Backspace"})) Backspace();
    if (AnyKeyDown({"Delete"})) DeleteForward();
  }
  if (AnyKeyDown({"Left", "LeftArrow"})) SetCaretPosition(caretPosition() - 1);
  if (AnyKeyDown({"Right", "RightArrow"})) SetCaretPosition(caretPosition() + 1);
  if (AnyKeyDown({"Home"})) SetCaretPosition(0);
  if (AnyKeyDown({"End"})) SetCaretPosition(static_cast<int>(utf8::CodePointCount(text_)));
  if (!readOnly && !Input::inputString().empty()) Insert(Input::inputString());
  // Return comes after the insertion, so characters typed in the same frame are part of the text
  // onEndEdit receives.
  if (AnyKeyDown({"Return", "Enter", "KeypadEnter", "Keypad Enter"})) EndEdit(false);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    label->richText = false;
    label->text = text_;
  }
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  // The edit ends, with its event, before the base class handles the deselection.
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerEventData::InputButton::kLeftButton) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  // The visitor works on a copy, so a text it changes goes through SetText with its checks, label
  // update and event, while one that only reads leaves the field untouched.
  std::string visited = text_;
  v("text", visited);
  if (visited != text_) SetText(visited);
  v("characterLimit", characterLimit);
  v("contentType", contentType);
  v("excludedCharacters", excludedCharacters);
  v("readOnly", readOnly);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
  v("caretBlinkRate", caretBlinkRate);
  v("caretWidth", caretWidth);
  v("caretColor", caretColor);
  onValueChanged.VisitFields(v, "onValueChanged");
  onEndEdit.VisitFields(v, "onEndEdit");
}

}  // namespace engine
