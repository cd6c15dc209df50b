/*
 * Edits UTF-8 text in one focused field and hands the result to a bound method and to listeners.
 * The focus is a single reference shared by all fields, so focusing one field first ends the edit
 * of another. Typing and deleting change the text in place; the end-of-editing call happens only
 * in EndEdit, which the key Return reaches through Update.
 */
#include "host/ui/InputField.h"

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/MethodBinding.h"

namespace kw {
namespace {

Ref<InputField> g_focused;

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CountCharacters(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// `s` cut after `limit` characters (0: no limit), never inside a character.
std::string CutToLimit(const std::string& s, int32_t limit) {
    if (limit <= 0) return s;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The cut falls at the first byte of the character after the limit. With limit 2, "añb" is
        // cut at byte 3, which keeps both bytes of ñ.
        if (!IsContinuation(s[i]) && chars++ == static_cast<size_t>(limit)) return s.substr(0, i);
    }
    return s;
}

}  // namespace

InputField* InputField::Focused() {
    return g_focused.Get();
}

void InputField::Focus() {
    if (!interactable || !isActiveAndEnabled() || focused()) return;
    if (InputField* other = Focused()) other->EndEdit();
    g_focused = Ref<InputField>(this);
}

void InputField::TypeText(const std::string& typed) {
    if (!interactable || !isActiveAndEnabled()) return;
    Focus();
    if (characterLimit <= 0) {
        text += typed;
        return;
    }
    const auto have = static_cast<int32_t>(CountCharacters(text));
    // The test also keeps a remainder of 0 from reaching CutToLimit, where 0 means no limit and a
    // full field would take everything.
    if (have < characterLimit) text += CutToLimit(typed, characterLimit - have);
}

void InputField::Backspace() {
    if (!interactable || text.empty()) return;
    // Steps back to the character's first byte: for "añ" (3 bytes) end goes from 2 to 1, leaving
    // "a".
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(text[end])) --end;
    text.erase(end);
}

void InputField::EndEdit() {
    if (!focused()) return;
    // Cleared before the calls, so a bound method that calls EndEdit on this field returns at once
    // instead of recursing.
    g_focused.Reset();
    Ref<InputField> self(this);
    if (HasBinding()) MethodBinding::Invoke(*this, target.Get(), component, method, text);
    if (self) onEndEdit.Invoke(text);
}

void InputField::SetText(const std::string& value) {
    text = CutToLimit(value, characterLimit);
}

void InputField::Update() {
    if (!focused()) return;
    // Back comes before Return, so when both go down in one frame the shortened text is delivered.
    if (Input::GetKeyDown("Back")) Backspace();
    if (Input::GetKeyDown("Return")) EndEdit();
}

void InputField::OnDisable() {
    if (focused()) g_focused.Reset();
}

std::optional<ContentProblem> InputField::CheckContent() const {
    if (characterLimit < 0) {
        return ContentProblem{"characterLimit", "must be 0 (no limit) or more"};
    }
    if (!HasBinding()) return std::nullopt;
    MethodBinding::Target bound;
    if (auto problem = MethodBinding::Resolve(*this, target.Get(), component, method, bound)) {
        return problem;
    }
    if (bound.method->arg != MethodArg::Kind::String) {
        return ContentProblem{
            "method", component + "." + method + " must take a string: it is given the text"};
    }
    return std::nullopt;
}

void InputField::Reflect(TypeBuilder& t) {
    Widget::Reflect(t);
    t.Field("text", &InputField::text);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("interactable", &InputField::interactable);
    t.Field("target", &InputField::target);
    t.Field("component", &InputField::component);
    t.Field("method", &InputField::method);
    t.Method("Focus", &InputField::Focus);
    t.Method("TypeText", &InputField::TypeText);
    t.Method("Backspace", &InputField::Backspace);
    t.Method("EndEdit", &InputField::EndEdit);
    t.Method("SetText", &InputField::SetText);
}

KW_COMPONENT(InputField)

}  // namespace kw
