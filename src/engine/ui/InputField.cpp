/*
 * Keeps the edited string in _text as UTF-8, while the caret, ranges and limits count code points.
 * Typing, pasting, deleting and SetText all go through Replace, which filters the input, moves the
 * caret and then tells the listeners. MoveCaret ends in Refresh, which picks the part of the text
 * that fits the label and places the caret graphic over it. BeginEditing and EndEditing bracket a
 * session: outside one, keys are ignored, no caret is shown and the text is displayed from its
 * start.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/render/Clipboard.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float CaretWidth = 3;
constexpr float BlinkPeriod = 1.1f;

// Gives one rectangle for each caret position, so a text of n code points needs indices 0 to n.
// Refresh relies on that when it asks for the position after the last character.
std::vector<Rect> CaretsOf(const Text& label, std::string_view text) {
    return The<TextGenerator>().Carets(text, label.Settings());
}

}  // namespace

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("text", &InputField::_text)
        .Field("label", &InputField::label)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Message<&InputField::SetText>("SetText");
}

void InputField::SetText(const std::string& text) {
    Replace(0, Length(), text);
}

void InputField::BeginEditing() {
    if (_editing || !IsUsable())
        return;
    Select();  // first, so that another field ends its editing
    // The wantsText flag is shared by all fields, and another field's EndEditing clears it. Set
    // before Select(), it would be lost again.
    _editing = The<Input>().wantsText = true;
    // OnCancel returns to this. A second click does not overwrite it, because BeginEditing returns
    // early while editing.
    _textBeforeEditing = _text;
    MoveCaret(Length());
}

void InputField::EndEditing() {
    if (!_editing)
        return;
    // Cleared before anything else, so that a nested or later call returns at the guard and
    // onEndEdit runs once per session. Refresh below also relies on it to scroll back to the start
    // and draw no caret.
    _editing = _allSelected = The<Input>().wantsText = false;
    // The blink holds a plain reference to the caret graphic, so it has to stop before that node
    // is destroyed.
    _blink.Kill();
    Destroy(_caretGraphic ? Ref(_caretGraphic->Owner()) : nullptr);
    _caretGraphic = nullptr;
    Refresh();
    // Listeners get a copy, so the argument stays the same even if one of them sets the text.
    onEndEdit(std::string(_text));
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    EndEditing();
    Selectable::OnDisable();
}

void InputField::OnKey(const InputEvent& input) {
    if (!_editing)
        return;
    if (input.kind == InputEvent::Kind::Text) {
        Edit(_caret, _caret, input.text);
        return;
    }
    switch (input.key) {
        // At the start this asks for the range from -1 to 0, which Replace clamps to an empty one,
        // so nothing changes and no event is sent. Delete at the end works the same way.
        case Key::Backspace: Edit(_caret - 1, _caret, ""); break;
        case Key::Delete: Edit(_caret, _caret + 1, ""); break;
        // With everything selected, Left goes to the start and Right stays at the end, where
        // SelectAll put the caret.
        case Key::Left: MoveCaret(_allSelected ? 0 : _caret - 1); break;
        case Key::Right: MoveCaret(_caret + 1); break;
        case Key::Home: MoveCaret(0); break;
        case Key::End: MoveCaret(Length()); break;
        case Key::Paste: Edit(_caret, _caret, The<Clipboard>().GetText()); break;
        case Key::SelectAll:
            _caret = Length();
            _allSelected = _caret > 0;
            Refresh();
            break;
        case Key::Copy:
        case Key::Cut:
            // A password stays out of the clipboard, but Cut still empties the field.
            if (_allSelected && contentType != InputContent::Password)
                The<Clipboard>().SetText(_text);
            if (_allSelected && input.key == Key::Cut)
                SetText("");
            break;
        default: break;
    }
}

void InputField::OnPointerClick(const PointerEvent& event) {
    BeginEditing();
    // There is no point when the field refused to begin editing or has no label.
    const auto point =
        _editing && label ? ScreenToLocal(label->Owner(), event.position, event.PressCamera()) : std::nullopt;
    if (!point)
        return;
    // These carets belong to the visible part only, so _firstShown is added back: with 4
    // characters scrolled away, the caret nearest at index 2 is position 6.
    const std::vector<Rect> carets = CaretsOf(*label, label->GetText());
    const auto nearest =
        std::ranges::min_element(carets, {}, [&](const Rect& at) { return std::abs(at.x - point->x); });
    MoveCaret(_firstShown + static_cast<int>(nearest - carets.begin()));
}

void InputField::OnCancel(const PointerEvent&) {
    // Restored while still editing, so onValueChanged comes before onEndEdit, and the latter
    // reports the old text.
    if (_editing)
        SetText(_textBeforeEditing);
    EndEditing();
}

int InputField::Length() const {
    return static_cast<int>(ToUtf32(_text).size());
}

// Judges one character against the text as it stands just before the insertion at `at`. Control
// characters are refused, so pasted line breaks vanish and the text stays one line.
bool InputField::Takes(const std::u32string& text, int at, char32_t character) const {
    if (character < U' ' || character == 0x7F || (characterLimit > 0 && std::ssize(text) >= characterLimit))
        return false;
    const auto within = [&](char32_t first, char32_t last) { return character >= first && character <= last; };
    if (contentType == InputContent::Alphanumeric)
        return within(U'0', U'9') || within(U'a', U'z') || within(U'A', U'Z');
    if (contentType != InputContent::Integer && contentType != InputContent::Decimal)
        return true;
    // Nothing may go before a leading minus: in "-5", a digit typed at the start is refused.
    if (at == 0 && text.starts_with(U'-'))
        return false;
    const bool takesPoint = contentType == InputContent::Decimal && text.find(U'.') == std::u32string::npos;
    return within(U'0', U'9') || (character == U'-' && at == 0) || (character == U'.' && takesPoint);
}

void InputField::Replace(int from, int to, const std::string& inserted) {
    std::u32string text = ToUtf32(_text);
    // Out-of-range ends are clamped here, so callers can pass caret - 1 or caret + 1 unchecked.
    // Length() still measures the old _text, which is not replaced until further down.
    int at = Clamp(from, 0, Length());
    text.erase(at, Clamp(to, at, Length()) - at);
    // The old range is already gone, so replacing a selection works even at the character limit.
    // Each accepted character counts for the next: "1.2.3" pasted into an empty Decimal field
    // becomes "1.23".
    for (const char32_t character : ToUtf32(inserted))
        if (Takes(text, at, character))
            text.insert(at++, 1, character);

    const std::string result = ToUtf8(text);
    const bool changed = std::exchange(_text, result) != result;
    // The caret and label are brought up to date before listeners run, and even when the text is
    // unchanged.
    MoveCaret(at);
    if (changed)
        onValueChanged(result);
}

void InputField::Edit(int from, int to, const std::string& inserted) {
    Replace(_allSelected ? 0 : from, _allSelected ? Length() : to, inserted);
}

void InputField::MoveCaret(int position) {
    _caret = Clamp(position, 0, Length());
    _allSelected = false;
    Refresh();
}

void InputField::Refresh() {
    if (placeholder)
        placeholder->SetEnabled(_text.empty());
    if (!label)
        return;
    // Typed tags must show as plain characters, and everything must lie on one line, since fits()
    // compares only x.
    label->SetRichText(false);
    label->SetWrap(false);
    // One star per code point keeps caret indices valid for the real text.
    const std::u32string whole =
        contentType == InputContent::Password ? std::u32string(Length(), U'*') : ToUtf32(_text);
    const std::vector<Rect> carets = CaretsOf(*label, ToUtf8(whole));
    const auto fits = [&](int from, int to) { return carets.at(to).x - carets.at(from).x <= label->Owner().Size().x; };
    const int length = static_cast<int>(whole.size());
    const int focus = _editing ? _caret : 0;

    // Shortened text can leave _firstShown past the end, so it is first pulled back to the focus.
    // The loops then scroll just far enough. If 5 equal characters fit and the caret is at the end
    // of 8, _firstShown becomes 3; after deleting down to 6, the second loop lowers it to 1, so
    // that no room is wasted.
    _firstShown = std::min(_firstShown, focus);
    while (_firstShown < focus && !fits(_firstShown, focus))
        ++_firstShown;
    while (_firstShown > 0 && fits(_firstShown - 1, length))
        --_firstShown;
    int end = focus;
    while (end < length && fits(_firstShown, end + 1))
        ++end;
    label->SetText(ToUtf8(whole.substr(_firstShown, end - _firstShown)));

    if (!_editing)
        return;
    // Measured again, because the shorter string has its own caret positions. The caret's index is
    // in range, as the visible part always includes the focus.
    const std::vector<Rect> shown = CaretsOf(*label, label->GetText());
    const Rect& caret = shown.at(_caret - _firstShown);
    ShowCaret(_allSelected ? Rect::Between(shown.front().Min(), caret.Max())
                           : Rect{caret.x - CaretWidth / 2, caret.y, CaretWidth, caret.height});
}

void InputField::ShowCaret(const Rect& place) {
    // One graphic serves as both caret and selection highlight. As a child of the label it can use
    // the label's coordinates, and it takes no raycasts, so clicks pass through to the field.
    if (!_caretGraphic) {
        _caretGraphic = Node::CreateRect("Caret", label->Owner())->Add<Graphic>();
        _caretGraphic->raycastTarget = false;
    }
    Graphic& caret = *_caretGraphic;
    caret.Owner().SetSize(place.Size());
    caret.Owner().SetLocalPosition(Vec3(place.Center(), 0));
    caret.SetColor(label->GetColor().WithAlpha(_allSelected ? 0.25f : 1));
    caret.SetTint(Color::White());

    // The blink starts over on every refresh, so the caret stays visible while the player types.
    // White above undoes a tint that the old blink may have left clear. The highlight does not
    // blink.
    _blink.Kill();
    const auto blink = [&caret](float t) { caret.SetTint(t < 0.5f ? Color::White() : Color::Clear()); };
    if (!_allSelected)
        _blink = Tween::Progress(caret, BlinkPeriod, blink)
                     .OnlyChanges(caret)
                     .SetEase(Ease::Linear)
                     .SetLoops(Tween::Forever)
                     .Unscaled();
}

}  // namespace engine
