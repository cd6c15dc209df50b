#pragma once
// A one-line text entry. A tap focuses it; typed text (from the window, or the sim calling
// TypeText) goes into the focused field up to characterLimit characters; the key Back
// deletes the last character. Editing ends with the key Return, a tap anywhere else, or
// EndEdit(): then the bound method gets the text, as a Button's binding gets its argument:
//     {"type": "InputField", "target": "/Profile", "component": "Profile", "method": "Rename"}
// The method must take a string. At most one field is focused at a time.

#include <optional>
#include <string>

#include "host/core/DataEvent.h"
#include "host/core/Ref.h"
#include "host/ui/Widget.h"

namespace kw {

class InputField : public Widget {
public:
    std::string text;
    // Shown while the text is empty.
    std::string placeholder;
    // Most characters (UTF-8 code points) the text may hold; 0: no limit.
    int32_t characterLimit = 0;
    // Off: taps are taken but the field neither focuses nor takes text.
    bool interactable = true;
    // The end-of-editing call: object (empty: this one), component type and method names.
    Ref<GameObject> target;
    std::string component;
    std::string method;
    // For code: raised after the bound method when editing ends, with the text.
    BasicDataEvent<std::string> onEndEdit;

    // The field being edited in this process, or null.
    static InputField* Focused();
    bool focused() const { return Focused() == this; }
    // Starts editing (ending another field's edit first); not when not interactable.
    void Focus();
    // Appends typed text up to the limit, focusing the field first.
    void TypeText(const std::string& typed);
    // Deletes the last character.
    void Backspace();
    // Ends editing: the bound method, then onEndEdit, get the text; nothing when unfocused.
    void EndEdit();
    // Replaces the text from code (cut to the limit), with no call.
    void SetText(const std::string& value);
    bool HasBinding() const { return !component.empty() || !method.empty(); }

    // Return and Back while focused.
    void Update() override;
    // A hidden field stops being edited, without the end-of-editing call.
    void OnDisable() override;
    std::optional<ContentProblem> CheckContent() const override;

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
