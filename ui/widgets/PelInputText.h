#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

class IPelText;
class PelInputText;
class PelSprite;
class ScrollingHelper;

// The class-wide state of PelInputText.
struct PelInputTextState
{
    // The field created last.
    engine::Handle<PelInputText> instance;
    // A tap on a field or its pen: the lesson player hides its task-done panel in 0.5 s.
    engine::Signal<> fieldTapped;
};

// The app's only editable text field: a coloured area built in code with the entered text (or
// a grey placeholder), a blinking caret or a "pen" that shows where typing goes, a selected
// tint and, for multi-line fields, a vertical scroll view. The field never edits text itself:
// typing happens in the system keyboard's own line (TouchScreenKeyb), which the field reads
// whole once per frame and mirrors; it pushes its text into the line when the keyboard opens.
// The owner calls UpdateInputText once per frame and reads allText1.
//
// Texts are UTF-16 and counted in UTF-16 units. Typed texts are shown with rich text and link
// mark-up off. A password field shows one "*" per character, opens the keyboard with its input
// line hidden and no autocorrection, and so pushes its text only into a hidden line. Growth is
// refused at charCountMax; a paste taken while the text is below it is kept whole, even past it.
// Events hold one subscriber each (a new one replaces it) that ends with its
// listener. Scene units; main thread only.
class PelInputText final : public PelluviaController
{
    static inline PelInputTextState classState;

public:
    enum Flag : int
    {
        None = 0,
        Multiline = 1,
        DisableScrolling = 2,
        Insert = 4,
        ChatDefault = 7,
        OutsideTap = 8,
        Password = 16,
    };

    // ---- fields ----
    int _flags = None;
    engine::Color _textColor;
    engine::Color _bgColor;
    engine::Color _bgSelectedColor;
    engine::Vec2 _size{0.0f};
    engine::Vec2 _defaultSize{0.0f};
    float windowScrollAreaHeightDefault = 0.0f;
    float windowScrollAreaHeight = 0.0f;
    // The entered text; owners read it directly.
    std::u16string allText1;
    bool is_scrolling = false;
    // Typed growth is refused at this length. Single-line fields set it at creation to how many
    // "j" fit in their width.
    int charCountMax = 5000;
    // The caret stands after this character; -1: after the last.
    int cursorPosIdx = -1;
    bool isStartMoveAnim = false;
    bool isOpeningKeyb = false;
    float bottomYposDef = 0.0f;
    float lastHeightOfAllText = 0.0f;
    // World position where the pen rests.
    engine::Vec3 cursorIdelPos{0.0f};
    std::u16string newTextStr;
    bool backspace = false;
    engine::Vec3 posMouse{0.0f};
    bool bMouseD = false;
    bool isKeyboardClosed = false;
    std::string scrollAreaName = "scrollArea";
    bool hitToInput = false;
    engine::Vec2 worldPoint{0.0f};
    // Seconds of caret and pen moves.
    float cursorMoveDur = 0.3f;
    // Selecting tints the area with _bgSelectedColor.
    bool selectEffect = false;
    int idx = 0;

    // ---- creation ----
    // A field named `name` (empty: "scrollArea") of size, its area at local pos under parentTrf;
    // textAlignment 0..8 (upper left .. lower right); pen: a pen instead of a caret; fontSize in
    // size units; flags of Flag (Insert is cleared and DisableScrolling set whatever is passed).
    // It becomes the instance. nullptr without a world.
    static PelInputText* CreateNewObj(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                      engine::Vec3 pos, int textAlignment, bool pen, float fontSize,
                                      int flags);
    static bool IsInstance() { return static_cast<bool>(classState.instance); }
    static PelInputText* Instance() { return classState.instance.Get(); }
    static engine::Signal<>& FieldTapped() { return classState.fieldTapped; }
    static void ResetForTests() { classState = PelInputTextState(); }

    // ---- appearance and text ----
    // A transparent black bg or bgSelected keeps the colour it would replace.
    void SetColorScheme(const engine::Color& text, const engine::Color& bg, const engine::Color& bgSelected);
    void SetDummyText(std::u16string_view value);
    // The placeholder's colour from now on, drawn as given (alpha included); until one is set it
    // is the text colour at alpha 0.3, which reads only on a dark area.
    void SetPlaceholderColor(const engine::Color& color);
    engine::Color PlaceholderColor() const;
    const std::u16string& DummyText() const { return _dummyText; }
    const std::u16string& Text() const { return allText1; }
    void SetText(std::u16string_view value);
    engine::Vec2 Size() const { return _size; }
    void SetSize(engine::Vec2 value);
    // Stores the creation size too.
    void SetDefaultSize(engine::Vec2 value);
    int CharCountMax() const { return charCountMax; }
    void SetCharCountMax(int value) { charCountMax = value; }
    bool IsSelected() const { return _isSelected; }
    int Idx() const { return idx; }
    void SetIdx(int value) { idx = value; }
    int Flags() const { return _flags; }
    void SetFlags(int value) { _flags = value; }
    IPelText* TextMesh() const { return allTextMesh; }
    ScrollingHelper* Scroll() const;
    engine::Object* CursorObject() const { return cursorObj.Get(); }
    bool IsPen() const { return _isPen; }

    // ---- per frame and operations ----
    void UpdateInputText();
    void Select();
    void UnSelect();
    void ActivateCursor();
    // Toggles: closes an open keyboard, else opens it.
    void ShowKeybord();
    // Closes the keyboard, reports it (OnKeybStatus) and unselects; the next frame reports the
    // closing once more.
    void CloseKeyb();
    // Redraws the text, scrolls and places the caret after character iCharNum (-1 or past the
    // end: the last); forcePosY is not used.
    void SetCursorStatus(bool isIdlePos, float forcePosY, int iCharNum);
    void SetCursorIdlePos(engine::Vec3 pos);
    // A world point (x, y) the pen flies through between its rest and the text whenever the
    // flight crosses that point's column, so that it keeps clear of what stands between (an
    // owner's title); none: it flies straight. A flight still takes cursorMoveDur.
    void SetCursorIdleVia(std::optional<engine::Vec2> via) { cursorIdleVia = via; }
    void AnimCursorToIdlePos();
    // Scene units the text keeps at least from each side of the field (its rounded corners'
    // room, say); 0, the default, leaves the field's own inset. Lays the text out again.
    void SetSideInset(float units);
    void UpdateMask(engine::Vec2 viewSize);

    // ---- events ----
    void SubscribeOnAnimStartEvent(const engine::Instance& listener, std::function<void()> callback);
    void SubscribeOnAnimNextEvent(const engine::Instance& listener, std::function<void()> callback);
    // (y, isClose): the keyboard's top edge when it opened, bottomYposDef when it closed.
    void SubscribeOnKeybStatusEvent(const engine::Instance& listener,
                                    std::function<void(float, bool)> callback);
    // max(new text height, creation height).
    void SubscribeOnTextHeight(const engine::Instance& listener, std::function<void(float)> callback);
    // idx.
    void SubscribeOnSelect(const engine::Instance& listener, std::function<void(int)> callback);

    void OnMouseUpAsButtonS() override { Select(); }
    void OnDestroy() override;

private:
    void BuildCaret(engine::Object& parent);
    void ReadTypedText();
    void PlaceCaretByTap();
    void ReadPointer();
    void PaintArea();
    std::u16string ShownText(std::u16string_view value) const;
    // Scene units the text keeps in from the rim of a field of fieldSize: (each side, top). The
    // top margin is 0 for a one-line field, whose line stands in the middle of its height.
    engine::Vec2 TextInset(engine::Vec2 fieldSize) const;
    // The text's box in a field of fieldSize: the field less its margins, at least 1 by 1.
    engine::Vec2 TextBoxOf(engine::Vec2 fieldSize) const;
    // World (x, y) of where the caret goes for character iCharNum.
    engine::Vec2 CaretTarget(int iCharNum);
    void MoveCaretTo(engine::Vec2 target, float duration);
    // Moves the caret to `to` (world) in `duration` seconds, through cursorIdleVia where the
    // flight crosses its column.
    void FlyCaret(engine::Object& caret, engine::Vec3 to, float duration);

    IPelText* allTextMesh = nullptr;
    engine::Handle<PelSprite> area;
    engine::Handle<ScrollingHelper> scrollingHelper;
    bool _isSelected = false;
    engine::Handle<PelSprite> cursor;
    engine::TweenHandle cursorBlink;
    std::u16string _dummyText;
    std::optional<engine::Color> placeholderColor;
    engine::Handle<engine::Object> cursorObj;
    bool _isPen = false;
    std::optional<engine::Vec2> cursorIdleVia;
    float sideInset = 0.0f;

    engine::Signal<> OnAnimStart;
    engine::Signal<> OnAnimNext;
    engine::Signal<float, bool> OnKeybStatus;
    engine::Signal<float> OnTextHeightChange;
    engine::Signal<int> OnSelect;
};

} // namespace pelluvia
