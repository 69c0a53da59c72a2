// Objects and what is on them: activity, texts, fields by name, operations, the tree.
#include "app/drive/driver_state.h"
#include "app/drive/field_text.h"
#include "app/drive/operations.h"
#include "app/drive/scene_paths.h"
#include "content/field_limits.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace app::drive {

namespace {

// An object that is itself switched on still answers false under an inactive parent, because the
// state in the hierarchy is asked, not the object's own flag; `get PATH GameObject activeSelf`
// reads that one.
std::string Active(Driver::State& s, const Command& c) {
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  return Ok(FormatBool(object->activeInHierarchy()));
}

// What the player reads: an input field's text, or a text's words without its tags.
std::string TextOf(Driver::State& s, const Command& c) {
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  // The input field is asked first, so an object carrying both components answers with the field's
  // text.
  if (auto* field = object->GetComponent<engine::InputField>())
    return Ok(FormatString(field->text()));
  if (auto* text = object->GetComponent<engine::Text>()) return Ok(FormatString(text->plainText()));
  return Error(c[1] + " has no Text or InputField");
}

// Typing as the player would finish it: the new text (through the field's own rules on
// characters and length), then the end of the edit. The answer is the text the field took.
std::string Type(Driver::State& s, const Command& c) {
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  auto* field = object->GetComponent<engine::InputField>();
  if (!field) return Error(c[1] + " has no InputField");
  // These checks come before SetText, so a field the player could not type into keeps its text.
  // Either reason alone is enough to refuse: not interactable, or read only.
  if (!field->isActiveAndEnabled()) return Error(c[1] + " is not active");
  if (!field->IsInteractable() || field->readOnly) return Error(c[1] + " does not take typing");
  // The raw rest of the line is parsed, not c[2]: a text with blanks spans several words, and
  // joining them again would lose its spacing.
  const std::optional<std::string> text = ParseString(c.RestAfter(1), &error);
  if (!text) return Error(error);
  field->SetText(*text);
  field->onEndEdit.Invoke(field->text());
  return Ok(FormatString(field->text()));
}

// Turns words 1 and 2, the path and the component, into a holder for get, set and fields. On
// nullopt *error already says which of the two was not found, so callers pass it on as it is.
std::optional<FieldHolder> Holder(Driver::State& s, const Command& c, std::string* error) {
  engine::GameObject* object = FindObject(s.scene(), c[1], error);
  if (!object) return std::nullopt;
  return FieldHolder::Find(*object, c[2], error);
}

std::string Get(Driver::State& s, const Command& c) {
  std::string error;
  const std::optional<FieldHolder> holder = Holder(s, c, &error);
  if (!holder) return Error(error);
  // An element past the end of a record list reads as nothing too: rankDb[9].expReq with three
  // records is answered as a missing field.
  const std::optional<std::string> value = holder->Read(c[3]);
  if (!value)
    return Error("no field " + c[3] + " on " + c[2] + " (fields PATH " + c[2] + " lists them)");
  return Ok(*value);
}

std::string Set(Driver::State& s, const Command& c) {
  std::string error;
  const std::optional<FieldHolder> holder = Holder(s, c, &error);
  if (!holder) return Error(error);
  // A number the content file bounds keeps to the same bounds here.
  if (const std::optional<content::FieldLimit> limit = content::FieldLimitOf(c[3])) {
    // Text that is no number skips the range check and goes on to Write, whose message says what
    // the field wants.
    const std::optional<double> value = ParseDouble(c.RestAfter(3));
    if (value && (*value < limit->minimum || *value > limit->maximum))
      return Error(c[3] + " must lie in " + FormatDouble(limit->minimum) + ".." +
                   FormatDouble(limit->maximum) + ", as in the content file; got " +
                   std::string(c.RestAfter(3)));
  }
  // The value is the rest of the line after word 3, so a vector typed as (1, 2, 3) arrives whole
  // although its blanks split it into three words.
  if (!holder->Write(c[3], c.RestAfter(3), &error)) return Error(error);
  return Ok();
}

std::string Fields(Driver::State& s, const Command& c) {
  std::string error;
  const std::optional<FieldHolder> holder = Holder(s, c, &error);
  if (!holder) return Error(error);
  return Ok(FormatList(holder->Describe()));
}

std::string Components(Driver::State& s, const Command& c) {
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  std::vector<std::string> names;
  for (const auto& component : object->components()) names.emplace_back(component->TypeName());
  return Ok(FormatList(names));
}

std::string Call(Driver::State& s, const Command& c) {
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  engine::Component* component = object->GetComponentByTypeName(c[2]);
  if (!component) return Error(c[1] + " has no component " + c[2]);
  // The operation is looked up by the component name given in the command and then run on the
  // instance found above, so both lookups must succeed before the call.
  const OperationTable::Entry* entry = OperationTable::Game().Find(c[2], c[3]);
  if (!entry) return Error("unknown operation " + c[3] + " on " + c[2]);
  std::vector<std::string> args;
  // Words 0 to 3 are the command, path, component and operation: `call PATH COMPONENT OPERATION 5
  // x` passes the arguments "5" and "x".
  for (std::size_t i = 4; i < c.size(); ++i) args.push_back(c[i]);
  const OperationOutcome outcome = entry->call(*component, args);
  if (!outcome.ok) return Error(c[3] + ": " + outcome.text);
  // The outcome's text is the error message on failure and the answer on success; an empty answer
  // becomes a bare "ok".
  return Ok(outcome.text);
}

// Asks the table alone, so it answers for a component that no object in the scene carries.
std::string Operations(Driver::State&, const Command& c) {
  const std::vector<std::string> names = OperationTable::Game().Describe(c[1]);
  if (names.empty()) return Error("no operations on " + c[1]);
  return Ok(FormatList(names));
}

std::string Tree(Driver::State& s, const Command& c) {
  // One word means the command came without a path; the null root stands for the whole scene.
  if (c.size() == 1) return Ok(TreeOf(s.scene(), nullptr));
  std::string error;
  engine::GameObject* object = FindObject(s.scene(), c[1], &error);
  if (!object) return Error(error);
  return Ok(TreeOf(s.scene(), object));
}

}  // namespace

// Handlers index their words without a bounds check, so minArgs has to cover the highest word a
// handler reads unasked: Call reads c[3] and needs 3. `tree` may have 0 because Tree looks at
// c.size() first.
void AddSceneCommands(std::vector<CommandSpec>& commands) {
  commands.insert(commands.end(),
                  {
                      {"active", "active PATH", 1, 1, Active},
                      {"text", "text PATH", 1, 1, TextOf},
                      {"type", "type PATH TEXT", 1, -1, Type},
                      {"get", "get PATH COMPONENT FIELD", 3, 3, Get},
                      {"set", "set PATH COMPONENT FIELD VALUE", 4, -1, Set},
                      {"fields", "fields PATH COMPONENT", 2, 2, Fields},
                      {"components", "components PATH", 1, 1, Components},
                      {"call", "call PATH COMPONENT OPERATION [ARG...]", 3, -1, Call},
                      {"operations", "operations COMPONENT", 1, 1, Operations},
                      {"tree", "tree [PATH]", 0, 1, Tree},
                  });
}

}  // namespace app::drive
