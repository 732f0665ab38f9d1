/*
 * Builds an editable field from an area sprite, a text object and a caret or pen, and mirrors the
 * system keyboard's line into it. UpdateInputText drives it frame by frame: it follows the
 * keyboard's opening and closing, fetches the line, reads the pointer, then lets ReadTypedText or
 * PlaceCaretByTap act on the result. An accepted change ends in SetCursorStatus, which redraws
 * through SetText, fits the scroll view to the text height and places the caret with CaretTarget.
 * allText1 holds the real text, while the text object may show the placeholder or asterisks
 * instead, so measuring code works on what is displayed.
 */
#include "ui/widgets/PelInputText.h"

#include "app/ColorUtils.h"
#include "settings/Localization.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/widgets/TouchScreenKeyb.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"
#include "ui/widgets/InputS.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

// Transparent black stands for "no colour given"; SetColorScheme tests its background arguments
// against it.
constexpr engine::Color unset{0.0f, 0.0f, 0.0f, 0.0f};

// All four components must be exactly zero, so black with any other alpha still counts as a real
// colour.
bool IsUnset(const engine::Color& color)
{
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
}

engine::Color WithAlpha(engine::Color color, float alpha)
{
    color.a = alpha;
    return color;
}

engine::Vec3 Vec3Of(engine::Vec2 xy, float z)
{
    return {xy.x, xy.y, z};
}

} // namespace

PelInputText* PelInputText::CreateNewObj(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                         engine::Vec3 pos, int textAlignment, bool pen, float fontSize,
                                         int flags)
{
    // The field's area hangs from its top edge, where its text box hangs too.
    PelSprite* areaSprite =
        TaskUtilsAreas::CreateArea("scrollArea", parentTrf, pos.y, size, unset, engine::Anchor::UpperCenter);
    if (!areaSprite) return nullptr;
    engine::Object& areaObj = areaSprite->GetObject();
    PelInputText& field = areaObj.AddComponent<PelInputText>();
    classState.instance = field;
    field.area = *areaSprite;
    if (!name.empty()) field.scrollAreaName = std::move(name);
    areaObj.SetName(field.scrollAreaName);
    field._textColor = ColorUtils::Theme(PelluviaColors::TextDefault);
    field._bgColor = ColorUtils::Theme(PelluviaColors::InputTextDefaultBack);
    field._bgSelectedColor = ColorUtils::HexToColor("D6D6D6", "PelInputText");
    field._dummyText = engine::Utf::ToUtf16(Localization::Translate("InputDummyText"));

    // ChatDefault (7) becomes 3 here, Multiline with DisableScrolling. Tap placement of the caret
    // and UpdateScrolling therefore stay off until SetFlags changes these bits.
    flags = (flags & ~Insert) | DisableScrolling;
    areaSprite->SetColor(field._bgColor);
    // The two sizes start equal and part later: SetSize changes _size alone, while _defaultSize
    // stays the lower bound for the text's box and for the reported height.
    field._defaultSize = field._size = size;
    field._flags = flags;

    IPelText* text = UTextCreate::CreateUiTextGO(&areaObj, "prefTextMesh", true);
    field.allTextMesh = text;
    if (text)
    {
        // Typed texts can neither resize themselves nor forge links.
        text->SetRichText(false);
        text->SetForceNotCreateTextLink(true);
        text->SetColor(field.PlaceholderColor());
        text->FontSize(fontSize);
        // One line stands in the middle of the field's height, whatever row it was asked for.
        text->SetAlignment((flags & Multiline) ? textAlignment
                                               : IPelText::alignMiddleLeft + textAlignment % 3);
        text->SetText(field._dummyText);
        // With the pivot at the top centre, a taller text box grows downwards and a narrower one
        // shrinks evenly from both sides.
        text->SetPivot({0.5f, 1.0f});
        text->SetTextContainerSize(field.TextBoxOf(size));
        engine::Object& textObj = text->Object();
        const engine::Vec3 at = textObj.LocalPosition();
        textObj.SetLocalPosition({at.x, -field.TextInset(size).y, at.z});
        if (!(flags & Multiline))
        {
            text->SetLineSpacing(2.0f);
            const float letter = text->GetPreferredValues(u"j").x;
            // A text box 300 wide with a "j" 6 wide allows 50 characters. A zero width would
            // divide by zero, so the default limit is kept then.
            if (letter > 0.0f) field.charCountMax = static_cast<int>(text->TextContainerSize().x / letter);
        }
    }

    field.windowScrollAreaHeightDefault = field.windowScrollAreaHeight = size.y;
    // The area was created from pos.y alone; this gives it the full local position.
    areaObj.SetLocalPosition(pos);
    // The area hangs from its top edge, so its bottom lies one height lower: pos.y 200 and height
    // 60 give 140. Listeners of OnKeybStatus get this value when the keyboard closes.
    field.bottomYposDef = pos.y - size.y;

    if (flags & Multiline)
    {
        ScrollingHelper& scroll = areaObj.AddComponent<ScrollingHelper>();
        field.scrollingHelper = scroll;
        scroll.SetScrollController(DirectionMode::Vertical, {size.x, field.windowScrollAreaHeight}, true,
                                   true, 0.0f, 0.0f, nullptr, false, false, unset);
    }

    field._isPen = pen;
    if (pen)
    {
        const float side = std::max(fontSize, 1.0f);
        PelSprite* penSprite = PelSprite::CreateSpriteFromCollection(
            "pen", &areaObj, {side, side}, "ButtonIconCollection", "editPenIcon", false, false, 0.0f, 1.0f,
            engine::Anchor::LowerLeft);
        if (penSprite)
        {
            penSprite->SetColor(field._textColor);
            // In front of the scroll view's masks (padding / 2 in front of the field), which
            // would hide the pen where it rests outside the field.
            const float masks = (flags & Multiline) ? PelluviaController::padding / 2.0f : 0.0f;
            penSprite->GetObject().SetLocalPosition({0.0f, 0.0f, -2.0f - masks});
            field.cursorObj = penSprite->GetObject();
        }
        return &field;
    }
    // The caret goes under the scroll view's content when there is one, so that it moves along
    // with the scrolled content; otherwise it sits directly under the area.
    ScrollingHelper* scroll = field.scrollingHelper.Get();
    field.BuildCaret(scroll && scroll->ContentObject() ? *scroll->ContentObject() : areaObj);
    return &field;
}

// Sizes the caret from a "." measured in the field's own text object, then puts the placeholder
// back. It must run while the field is still empty, because an entered text on display would be
// replaced by the placeholder.
void PelInputText::BuildCaret(engine::Object& parent)
{
    if (!allTextMesh) return;
    allTextMesh->SetText(std::u16string_view(u"."));
    const TextBox bounds = allTextMesh->GetPhraseBounds(0, 0);
    PelSprite* caret = PelSprite::CreateSpriteFromCollection(
        "pen", &parent, {bounds.size.x * 0.5f, bounds.size.y * 1.35f}, "ButtonIconCollection", "square16x16",
        false, false, 0.0f, 1.0f, engine::Anchor::MiddleCenter);
    allTextMesh->SetText(_dummyText);
    if (!caret) return;
    cursor = *caret;
    caret->SetColor(_textColor);
    cursorObj = caret->GetObject();
    // The alpha runs to 0 in half a second and back again without end, one full blink per second.
    // The callbacks hold a plain pointer to the caret, so the handle is kept for OnDestroy to stop
    // the tween.
    cursorBlink = GetWorld()
                      .GetOrAddSystem<engine::TweenManager>()
                      .To<float>(
                          *caret, [caret] { return caret->Color().a; },
                          [caret](float alpha)
                          {
                              engine::Color color = caret->Color();
                              color.a = alpha;
                              caret->SetColor(color);
                          },
                          0.0f, 0.5f)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    // The caret stays hidden until Select or ActivateCursor shows it.
    caret->GetObject().SetActive(false);
    caret->GetObject().SetLocalPosition({bounds.center.x - bounds.size.x * 0.5f, bounds.center.y, -1.0f});
}

engine::Vec2 PelInputText::TextInset(engine::Vec2 fieldSize) const
{
    // Two fifths of an em, or a padding unit where that is more, kept to a tenth of the width and
    // a quarter of the height so that a small field still has room for its line.
    const float fontSize = allTextMesh ? allTextMesh->GetFontSize() : 0.0f;
    const float inset = std::max(PelluviaController::padding, 0.4f * fontSize);
    // A font size of 40 with a padding below 16 asks for an inset of 16; in a multi-line field of
    // 100 by 40 both margins are cut to 10. sideInset is applied after that cut, so an owner can
    // ask for more than a tenth of the width.
    const float side = std::max(std::min(inset, 0.1f * fieldSize.x), sideInset);
    return {side, (_flags & Multiline) ? std::min(inset, 0.25f * fieldSize.y) : 0.0f};
}

engine::Vec2 PelInputText::TextBoxOf(engine::Vec2 fieldSize) const
{
    const engine::Vec2 inset = TextInset(fieldSize);
    // The floor of 1 keeps the box from reaching zero or a negative size when the margins use up a
    // small field.
    return {std::max(fieldSize.x - 2.0f * inset.x, 1.0f), std::max(fieldSize.y - 2.0f * inset.y, 1.0f)};
}

ScrollingHelper* PelInputText::Scroll() const
{
    return scrollingHelper.Get();
}

void PelInputText::PaintArea()
{
    // The selected tint needs both the selection and selectEffect, which is off by default;
    // without it a selected field keeps its normal background.
    if (PelSprite* sprite = area.Get())
        sprite->SetColor(_isSelected && selectEffect ? _bgSelectedColor : _bgColor);
}

void PelInputText::SetColorScheme(const engine::Color& text, const engine::Color& bg,
                                  const engine::Color& bgSelected)
{
    _textColor = text;
    if (allTextMesh) allTextMesh->SetColor(WithAlpha(_textColor, _isSelected ? 1.0f : 0.3f));
    if (PelSprite* caret = cursor.Get()) caret->SetColor(_textColor);
    if (!IsUnset(bgSelected)) _bgSelectedColor = bgSelected;
    // The selected tint is stored before this return, so leaving bg unset does not discard it.
    if (IsUnset(bg)) return;
    _bgColor = bg;
    PaintArea();
}

void PelInputText::SetDummyText(std::u16string_view value)
{
    _dummyText = std::u16string(value);
    // Sending the current text through SetText redraws the placeholder if the field is empty.
    // SetText takes a view and assigns to allText1, so it is given a copy rather than a view of
    // its own target.
    SetText(std::u16string(allText1));
}

std::u16string PelInputText::ShownText(std::u16string_view value) const
{
    // One asterisk per UTF-16 unit keeps indices into the shown text equal to indices into
    // allText1; a character made of a surrogate pair shows as two.
    return (_flags & Password) ? std::u16string(value.size(), u'*') : std::u16string(value);
}

void PelInputText::SetPlaceholderColor(const engine::Color& color)
{
    placeholderColor = color;
    SetText(std::u16string(allText1));
}

engine::Color PelInputText::PlaceholderColor() const
{
    return placeholderColor.value_or(WithAlpha(_textColor, 0.3f));
}

void PelInputText::SetText(std::u16string_view value)
{
    // The text is stored before the check for a text object, so Text() returns it even when
    // nothing can be drawn.
    allText1 = std::u16string(value);
    engine::Color shown = _textColor;
    if (!allTextMesh) return;
    if (allText1.empty())
    {
        // An empty field shows the placeholder in a box of the default size and scrolls back to
        // the top. This branch raises no height event.
        allTextMesh->SetText(_dummyText);
        allTextMesh->SetTextContainerSize(TextBoxOf(_defaultSize));
        if ((_flags & Multiline) && scrollingHelper)
        {
            scrollingHelper->UpdateContentSize(_size, true, 0.0f, 0.0f);
            scrollingHelper->SetPosition({0.0f, 0.0f});
        }
        shown = PlaceholderColor();
    }
    else
    {
        const float before = allTextMesh->PreferredHeight();
        allTextMesh->SetUserText(ShownText(allText1));
        const float after = allTextMesh->PreferredHeight();
        // Only a change of height is reported, and never a value below the default: with a default
        // height of 60, a new text height of 48 reports 60 and one of 90 reports 90.
        if (after != before)
        {
            const float height = std::max(after, _defaultSize.y);
            OnTextHeightChange.Raise(height);
            // The box is set after the event, so a SetSize made by the listener has already
            // supplied the width, and the height here still has room for the whole text.
            allTextMesh->SetTextContainerSize(
                {allTextMesh->TextContainerSize().x, std::max(after, TextBoxOf(_defaultSize).y)});
        }
    }
    allTextMesh->SetColor(shown);
}

// Keeps the area, the text's box and the scroll view in step. _defaultSize is left alone, so
// emptying the text later returns its box to the default size.
void PelInputText::SetSize(engine::Vec2 value)
{
    _size = value;
    if (PelSprite* sprite = area.Get()) sprite->SetSize(value);
    if (allTextMesh) allTextMesh->SetTextContainerSize(TextBoxOf(value));
    if (ScrollingHelper* scroll = scrollingHelper.Get()) scroll->UpdateViewSize(value);
}

void PelInputText::SetDefaultSize(engine::Vec2 value)
{
    _defaultSize = value;
    SetSize(value);
}

void PelInputText::UpdateInputText()
{
    ScrollingHelper* scroll = scrollingHelper.Get();
    if (scroll && !(_flags & DisableScrolling))
    {
        is_scrolling = scroll->UpdateScrolling();
        if (is_scrolling && _isPen) AnimCursorToIdlePos();
    }

    if (!TouchScreenKeyb::IsClose())
    {
        // First frame with the keyboard up after ShowKeybord: the field's text goes into the
        // keyboard's line, and reading that line waits for a later frame. Reading first would
        // compare allText1 with a line that had not yet received it.
        if (isOpeningKeyb)
        {
            isOpeningKeyb = false;
            const float y = TouchScreenKeyb::getPosY_top();
            OnKeybStatus.Raise(y, false);
            // A password field opened the keyboard with its line hidden, so its text is pushed
            // only into a line nobody sees.
            TouchScreenKeyb::setText(allText1);
            // Arms the closing report below, which then fires once when the keyboard is found
            // closed.
            isStartMoveAnim = false;
        }
        else if (TouchScreenKeyb::Active())
        {
            newTextStr = TouchScreenKeyb::getInputStr(static_cast<int>(allText1.size()));
            if (!newTextStr.empty())
                ClickSounds::Play(_isPen ? ClickSound::PenScratch : ClickSound::TypedToggling);
        }
    }
    else if (!isStartMoveAnim)
    {
        // The flag starts out false, so the first update of a new field with a closed keyboard
        // raises this event too.
        isStartMoveAnim = true;
        OnKeybStatus.Raise(bottomYposDef, true);
    }

    ReadPointer();
    // Decided before ReadTypedText, which may clear newTextStr. Typing takes precedence over a tap
    // in the same frame; the tap stays pending in hitToInput for a later one.
    const bool typed = allTextMesh && !newTextStr.empty();
    if (typed) ReadTypedText();
    if (!typed && hitToInput && (_flags & Insert)) PlaceCaretByTap();
    // Without this, a frame that fetches nothing would handle the previous frame's line again.
    newTextStr.clear();
}

void PelInputText::ReadPointer()
{
    posMouse = InputS::mousePosition();
    // While the view scrolls, presses and releases are ignored, so a drag does not count as a tap.
    if (is_scrolling) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const engine::Input& input = GetWorld().GetInput();
    if (!camera) return;
    if (input.GetMouseButtonDown(0))
    {
        bMouseD = true;
        const engine::Vec3 world = camera->ScreenToWorldPoint(posMouse);
        worldPoint = {world.x, world.y};
        return;
    }
    // A tap is judged on release, and bMouseD makes sure that this field saw a press before it.
    if (!input.GetMouseButtonUp(0)) return;
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({posMouse.x, posMouse.y}), RayDistance);
    if (!hit || !bMouseD) return;
    bMouseD = false;
    const std::string& hitName = hit->object->Name();
    // The hit is recognised by object name, so the area's name and scrollAreaName have to stay
    // equal, as CreateNewObj leaves them.
    if (hitName == scrollAreaName || hitName == "pen")
    {
        classState.fieldTapped.Raise();
    }
    else if (_flags & OutsideTap)
    {
        // CloseKeyb unselects as well; the separate UnSelect covers a tap made while the keyboard
        // is already down.
        if (TouchScreenKeyb::Active()) CloseKeyb();
        UnSelect();
    }
    // The release point replaces the press point, and PlaceCaretByTap reads it later in the same
    // frame.
    const engine::Vec3 world = camera->ScreenToWorldPoint(posMouse);
    worldPoint = {world.x, world.y};
    hitToInput = true;
}

void PelInputText::ReadTypedText()
{
    // A one-line field joins pasted lines: "ab", a line break and "cd" become "abcd".
    if (!(_flags & Multiline)) std::erase_if(newTextStr, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    // An unchanged line needs no redraw, and text that arrives after CloseKeyb is dropped until
    // ShowKeybord clears the flag.
    if (newTextStr.empty() || allText1 == newTextStr || isKeyboardClosed) return;
    // An empty string means that nothing was read, so the keyboard reports an emptied line with a
    // marker. The marker may be shorter or longer than the old text, which is why both length
    // cases below turn it into an empty string.
    const bool emptied = newTextStr == TouchScreenKeyb::emptiedMarker;
    // The kind of edit is judged by length alone: a replacement of equal length counts as a
    // deletion and so passes the limit.
    if (newTextStr.size() <= allText1.size())
    {
        backspace = true;
        if (emptied) newTextStr.clear();
    }
    else if (!emptied)
    {
        backspace = false;
        // Raised when growth lands exactly on a multiple of 30; a paste from 28 to 33 characters
        // passes 30 without it.
        if (newTextStr.size() % 30 == 0) OnAnimNext.Raise();
    }
    else
    {
        backspace = true;
        newTextStr.clear();
    }
    // The old length is what is tested. With a limit of 10, a text of 9 may take a paste of 5 and
    // reach 14, a text of 10 may not grow, and deletions go through at any length.
    if (!(static_cast<int>(allText1.size()) < charCountMax || backspace)) return;
    // A paste is taken whole, even when it passes the limit by several characters.
    allText1 = newTextStr;
    // Lengths 0 and 1 both raise this, so deleting down to a single character does as well as
    // typing the first one.
    if (allText1.size() <= 1) OnAnimStart.Raise();
    SetCursorStatus(false, 0.0f, cursorPosIdx);
}

void PelInputText::PlaceCaretByTap()
{
    const engine::Vec3 fieldPos = GetObject().Position();
    // Letter boxes are compared relative to the field, so the tap's world point is first made
    // relative to the field's position.
    const engine::Vec2 d{worldPoint.x - fieldPos.x, worldPoint.y - fieldPos.y};
    const int count = allTextMesh ? static_cast<int>(allTextMesh->Text().size()) : 0;
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
    {
        const TextBox box = allTextMesh->GetPhraseBounds(i, i);
        const engine::Vec3 half = box.size * 0.5f;
        if (d.x < box.center.x - half.x || d.x > box.center.x + half.x || d.y < box.center.y - half.y ||
            d.y > box.center.y + half.y)
            continue;
        // The half of the letter where reading goes on puts the caret after it.
        const bool past = allTextMesh->IsRightToLeftAt(i) ? d.x < box.center.x : d.x > box.center.x;
        // The index names the letter the caret stands after: in a left-to-right text, a tap on the
        // right half of letter 3 gives 3, and one on its left half gives 2.
        cursorPosIdx = past ? i : i - 1;
        found = true;
    }
    if (!found)
    {
        // With no entered text, the letters on display belong to the placeholder, so a tap that
        // met none of them is dropped.
        if (allText1.empty())
        {
            hitToInput = false;
            newTextStr.clear();
            return;
        }
        const TextBox whole = allTextMesh->GetPhraseBounds(0, count - 1);
        const bool rightOf = d.x > whole.center.x + whole.size.x * 0.5f;
        const bool leftOf = d.x < whole.center.x - whole.size.x * 0.5f;
        // A right-to-left text ends at its left.
        const bool rightToLeft = allTextMesh->IsRightToLeftAt(0);
        // A tap beyond the reading end puts the caret after the last letter. One above or below
        // the text but within its width matches neither case and keeps the previous index.
        if (rightToLeft ? leftOf : rightOf)
            cursorPosIdx = count - 1;
        else if (rightToLeft ? rightOf : leftOf)
            cursorPosIdx = 0;
    }
    SetCursorStatus(false, 0.0f, cursorPosIdx);
    hitToInput = false;
}

engine::Vec2 PelInputText::CaretTarget(int iCharNum)
{
    const engine::Object& textObj = allTextMesh->Object();
    const engine::Vec3 parentPos = textObj.Parent() ? textObj.Parent()->Position() : engine::Vec3(0.0f);
    // SetCursorStatus passes a negative index when there is no entered text, so there is no letter
    // to stand after.
    if (iCharNum < 0)
    {
        if (_isPen)
        {
            // The pen's tip rests where the first letter will stand.
            const engine::Vec3 fieldPos = GetObject().Position();
            const float fontSize = allTextMesh->GetFontSize();
            const engine::Vec2 inset = TextInset(_size);
            const float lineMiddle = (_flags & Multiline) ? inset.y + fontSize * 0.5f : _size.y * 0.5f;
            return {fieldPos.x - _size.x * 0.5f + inset.x, fieldPos.y - lineMiddle};
        }
        TextBox bounds;
        if (!allTextMesh->Text().empty())
        {
            bounds = allTextMesh->GetPhraseBounds(0, 0);
        }
        else
        {
            // With nothing on display there is no box to measure, so a "." stands in for the
            // moment of measuring and is removed again.
            allTextMesh->SetText(std::u16string_view(u"."));
            bounds = allTextMesh->GetPhraseBounds(0, 0);
            allTextMesh->SetText(std::u16string_view(u""));
        }
        // Before the first letter: its left edge, or its right edge when it reads right to left.
        const float before = allTextMesh->IsRightToLeftAt(0) ? 0.5f : -0.5f;
        return {parentPos.x + bounds.center.x + bounds.size.x * before, parentPos.y + bounds.center.y};
    }
    const TextBox bounds = allTextMesh->GetPhraseBounds(iCharNum, iCharNum);
    // After the letter: its right edge, or its left edge when it reads right to left.
    const float after = allTextMesh->IsRightToLeftAt(iCharNum) ? -0.5f : 0.5f;
    const float x = _isPen ? bounds.center.x : parentPos.x + bounds.center.x + bounds.size.x * after;
    return {x, parentPos.y + bounds.center.y};
}

void PelInputText::MoveCaretTo(engine::Vec2 target, float duration)
{
    engine::Object* caret = cursorObj.Get();
    if (!caret) return;
    // Targets are flat, so the caret's own depth is carried over and it keeps its place in front
    // of the text.
    const engine::Vec3 to = Vec3Of(target, caret->Position().z);
    if (duration > 0.0f)
        FlyCaret(*caret, to, duration);
    else
        caret->SetPosition(to);
}

void PelInputText::SetCursorStatus(bool isIdlePos, float, int iCharNum)
{
    SetText(std::u16string(allText1));
    if (!allTextMesh) return;
    // Heights and letter boxes are read below, so the text's mesh has to match the new text before
    // that.
    if (!allText1.empty()) allTextMesh->ForceMeshUpdate();
    const int length = static_cast<int>(allText1.size());
    // For five letters, -1 and 7 both become 4. An empty text gives -1, which selects the "before
    // the first letter" case of CaretTarget.
    if (iCharNum == -1 || iCharNum >= length) iCharNum = length - 1;
    const float height = length > 0 ? allTextMesh->PreferredHeight() : 0.0f;
    // The old height is kept aside because the scroll content and the caret both react to the
    // change before the new one is stored.
    const float prev = lastHeightOfAllText;

    if (ScrollingHelper* scroll = scrollingHelper.Get())
    {
        if (prev != height) scroll->UpdateContentSize({_size.x, std::fabs(height)}, true, 0.0f, 0.0f);
        const engine::Object& textObj = allTextMesh->Object();
        const float parentY = textObj.Parent() ? textObj.Parent()->LocalPosition().y : 0.0f;
        // How far the text's bottom lies below the view's bottom: with the view ending at -100 and
        // a text 120 high starting at -10, the text ends at -130 and the overflow is 30, which is
        // added to the scroll position.
        const float overflow =
            scroll->GetBottomPosY() - (parentY + textObj.LocalPosition().y - std::fabs(height));
        const engine::Vec2 pos = scroll->Position();
        float newY = pos.y;
        if (overflow > 0.0f)
        {
            if (isIdlePos)
            {
                // The idle request returns the view to its start and puts the pen at rest at once,
                // without a flight.
                scroll->SetPosition({pos.x, 0.0f});
                if (engine::Object* caret = cursorObj.Get()) caret->SetPosition(cursorIdelPos);
                newY = 0.0f;
            }
            else
            {
                newY = pos.y + overflow;
            }
        }
        scroll->SetPosition({pos.x, newY});
    }

    // The target is worked out after scrolling, because the scroll may have moved the text's
    // parent.
    const engine::Vec2 target = CaretTarget(iCharNum);
    if (iCharNum < 0) MoveCaretTo(target, cursorMoveDur);
    if (prev != height && !isIdlePos) MoveCaretTo(target, 0.0f);
    lastHeightOfAllText = height;
    if (!isIdlePos && !allText1.empty()) MoveCaretTo(target, 0.0f);
}

void PelInputText::Select()
{
    _isSelected = true;
    PaintArea();
    // A field that already has text keeps its caret where it was.
    if (allText1.empty()) SetCursorStatus(false, 0.0f, -1);
    if (!_isPen)
        if (engine::Object* caret = cursorObj.Get()) caret->SetActive(true);
    OnSelect.Raise(idx);
    // ShowKeybord toggles: selecting while the keyboard is up closes it, and CloseKeyb then
    // unselects this field again. Listeners of OnSelect have already been told by then.
    ShowKeybord();
}

// Leaves the keyboard as it is, so CloseKeyb can call this without the two calling each other in
// turn.
void PelInputText::UnSelect()
{
    _isSelected = false;
    PaintArea();
    if (_isPen)
        AnimCursorToIdlePos();
    else if (engine::Object* caret = cursorObj.Get())
        caret->SetActive(false);
}

// Shows the caret after the last character without selecting the field or opening the keyboard. An
// empty text gives the index -1.
void PelInputText::ActivateCursor()
{
    if (!_isPen)
        if (engine::Object* caret = cursorObj.Get()) caret->SetActive(true);
    cursorPosIdx = static_cast<int>(allText1.size()) - 1;
    SetCursorStatus(false, 0.0f, cursorPosIdx);
}

void PelInputText::ShowKeybord()
{
    if (TouchScreenKeyb::Active())
    {
        CloseKeyb();
        return;
    }
    isKeyboardClosed = false;
    // The text is not pushed here but by UpdateInputText, once it finds the keyboard no longer
    // closed.
    isOpeningKeyb = true;
    const bool secret = (_flags & Password) != 0;
    TouchScreenKeyb::Open(TouchScreenKeyb::KeybType::Default, secret, !secret, false, _textColor);
    ClickSounds::Play(ClickSound::ButtonClickUp);
}

void PelInputText::CloseKeyb()
{
    if (TouchScreenKeyb::Active()) TouchScreenKeyb::SetActive(false);
    // From here on ReadTypedText ignores whatever the keyboard's line still delivers.
    isKeyboardClosed = true;
    OnKeybStatus.Raise(bottomYposDef, true);
    UnSelect();
}

void PelInputText::SetCursorIdlePos(engine::Vec3 pos)
{
    engine::Object* caret = cursorObj.Get();
    const float z = caret ? caret->Position().z : 0.0f;
    // The zero vector means that no resting place is given: the caret goes to the end of the text,
    // and the rest becomes one field width left of the world origin, x -300 for a width of 300.
    if (pos == engine::Vec3(0.0f))
    {
        SetCursorStatus(false, 0.0f, -1);
        cursorIdelPos = {-_size.x, 0.0f, z};
        return;
    }
    cursorIdelPos = {pos.x, pos.y, z};
    if (caret) caret->SetPosition(cursorIdelPos);
}

void PelInputText::AnimCursorToIdlePos()
{
    engine::Object* caret = cursorObj.Get();
    if (!caret) return;
    FlyCaret(*caret, cursorIdelPos, cursorMoveDur);
}

void PelInputText::FlyCaret(engine::Object& caret, engine::Vec3 to, float duration)
{
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A move of the pen still under way (home through the turning point, say) would fight this
    // one, or, one step taken, make this flight start from there.
    tweens.Kill(caret);
    const engine::Vec3 from = caret.Position();
    // A flight between the rest and the text crosses the turning point's column: it passes the
    // turning point, each leg taking its share of the time by its length, so that the pen keeps
    // its pace.
    if (!cursorIdleVia || (from.x < cursorIdleVia->x) == (to.x < cursorIdleVia->x))
    {
        tweens.Move(caret, to, duration);
        return;
    }
    // The turning point has no depth of its own and takes the destination's, so the second leg
    // stays at one depth.
    const engine::Vec3 via{cursorIdleVia->x, cursorIdleVia->y, to.z};
    const float first = glm::length(engine::Vec2(via) - engine::Vec2(from));
    const float second = glm::length(engine::Vec2(to) - engine::Vec2(via));
    // Legs of 30 and 90 in 0.4 s take 0.1 s and 0.3 s. When both lengths are zero the share is 0,
    // which avoids a division by zero.
    const float share = first + second > 0.0f ? first / (first + second) : 0.0f;
    tweens.Sequence(caret)
        .Append(tweens.Move(caret, via, duration * share))
        .Append(tweens.Move(caret, to, duration * (1.0f - share)));
}

void PelInputText::SetSideInset(float units)
{
    sideInset = std::max(units, 0.0f);
    // Setting the current size again rebuilds the text's box with the new inset; a negative inset
    // has already become 0.
    SetSize(_size);
}

void PelInputText::UpdateMask(engine::Vec2 viewSize)
{
    if (ScrollingHelper* scroll = scrollingHelper.Get()) scroll->UpdateMask(viewSize);
}

// Clearing first is what holds the event to one subscriber, and passing an empty callback simply
// unsubscribes. The other Subscribe methods work the same way.
void PelInputText::SubscribeOnAnimStartEvent(const engine::Instance& listener, std::function<void()> callback)
{
    OnAnimStart.Clear();
    if (callback) OnAnimStart.Subscribe(listener, std::move(callback));
}

void PelInputText::SubscribeOnAnimNextEvent(const engine::Instance& listener, std::function<void()> callback)
{
    OnAnimNext.Clear();
    if (callback) OnAnimNext.Subscribe(listener, std::move(callback));
}

void PelInputText::SubscribeOnKeybStatusEvent(const engine::Instance& listener,
                                              std::function<void(float, bool)> callback)
{
    OnKeybStatus.Clear();
    if (callback) OnKeybStatus.Subscribe(listener, std::move(callback));
}

void PelInputText::SubscribeOnTextHeight(const engine::Instance& listener,
                                         std::function<void(float)> callback)
{
    OnTextHeightChange.Clear();
    if (callback) OnTextHeightChange.Subscribe(listener, std::move(callback));
}

// The callback receives idx, so an owner that gives its fields different numbers can serve them
// with one handler.
void PelInputText::SubscribeOnSelect(const engine::Instance& listener, std::function<void(int)> callback)
{
    OnSelect.Clear();
    if (callback) OnSelect.Subscribe(listener, std::move(callback));
}

void PelInputText::OnDestroy()
{
    // The keyboard's line is shared rather than owned by the field, so it is emptied and the
    // keyboard shut to keep this field's text from staying behind in it.
    TouchScreenKeyb::setText(u"");
    if (TouchScreenKeyb::Active()) TouchScreenKeyb::SetActive(false);
    cursorBlink.Kill();
}

} // namespace pelluvia
