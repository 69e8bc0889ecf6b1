#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

/// Which characters a field takes. A password is shown as stars, and cannot be copied.
enum class InputContent { Standard, Integer, Decimal, Alphanumeric, Password };
constexpr std::string_view EnumNames(InputContent) {
    return "Standard Integer Decimal Alphanumeric Password";
}

/// One line of text that the player edits while the field is selected. Enter or selecting something else ends the
/// editing, and Escape also undoes it.
class InputField : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& GetText() const { return _text; }
    /// What the field does not take is left out.
    void SetText(const std::string& text);
    void BeginEditing();
    void EndEditing();

    void OnEnable() override;
    void OnDisable() override;
    void OnResized() override { Refresh(); }
    void OnSelect(const PointerEvent&) override { BeginEditing(); }
    void OnDeselect(const PointerEvent&) override { EndEditing(); }
    void OnKey(const InputEvent& input) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit(const PointerEvent&) override { EndEditing(); }
    void OnCancel(const PointerEvent&) override;

    Ref<Text> label;
    Ref<Graphic> placeholder;  ///< seen while the field is empty
    InputContent contentType = InputContent::Standard;
    int characterLimit = 0;  ///< in code points; 0 for none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

private:
    int Length() const;
    bool Takes(const std::u32string& text, int at, char32_t character) const;
    /// Replaces the code points from `from` up to `to`, and leaves the caret after what was inserted.
    void Replace(int from, int to, const std::string& inserted);
    /// The same at the caret, but of everything while everything is selected.
    void Edit(int from, int to, const std::string& inserted);
    void MoveCaret(int position);
    /// Shows the part of the text that fits around the caret.
    void Refresh();
    void ShowCaret(const Rect& place);

    std::string _text;
    std::string _textBeforeEditing;
    Ref<Graphic> _caretGraphic;
    Tween _blink;
    int _caret = 0;
    int _firstShown = 0;
    bool _editing = false;
    bool _allSelected = false;
};

}  // namespace engine
