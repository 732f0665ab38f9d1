/*
 * Builds and re-lays one chat frame: a header, a scrolling message view, an input row, and a panel
 * that can open between the messages and the input row for emoji or answer chips. Setup stores the
 * sizes and the resting position first, then CreateView makes the parts from them and keeps them
 * in handles that later methods test before use. Keyboard changes and hiding the input row go
 * through SetChatHeight, while opening or closing the panel goes through ShowBottomPanel and
 * BottomHeight. These paths share frameHeight, _scrollViewSize, inputHidden and
 * sharedState.currentHeaderHeight, so a change to one layout method must keep the others'
 * arithmetic true.
 */
#include "social/ChatView.h"

#include "app/ColorUtils.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "social/DBChat.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/TouchScreenKeyb.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextDirection.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Cuts a list at its semicolons and drops empty pieces, so the trailing separator written by
// OnEmojiTap adds no entry: "A;B;" gives A and B.
std::vector<std::string> SplitCodes(std::string_view stored)
{
    std::vector<std::string> codes;
    std::size_t start = 0;
    // The test is <= so that a start equal to the size still passes; that turn finds an empty
    // piece, adds nothing and moves start past the end, which stops the loop.
    while (start <= stored.size())
    {
        // Without a further semicolon find returns npos, and the minimum turns that into the end
        // of the string, so a last code with no separator after it is kept too.
        const std::size_t end = std::min(stored.find(';', start), stored.size());
        if (end > start) codes.emplace_back(stored.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

// Shifts relative to the present place, so a move is undone only by the opposite delta;
// HidePelInputText relies on such pairs.
void MoveBy(engine::Object& object, engine::Vec3 delta)
{
    object.SetLocalPosition(object.LocalPosition() + delta);
}

} // namespace

// The codes serve both as sprite names in the emoji collection and as the names of the icon
// objects, and their order is the panel's order after the favourites. They must not contain a
// semicolon, which separates the stored favourites.
const std::array<std::string_view, 41>& ChatView::EmojiCodes()
{
    static constexpr std::array<std::string_view, 41> codes{
        "1F603", "1F604", "1F601", "1F606", "1F605", "1F923", "1F602", "1F642", "1F643", "1F609", "1F610",
        "1F631", "1F621", "1F644", "1F60A", "1F607", "1F60D", "1F929", "263A",  "1F62F", "1F618", "1F917",
        "1F971", "1F972", "1F973", "1F60B", "1F648", "1F649", "1F64A", "1F634", "1F61D", "1F62C", "1F62D",
        "1F60E", "1F9D0", "1F912", "1F915", "1F493", "1F494", "1F4AB", "1F4AF"};
    return codes;
}

// Returns the object that carries the background sprite, or null when the sprite can't be made.
// Setup later finds that sprite on the chat's own object and resizes it with the frame.
engine::Object* ChatView::MakeFrameObject(const engine::Color& background)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
        "Chat", PelluviaController::objectsTrf.Get(), {100.0f, 100.0f}, "", false, true, engine::Vec4(0.0f),
        0.0f, engine::Anchor::MiddleCenter, false);
    if (!sprite) return nullptr;
    sprite->SetColor(background);
    return &sprite->GetObject();
}

// Must run before CreateView, which reads the chat size, the header and bottom heights and the
// margin set here.
void ChatView::Setup(std::string_view chatId, engine::Vec2 size, engine::Object* pTrfm, engine::Vec3 lPos)
{
    const float p = PelluviaController::padding;
    // A zero size stands for the whole screen.
    _chatSize = size == engine::Vec2(0.0f) ? engine::Vec2(ScreenWidth, ScreenHeight) : size;
    frameHeight = _chatSize.y;
    headerSize = {ScreenWidth, defaultHeaderHeight};
    bottomAreaSize = {ScreenWidth, defaultBottomHeight};
    inputSize = {ScreenWidth - 100.0f, defaultBottomHeight - 1.5f * p};
    inputBoxMargin = 3.0f * p;
    contentHeight = 0.5f * p;
    _bg = GetObject().GetComponent<PelSprite>();
    if (PelSprite* bg = _bg.Get()) bg->SetSize(_chatSize);
    _chatId = std::string(chatId);
    if (pTrfm) GetObject().SetParent(pTrfm, false);
    // Kept as the resting place: the keyboard and HideBottomArea move the chat away from it and
    // use its y to bring the chat back.
    initPosition = lPos;
    GetObject().SetLocalPosition(lPos);
}

// Makes the parts from the top down and returns the object that holds the scroller. A part that
// can't be created is skipped with whatever hangs on it: without the input area there is no field,
// no confirm button and neither of the two lines.
engine::Object* ChatView::CreateView(std::string_view titleText, std::shared_ptr<engine::Texture> iconTexture,
                                     ButtonTypes confirmBtnType,
                                     std::function<void(const std::string&)> onConfirm)
{
    const float p = PelluviaController::padding;
    const float chatW = _chatSize.x;
    const float chatH = _chatSize.y;
    // Setup gave both bars the screen's width; a chat with its own size needs them as wide as
    // itself.
    headerSize.x = bottomAreaSize.x = chatW;
    const float headerH = headerSize.y;
    const float bottomH = bottomAreaSize.y;
    onConfirmClick = std::move(onConfirm);
    engine::World& world = GetWorld();
    engine::Object& viewObject = world.CreateObject("View", &GetObject());
    // The view's origin is its upper edge, directly under the header, not its centre.
    viewObject.SetLocalPosition({0.0f, chatH / 2.0f - headerH, -1.0f});
    view = viewObject;
    engine::Object& header = world.CreateObject("Header", &GetObject());
    header.SetLocalPosition({0.0f, chatH / 2.0f - headerH / 2.0f, defaultHeaderZPos});
    topArea = header;
    // A white bar behind the title and its buttons: the title's warm text colour reads on it at
    // 4.5 : 1 over any picture of the lesson, which the tasks' cream would not give, and rows
    // scrolled up pass under it.
    if (engine::Object* bar = TaskUtils::CreatePanel(&header, {0.0f, 0.0f, 1.0f}, {chatW, headerH}, 0.0f,
                                                     PelluviaColors::White, 0))
    {
        bar->SetName("HeaderBar");
        if (PelSprite* sprite = bar->GetComponent<PelSprite>())
        {
            engine::Color colour = sprite->Color();
            colour.a = headerBarAlpha;
            sprite->SetColor(colour);
        }
    }

    if (IPelText* text = UTextCreate::CreateUiTextGO(&header, "Title", false))
    {
        title = text->Object();
        // The title keeps clear of the room's settings button at the header's right end on both
        // sides (centred), and a long one shrinks to fit rather than run under it or off the
        // window, in either direction of writing.
        const float buttonReserve = headerButtonSide + 2.0f * p;
        text->SetTextContainerSize({headerSize.x - 2.0f * buttonReserve, headerH});
        text->FontSize(30.0f, 20.0f);
        text->SetAlignment(IPelText::alignMiddleCenter);
        text->SetText(titleText);
        text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
        text->Object().SetLocalPosition({0.0f, 0.0f, 0.0f});
        // The title's direction decides the side for the whole header: HeaderEndButtonX and
        // EnableBackButton read this flag, so buttons placed before it is set would use the old
        // side.
        headerRightToLeft = engine::TextDirection::IsRightToLeft(engine::Utf::ToUtf16(titleText));
        if (iconTexture)
        {
            // Mirrored for a right-to-left title, whose start (its alignment's side) is the right.
            const float mirror = headerRightToLeft ? -1.0f : 1.0f;
            const float side = 0.85f * headerH;
            if (PelSprite* icon = PelSprite::CreateSpriteFromTexture("Icon", &header, {side, side},
                                                                     iconTexture, false, false, 1.0f))
                icon->GetObject().SetLocalPosition(
                    {mirror * (5.0f * p - headerSize.x / 2.0f + side / 2.0f), 0.0f, -0.1f});
            // With an icon the box starts one padding past it, at side + 6 paddings from the
            // header's start, and stops buttonReserve short of the other end. Width and centre
            // depend on each other: changing one term here needs the matching half in the position
            // below.
            text->SetTextContainerSize({headerSize.x - side - 6.0f * p - buttonReserve, headerH});
            text->SetAlignment(IPelText::alignMiddleLeft);
            text->Object().SetLocalPosition(
                {mirror * (side / 2.0f + 3.0f * p - buttonReserve / 2.0f), 0.0f, 0.0f});
        }
    }

    // The area hangs from its upper edge, so its children's y values run downward from 0, and its
    // own y is where the input row begins.
    PelSprite* area = PelSprite::CreateSpriteFromCollection("InputArea", &GetObject(), bottomAreaSize,
                                                            "ButtonIconCollection", "square16x16", true,
                                                            false, 0.0f, 1.0f, engine::Anchor::UpperCenter);
    if (area)
    {
        bottomArea = area;
        area->GetObject().SetLocalPosition({0.0f, bottomH - chatH / 2.0f, -6.0f});
        engine::Object& areaObject = area->GetObject();
        // Replaces the size guessed in Setup, now that the chat's real width is known; the 100
        // units left over make room for the confirm button.
        inputSize = {bottomAreaSize.x - 100.0f, bottomH - inputBoxMargin};
        if (PelInputText* field =
                PelInputText::CreateNewObj("PelInputText", &areaObject, inputSize,
                                           {-40.0f, -1.5f * p, -20.0f}, IPelText::alignMiddleLeft, false,
                                           24.0f, PelInputText::Multiline | PelInputText::DisableScrolling))
        {
            pelInputText = field;
            field->SetCharCountMax(4000);
            field->SetIdx(0);
            field->selectEffect = true;
            field->SetText(u"");
            // The call goes through the virtual method, so a derived chat that overrides
            // OnKeyboardStatus gets the event first.
            field->SubscribeOnKeybStatusEvent(*this, [this](float pos, bool hidden)
                                              { OnKeyboardStatus(pos, hidden); });
            // The plate comes before the fitting, which sizes and places the plate and rim through
            // the handles stored here.
            BuildInputPlate(*field);
            FitInputTapArea();
        }
        // Remembered because HidePelInputText moves the button to the middle and later returns it
        // here; the sticker toggle takes its y and z from it as well.
        confirmBtnPos = {chatW / 2.0f - buttonSize.x / 2.0f - p, -bottomH / 2.0f, -15.0f};
        if (ButtonS_UI* button = ButtonS_UI::CreateButtonS(&areaObject, confirmBtnPos, confirmBtnType,
                                                           buttonSize, ButtonColors::Blue, "", 0.0f, 45))
        {
            confirmBtn = button;
            button->SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string& name) { OnConfirmTap(name); }));
        }
        const float lineW = PelluviaController::IsNewNavi ? chatW - 2.0f * p : chatW;
        if (engine::Object* line =
                TaskUtils::CreatePanel(&header, {0.0f, -headerH / 2.0f, -1.0f}, {lineW, 0.1f * p}, 0.0f,
                                       PelluviaColors::DragHandle, 0))
            line1 = *line;
        if (engine::Object* line = TaskUtils::CreatePanel(&areaObject, {0.0f, 0.0f, -1.0f}, {lineW, 0.1f * p},
                                                          0.0f, PelluviaColors::DragHandle, 0))
            line2 = *line;
    }

    _scrollViewSize = {chatW, chatH - headerH - bottomH};
    ScrollingHelper& scroller = viewObject.AddComponent<ScrollingHelper>();
    chatScroller = scroller;
    scroller.SetScrollController(DirectionMode::Vertical, _scrollViewSize, true, true, 2.0f * p, 0.0f,
                                 nullptr, false, false, {0.0f, 0.0f, 0.0f, 0.0f});
    scroller.SetShowSlider(false);
    // Rows are to start near the view's lower edge, so the content height begins at almost a full
    // view instead of the half padding from Setup.
    contentHeight = _scrollViewSize.y - 0.5f * p;
    return &viewObject;
}

// Makes a square header button at the given place, or returns null. HeaderEndButtonX gives the x
// for the header's end, and the title's box already leaves headerButtonSide plus two paddings free
// there.
ButtonS_UI* ChatView::CreateSettingsButton(engine::Object* parent, engine::Vec3 at, ButtonTypes type,
                                           std::function<void(const std::string&)> onTap)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(parent, at, type, {headerButtonSide, headerButtonSide},
                                                   ButtonColors::Red, "", 0.0f, 45);
    if (!button) return nullptr;
    // A light plate a finger wide under the glyph, so the button reads as one to tap over the
    // header's picture or colour alike.
    engine::Color plate = ColorUtils::Theme(PelluviaColors::ShadeWhite);
    plate.a = 0.85f;
    button->SetFlatBody(plate);
    if (engine::SpriteRenderer* glyph = button->IconSprite())
        glyph->SetColor(ColorUtils::Theme(PelluviaColors::WarmBrown));
    button->SubscribeOnButtonClick(*this, ButtonS::NameHandler(std::move(onTap)));
    return button;
}

// Gives the centre for a button of this width, one padding in from the header's end. A header of
// 1000, a button of 80 and a padding of 10 give 450, so the button's edge stands at 490 of 500; a
// right-to-left title gives -450.
float ChatView::HeaderEndButtonX(float width) const
{
    const float x = (headerSize.x - width) / 2.0f - PelluviaController::padding;
    return headerRightToLeft ? -x : x;
}

// Null until CreateView has made the scroller.
engine::Object* ChatView::Content() const
{
    const ScrollingHelper* scroller = chatScroller.Get();
    return scroller ? scroller->ContentObject() : nullptr;
}

IPelText* ChatView::Title() const
{
    engine::Object* object = title.Get();
    return object ? object->GetComponent<IPelText>() : nullptr;
}

// The callback runs first, while the input row is still as the user left it; the row is brought
// back only afterwards.
void ChatView::OnConfirmTap(const std::string& name)
{
    if (onConfirmClick) onConfirmClick(name);
    // Does nothing when the row isn't hidden, as HidePelInputText checks its own flag.
    if (hideInputUnderNativeKeyboard) HidePelInputText(false);
    PelInputText* field = pelInputText.Get();
    // Opens the keyboard again so that the user can go on typing, except for a field with the
    // OutsideTap flag.
    if (TouchScreenKeyb::Active() && field && !(field->Flags() & PelInputText::OutsideTap))
        field->ShowKeybord();
}

// Fully transparent black stands for a missing area, the same colour the area takes when the
// keyboard closes.
engine::Color ChatView::BottomAreaColor() const
{
    const PelSprite* area = bottomArea.Get();
    return area ? area->Color() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void ChatView::SetBottomAreaColor(const engine::Color& color)
{
    if (PelSprite* area = bottomArea.Get()) area->SetColor(color);
}

void ChatView::SetBackgroundColor(const engine::Color& color)
{
    if (PelSprite* bg = _bg.Get()) bg->SetColor(color);
}

// Fits the chat between its resting top edge and the keyboard's upper edge at pos, and puts it
// back when the keyboard goes. A call that repeats the present state returns at once, so the
// layout and the callback run once per change.
void ChatView::OnKeyboardStatus(float pos, bool hidden)
{
    if (hidden == keyboardHidden) return;
    const float chatH = _chatSize.y;
    // The panel has to close before the frame changes: SetChatHeight moves the input area as a
    // whole but doesn't put back the field and buttons that the open panel shifted inside it.
    if (bottomPanelShown) ShowBottomPanel(false, bottomPanelHeight);
    PelSprite* area = bottomArea.Get();
    if (!hidden)
    {
        // The distance from the resting top edge down to the keyboard. Resting at 0 with a height
        // of 1000 and pos at -100, the chat becomes 600 high.
        const float newHeight = initPosition.y + chatH / 2.0f - pos;
        SetChatHeight(newHeight);
        if (hideInputUnderNativeKeyboard) HidePelInputText(true);
        if (area)
        {
            const engine::Vec3 at = area->GetObject().LocalPosition();
            // Must follow SetChatHeight, which writes its own depth of -10 to the area.
            area->GetObject().SetLocalPosition({at.x, at.y, PelluviaController::inputDialogPosZ});
            area->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
        const engine::Vec3 at = GetObject().LocalPosition();
        // The centre of the shortened frame: 600 / 2 - 100 = 200, so the top edge stays at 500 and
        // the lower edge meets the keyboard at -100.
        GetObject().SetLocalPosition({at.x, newHeight / 2.0f + pos, at.z});
    }
    else
    {
        SetChatHeight(chatH);
        if (hideInputUnderNativeKeyboard) HidePelInputText(false);
        if (area)
        {
            const engine::Vec3 at = area->GetObject().LocalPosition();
            area->GetObject().SetLocalPosition({at.x, at.y, -10.0f});
            area->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        }
        const engine::Vec3 at = GetObject().LocalPosition();
        GetObject().SetLocalPosition({at.x, initPosition.y, at.z});
    }
    // Set before the callback, so code called from there already finds the new state.
    keyboardHidden = hidden;
    if (onKeybStatus) onKeybStatus(pos, hidden);
}

// Takes the field and the sticker toggle one screen height down instead of deactivating them, and
// turns the confirm button into a centred button with a caption. The flag inputHidden lets each
// move happen once; a second move in the same direction would lose their places.
void ChatView::HidePelInputText(bool hide)
{
    PelInputText* field = pelInputText.Get();
    ButtonS_UI* button = confirmBtn.Get();
    const float sh = PelluviaController::ScreenHeight;
    if (hide && !inputHidden)
    {
        inputHidden = true;
        // BottomHeight subtracts the same screen height while inputHidden is set, so the panel can
        // open or close without bringing the hidden field back.
        if (field) MoveBy(field->GetObject(), {0.0f, -sh, 0.0f});
        if (button)
        {
            // A provisional width: the final one below is worked out from the caption once that is
            // set and can be measured.
            button->SetButtonWidth(240.0f);
            button->GetObject().SetLocalPosition({0.0f, confirmBtnPos.y, confirmBtnPos.z});
            button->SetButtonCaptionText(Localization::Translate("Send"));
            const IPelText* caption = button->ButtonTextObj();
            const float captionW = caption ? const_cast<IPelText*>(caption)->PreferredWidth() : 0.0f;
            // Leaves half the button's height plus two paddings on both sides of the caption.
            button->SetButtonWidth(captionW + button->Size().y + 4.0f * PelluviaController::padding);
        }
        if (ButtonS* toggle = stickerBtn.Get()) MoveBy(toggle->GetObject(), {0.0f, -sh, 0.0f});
    }
    else if (!hide && inputHidden)
    {
        inputHidden = false;
        if (field) MoveBy(field->GetObject(), {0.0f, sh, 0.0f});
        if (button)
        {
            // Undoes the three changes to the button: width, place and caption.
            button->SetButtonWidth(buttonSize.x);
            button->GetObject().SetLocalPosition(confirmBtnPos);
            button->SetButtonCaptionText("");
        }
        if (ButtonS* toggle = stickerBtn.Get()) MoveBy(toggle->GetObject(), {0.0f, sh, 0.0f});
    }
}

// Lays the parts out for a frame of this height around the chat object's centre. It doesn't move
// the chat object itself: OnKeyboardStatus and HideBottomArea do that afterwards to keep the top
// edge in place.
void ChatView::SetChatHeight(float newHeight)
{
    const float chatW = _chatSize.x;
    const float headerH = headerSize.y;
    const float bottomH = bottomAreaSize.y;
    // BottomHeight works from this height, not from _chatSize, so it must be stored whenever the
    // frame changes.
    frameHeight = newHeight;
    if (PelSprite* bg = _bg.Get()) bg->SetSize({chatW, newHeight});
    if (engine::Object* header = topArea.Get())
        header->SetLocalPosition({0.0f, newHeight / 2.0f - headerH / 2.0f, defaultHeaderZPos});
    // Uses the current header height, which SetHeaderHeight can raise above headerSize.y, so the
    // rows begin under an extended header too.
    _scrollViewSize = {chatW, newHeight - sharedState.currentHeaderHeight - bottomH};
    if (ScrollingHelper* scroller = chatScroller.Get())
    {
        scroller->UpdateViewSize(_scrollViewSize);
        scroller->GetObject().SetLocalPosition(
            {0.0f, newHeight / 2.0f - sharedState.currentHeaderHeight, -1.0f});
        // The content's end meets the view's lower edge; a content shorter than a grown view
        // moves down with it, so the newest rows stay on the input row.
        scroller->SetPosition({0.0f, scroller->ContentSize().y - _scrollViewSize.y});
    }
    if (PelSprite* area = bottomArea.Get())
        area->GetObject().SetLocalPosition({0.0f, bottomH - newHeight / 2.0f, -10.0f});
}

// Restores the height alone; the chat object's position stays wherever the last layout put it.
void ChatView::ResetChatHeight()
{
    SetChatHeight(_chatSize.y);
}

// Sets the height of everything below the messages, input row included, and returns the message
// view's new size without storing it. The area's top edge rises by the extra height while the
// field and buttons go down inside it by the same amount, so the input row stays still and the gap
// opens above it.
engine::Vec2 ChatView::BottomHeight(float height)
{
    const float p = PelluviaController::padding;
    const float chatW = _chatSize.x;
    // The frame as it stands: a hidden input row gave the frame its height, and the header
    // keeps to the frame's top edge, so the message view starts under it.
    const float chatH = frameHeight;
    const float bottomH = bottomAreaSize.y;
    if (PelSprite* area = bottomArea.Get())
    {
        engine::Object& areaObject = area->GetObject();
        // The move comes first because the world position read below has to be that of the new top
        // edge.
        areaObject.SetLocalPosition({0.0f, height - chatH / 2.0f, -10.0f});
        // The area reaches from its top edge down past the screen's bottom, so that no row
        // shows under the opened band.
        const float top = areaObject.Position().y;
        area->SetSize({chatW, top + ScreenHeight / 2.0f - bottomH + height});
    }
    if (PelInputText* field = pelInputText.Get())
    {
        const engine::Vec3 at = field->GetObject().LocalPosition();
        // With the height at its default this gives -1.5 paddings, the place from CreateView; a
        // panel of 300 gives 300 less, matching the area's rise of 300.
        field->GetObject().SetLocalPosition(
            {at.x, -1.5f * p - height + defaultBottomHeight - (inputHidden ? ScreenHeight : 0.0f), at.z});
    }
    if (ButtonS_UI* button = confirmBtn.Get())
    {
        const engine::Vec3 at = button->GetObject().LocalPosition();
        // At the default height this is half the row below the area's top edge, the button's usual
        // y.
        button->GetObject().SetLocalPosition({at.x, bottomH / 2.0f - height, at.z});
    }
    if (ButtonS* toggle = stickerBtn.Get())
    {
        const engine::Vec3 at = toggle->GetObject().LocalPosition();
        toggle->GetObject().SetLocalPosition(
            {at.x, bottomH / 2.0f - height - (inputHidden ? ScreenHeight : 0.0f), at.z});
    }
    // Frame less header less everything below the messages; the view keeps its upper edge and
    // gives up height at the bottom.
    const engine::Vec2 size{chatW, chatH - sharedState.currentHeaderHeight - height};
    if (ScrollingHelper* scroller = chatScroller.Get())
    {
        scroller->UpdateViewSize(size);
        scroller->GetObject().SetLocalPosition({0.0f, chatH / 2.0f - sharedState.currentHeaderHeight, -1.0f});
    }
    return size;
}

// Replaces the panel: an old one is destroyed first, whether the new state is on or off. The emoji
// and the answer chips share this one panel, so enabling either removes the other.
void ChatView::EnableBottomPanel(bool value)
{
    if (PelSprite* panel = bottomPanel.Get()) GetWorld().Destroy(panel->GetObject());
    // The scroller and the icons live on the old panel's object, so their handles are dropped
    // together with it.
    bottomPanel.Reset();
    bottomPanelScroller.Reset();
    emojiIcons.clear();
    bottomPanelShown = false;
    PelSprite* area = bottomArea.Get();
    if (!value || !area) return;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        "BottomPanel", &area->GetObject(), bottomAreaSize, "ButtonIconCollection", "square16x16", false, true,
        0.0f, 1.0f, engine::Anchor::UpperCenter);
    if (!panel) return;
    bottomPanel = panel;
    panel->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // A new panel waits far behind the chat; ShowBottomPanel brings it forward to -1 and sends it
    // back to 100.
    panel->GetObject().SetLocalPosition({0.0f, 0.0f, 100.0f});
}

// Opens or closes the panel by changing its depth and then laying the chat out around it. Without
// a panel from EnableBottomPanel it does nothing.
void ChatView::ShowBottomPanel(bool show, float panelHeight)
{
    PelSprite* panel = bottomPanel.Get();
    if (!panel) return;
    const engine::Vec3 at = panel->GetObject().LocalPosition();
    panel->GetObject().SetLocalPosition({at.x, at.y, show ? -1.0f : 100.0f});
    // The panel is made as tall as the whole input area; it answers drags only over the band it
    // shows, not under the navigation bar below it.
    if (engine::BoxCollider2D* band = panel->Collider2d(); band && show)
    {
        band->size = {band->size.x, panelHeight};
        // The panel hangs from its upper edge, so a band of this height has its centre half the
        // height below it.
        band->offset = {band->offset.x, -0.5f * panelHeight};
    }
    if (ScrollingHelper* scroller = bottomPanelScroller.Get())
        scroller->UpdateMask({ScreenWidth, panelHeight});
    // BottomHeight expects the whole height under the messages, so the input row's own height is
    // added to the panel's.
    BottomHeight((show ? panelHeight : 0.0f) + defaultBottomHeight);
    if (ScrollingHelper* scroller = chatScroller.Get())
    {
        const engine::Vec2 pos = scroller->Position();
        // The view loses the panel's height at its lower edge, so scrolling on by as much keeps
        // the same row there: a view of 600 at 1400 ends at 2000, and one of 300 at 1700 does too.
        scroller->SetPosition({pos.x, pos.y + (show ? panelHeight : -panelHeight)});
    }
    bottomPanelShown = show;
    _scrollViewSize.y += show ? -panelHeight : panelHeight;
}

// Runs once for the field, before FitInputTapArea, which gives the plate and rim their final size
// and place. The depths set the layers: rim at 2, plate at 1 in front of it, field in front of
// both.
void ChatView::BuildInputPlate(PelInputText& field)
{
    // The field's own area is a faint white that vanishes on a light picture: a white plate
    // under it, edged by a brown rim, shows where to type, and the placeholder takes a dark warm
    // grey that reads on that plate and on its selected tint.
    engine::Object& fieldObject = field.GetObject();
    PelSprite* rim = TaskUtilsAreas::CreatePanel(&fieldObject, {0.0f, 0.0f, 2.0f}, field.Size(), 1.0f,
                                                 PelluviaColors::Brown);
    PelSprite* plate = TaskUtilsAreas::CreatePanel(&fieldObject, {0.0f, 0.0f, 1.0f}, field.Size(), 1.0f,
                                                   PelluviaColors::White);
    if (rim)
    {
        rim->GetObject().SetName("InputRim");
        inputRim = *rim;
    }
    if (plate)
    {
        plate->GetObject().SetName("InputPlate");
        engine::Color colour = plate->Color();
        colour.a = inputPlateAlpha;
        plate->SetColor(colour);
        inputPlate = *plate;
    }
    field.SetPlaceholderColor(ColorUtils::HexToColor("5F5952", "ChatView"));
}

// Has to run again after the field's size changes, as EnableStickerPanel does, or the plate and
// rim would keep the old outline.
void ChatView::FitInputTapArea()
{
    PelInputText* field = pelInputText.Get();
    PelSprite* sprite = field ? field->GetObject().GetComponent<PelSprite>() : nullptr;
    engine::BoxCollider* box = sprite ? sprite->Collider3d() : nullptr;
    // The tap area may be taller than the drawn field but not lower than the default input row, so
    // a tap a little above or below the text still reaches the field.
    if (box) box->size.y = std::max(box->size.y, defaultBottomHeight);
    if (!field) return;
    // The plate and its rim follow the field, which hangs from its top edge.
    const engine::Vec2 size = field->Size();
    if (PelSprite* plate = inputPlate.Get())
    {
        plate->SetSize(size);
        // The field's origin is its upper edge, while the plate is placed by its centre, so it
        // goes half the height down.
        plate->GetObject().SetLocalPosition({0.0f, -size.y / 2.0f, 1.0f});
    }
    if (PelSprite* rim = inputRim.Get())
    {
        // Grown by the rim width on both sides around the same centre, which leaves an even edge
        // showing past the plate.
        rim->SetSize(size + engine::Vec2(2.0f * inputRimWidth));
        rim->GetObject().SetLocalPosition({0.0f, -size.y / 2.0f, 2.0f});
    }
}

// Adds the scroller to a panel fresh from EnableBottomPanel, which has cleared the old handle. The
// height given is a starting value; ShowBottomPanel resizes the masks to the height it opens with.
void ChatView::PanelScroller(PelSprite& panel, float height)
{
    ScrollingHelper& scroller = panel.GetObject().AddComponent<ScrollingHelper>();
    bottomPanelScroller = scroller;
    // No touch protection on the masks: the panel's height changes after this (ShowBottomPanel
    // moves the masks, not their colliders), and a stale collider would swallow the taps on
    // the answer buttons.
    scroller.SetScrollController(DirectionMode::Vertical, {ScreenWidth, height}, true, true,
                                 2.0f * PelluviaController::padding, 0.0f, nullptr, false, false,
                                 {0.0f, 0.0f, 0.0f, 0.0f});
    scroller.SetShowSlider(false);
}

// Rebuilds the panel with the emoji grid and adds the button that toggles it; false removes both.
void ChatView::EnableStickerPanel(bool value)
{
    EnableBottomPanel(value);
    if (!value)
    {
        if (ButtonS* toggle = stickerBtn.Get()) GetWorld().Destroy(toggle->GetObject());
        stickerBtn.Reset();
        return;
    }
    PelSprite* panel = bottomPanel.Get();
    PelSprite* area = bottomArea.Get();
    if (!panel || !area) return;
    const float p = PelluviaController::padding;
    float x = 0.0f;
    float rowY = 0.0f;
    for (std::string_view code : EmojiCodes())
    {
        // The object is named after its code because the tap handler receives that name and passes
        // it on as the emoji chosen.
        PelSprite* icon =
            PelSprite::CreateSpriteFromCollection(std::string(code), &panel->GetObject(), {80.0f, 80.0f},
                                                  "ChatEmojiCollection", code, true, false, 0.0f, 0.5f);
        // A code without a sprite takes no cell in the grid and no entry in emojiIcons, so the
        // later icons close up.
        if (!icon) continue;
        icon->GetObject().SetLocalPosition({x + p - ScreenWidth / 2.0f + 40.0f, -40.0f - p - rowY, -0.1f});
        x += 80.0f;
        // Checked after the step to the next cell. On a screen 750 wide a row holds nine icons:
        // after the eighth x is 640, still within 670, and after the ninth it is 720, so the next
        // row starts.
        if (x > ScreenWidth - 80.0f)
        {
            x = 0.0f;
            rowY += 80.0f;
        }
        ButtonS& button = icon->GetObject().AddComponent<ButtonS>();
        button.SubscribeOnButtonClick(
            *this, ButtonS::NameHandler([this](const std::string& name) { OnEmojiTap(name); }));
        emojiIcons.emplace_back(icon);
    }
    PanelScroller(*panel, bottomPanelHeight);
    if (PelInputText* field = pelInputText.Get())
    {
        // Seventy narrower and 35 to the right: the right edge by the confirm button stays, and
        // the space comes free on the left for the sticker toggle.
        field->SetSize({field->Size().x - 70.0f, field->Size().y});
        MoveBy(field->GetObject(), {35.0f, 0.0f, 0.0f});
        FitInputTapArea();
    }
    // The toggle belongs to the input area, not to the panel, so it outlives a rebuilt panel and
    // must not be made twice.
    if (!stickerBtn)
        if (PelSprite* toggle = PelSprite::CreateSpriteFromTexture(
                "StickerIconButton", &area->GetObject(), 0.8f * buttonSize, "Textures/emojiIcon", true, false,
                engine::Vec4(0.0f), 0.0f, engine::Anchor::MiddleCenter, false))
        {
            // The laughing face in its own yellow, which a tint of the text colour turned muddy.
            toggle->GetObject().SetLocalPosition(
                {buttonSize.x / 2.0f - _chatSize.x / 2.0f + p, confirmBtnPos.y, confirmBtnPos.z});
            ButtonS& button = toggle->GetObject().AddComponent<ButtonS>();
            button.SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string&) { ToggleStickerPanel(); }));
            stickerBtn = button;
        }
    ShowBottomPanel(false, bottomPanelHeight);
}

// The icons are put in their new order only on opening; while the panel stays open they keep their
// places, so repeated taps on one spot send the same emoji.
void ChatView::ToggleStickerPanel()
{
    if (!bottomPanelShown)
    {
        UpdateEmojies();
        ShowBottomPanel(true, bottomPanelHeight);
    }
    else
    {
        ShowBottomPanel(false, bottomPanelHeight);
    }
}

// The codes come back in stored order, with the one tapped last in front.
std::vector<std::string> ChatView::FavouriteEmoji()
{
    return SplitCodes(Settings::GetString(favEmojiKey, ""));
}

// Hands the code to the virtual OnStickerSelect, then stores it at the head of the favourites.
// Tapping B with "A;B;C;" stored writes "B;A;C;": the old entry is left out, so a code appears
// once.
void ChatView::OnEmojiTap(const std::string& code)
{
    OnStickerSelect(code);
    std::vector<std::string> favourites{code};
    for (const std::string& old : FavouriteEmoji())
        if (old != code && favourites.size() <= maxFavEmojiCount) favourites.push_back(old);
    std::string stored;
    for (const std::string& kept : favourites)
        stored += kept + ";";
    Settings::SetString(favEmojiKey, stored);
}

// Gives the existing icons new faces instead of making new ones: favourites first, then the
// remaining codes in their fixed order.
void ChatView::UpdateEmojies()
{
    std::vector<std::string> order = FavouriteEmoji();
    for (std::string_view code : EmojiCodes())
        if (std::find(order.begin(), order.end(), code) == order.end()) order.emplace_back(code);
    for (std::size_t i = 0; i < emojiIcons.size() && i < order.size(); ++i)
        if (PelSprite* icon = emojiIcons[i].Get())
        {
            icon->SetSprite(order[i]);
            // Sprite and name must change together, since a tap reports the name: with the old
            // name kept, the icon would send an emoji other than the one it shows.
            icon->GetObject().SetName(order[i]);
        }
}

// Puts the answer chips in rows on a fresh panel and returns the rows' height, or 0 when there is
// nothing to place. It doesn't open the panel; the caller can use the height for ShowBottomPanel.
float ChatView::EnableChoosePanel(bool enable, const std::vector<PelSprite*>& chooseItems, bool shuffle)
{
    EnableBottomPanel(enable);
    PelSprite* panel = bottomPanel.Get();
    if (!enable || chooseItems.empty() || !panel) return 0.0f;
    // Shuffling works on a copy, so the caller's list keeps its order.
    std::vector<PelSprite*> items = chooseItems;
    if (shuffle) TaskUtils::ShuffleArray(items);
    const float p = PelluviaController::padding;
    float c = 0.0f;
    float r = 0.0f;
    bool wrapped = false;
    std::vector<PelSprite*> placed;
    for (PelSprite* item : items)
    {
        if (!item) continue;
        const engine::Vec2 size = item->Size();
        // Breaks the row when the chip and its padding no longer fit. In a view of 700 with chips
        // of 300 and a padding of 10, the second starts at 310, under the limit of 390, and the
        // third would start at 620, so it opens a new row.
        if (c > _scrollViewSize.x - (size.x + p))
        {
            r += size.y + p;
            c = 0.0f;
            wrapped = true;
        }
        item->GetObject().SetParent(&panel->GetObject(), false);
        item->GetObject().SetLocalPosition(
            {c + size.x / 2.0f - ScreenWidth / 2.0f + p, -size.y / 2.0f - p - r, -1.0f});
        // A padding between two answers, as between two rows, so that no two chips touch.
        c += size.x + p;
        placed.push_back(item);
    }
    // A single row is centred; several rows stay aligned at the left.
    if (!wrapped && !placed.empty())
    {
        // Brings the midpoint between the first and last chips' centres to 0: centres at -200 and
        // 100 give a shift of 50 and end at -150 and 150.
        const float shift =
            -(placed.back()->GetObject().LocalPosition().x + placed.front()->GetObject().LocalPosition().x) /
            2.0f;
        for (PelSprite* item : placed)
            MoveBy(item->GetObject(), {shift, 0.0f, 0.0f});
    }
    PanelScroller(*panel, bottomPanelHeight);
    // The offset of the last row plus one chip's height, without the padding around the block: two
    // rows of 76 with a padding of 10 give 86 + 76 = 162. This counts on chips of equal height.
    return r + (placed.empty() ? 0.0f : placed.front()->Size().y);
}

// Pushes the input row below the chat's usual lower edge and gives its space to the messages. A
// chat of 1000 at 0 with a row of 100 becomes 1100 high with its centre at -50: the top stays at
// 500, and the rows now reach down to -500.
void ChatView::HideBottomArea(bool hide)
{
    const float bottomH = bottomAreaSize.y;
    if (PelInputText* field = pelInputText.Get()) field->GetObject().SetActive(!hide);
    if (ButtonS_UI* button = confirmBtn.Get()) button->GetObject().SetActive(!hide);
    // The area itself stays active, so its collider is switched off separately to stop it taking
    // taps.
    if (PelSprite* area = bottomArea.Get())
        if (engine::BoxCollider* collider = area->Collider3d()) collider->SetEnabled(!hide);
    // This also scrolls to the end of the content, so a reader's place further up isn't kept.
    SetChatHeight(hide ? _chatSize.y + bottomH : _chatSize.y);
    const engine::Vec3 at = GetObject().LocalPosition();
    GetObject().SetLocalPosition({at.x, hide ? initPosition.y - bottomH / 2.0f : initPosition.y, at.z});
}

// Rows lie at negative y in the content, so a lower row gives a larger scroll value. With a view
// of 600, posY -2000, height 100, header 100 and padding 10 the sum is -1740, which scrolls to
// 1740 and shows the content from there to 2340, the row included.
void ChatView::ScrollTo(float posY, float height)
{
    const float p = PelluviaController::padding;
    if (ScrollingHelper* scroller = chatScroller.Get())
        scroller->SetPosition(
            {0.0f, -(_scrollViewSize.y + posY - height / 2.0f - headerSize.y + p - 200.0f)});
}

// Extends the header downward or draws it back, but not below its base height. The parts move by
// the difference from the current height, so a repeated call with the same h changes nothing.
void ChatView::SetHeaderHeight(float h)
{
    ScrollingHelper* scroller = chatScroller.Get();
    if (!scroller || h < headerSize.y) return;
    const float d = h - sharedState.currentHeaderHeight;
    // The top mask stands on the view's top edge: d taller and d lower, its top stays and its
    // lower edge follows the header's.
    if (engine::DepthMask* mask = scroller->TopMask())
    {
        mask->size.y += d;
        MoveBy(mask->GetObject(), {0.0f, -d, 0.0f});
    }
    if (engine::Object* line = line1.Get()) MoveBy(*line, {0.0f, -d, 0.0f});
    // The bar reaches down to the line.
    if (engine::Object* header = topArea.Get())
        if (engine::Object* bar = header->FindChild("HeaderBar"))
            if (PelSprite* sprite = bar->GetComponent<PelSprite>())
            {
                sprite->SetSize({sprite->Size().x, sprite->Size().y + d});
                // The bar is placed by its centre, so half the growth downward keeps its top edge
                // still: 150 taller means 75 lower.
                MoveBy(*bar, {0.0f, -d / 2.0f, 0.0f});
            }
    // Stored last, as the moves above need the old value. The message view isn't resized here;
    // SetChatHeight and BottomHeight pick the new height up at the next layout.
    sharedState.currentHeaderHeight = h;
}

// Makes the arrow at the first call, even for false, and afterwards just switches and moves it. It
// needs the header from CreateView and does nothing before that.
void ChatView::EnableBackButton(bool value)
{
    engine::Object* header = topArea.Get();
    if (!view || !header) return;
    const float p = PelluviaController::padding;
    if (!backBtn)
    {
        PelSprite* arrow = PelSprite::CreateSpriteFromCollection(
            "BackButton", header, {15.0f, 30.0f}, "ButtonIconCollection", "angleBracketIcon", true);
        if (!arrow) return;
        engine::Color tint = ColorUtils::Theme(PelluviaColors::TextDefault);
        tint.a *= 0.65f;
        arrow->SetColor(tint);
        // It points the way back: left, or right in a right-to-left header.
        arrow->FlipX(!headerRightToLeft);
        // The arrow is just 15 by 30, so its tap area is widened to four paddings and the header's
        // full height.
        if (engine::BoxCollider* collider = arrow->Collider3d())
            collider->size = {4.0f * p, headerSize.y, 1.0f};
        ButtonS& button = arrow->GetObject().AddComponent<ButtonS>();
        button.SubscribeOnButtonClick(*this, ButtonS::IdHandler(
                                                 [this](int id)
                                                 {
                                                     if (onBackButton) onBackButton(id);
                                                 }));
        backBtn = button;
    }
    ButtonS* button = backBtn.Get();
    button->SetEnabled(value);
    // At the header's start, the side the settings button leaves free; off the window when
    // disabled.
    const float start = headerSize.x / 2.0f - 7.5f - 1.5f * p;
    const float x = (headerRightToLeft ? start : -start) - (value ? 0.0f : 2.0f * ScreenWidth);
    button->GetObject().SetLocalPosition({x, 0.0f, 0.0f});
}

void ChatView::SubscribeOnBackButton(std::function<void(int)> callback)
{
    // The button's handler reads onBackButton, so only the handler set last runs.
    onBackButton = std::move(callback);
}

// Needs the scroller, so subscribe after CreateView; before that the callback is dropped without
// notice.
void ChatView::SubscribeOnScrollToEdges(std::function<void(bool)> callback)
{
    ScrollingHelper* scroller = chatScroller.Get();
    if (ScrollingHandler* handler = scroller ? scroller->Handler() : nullptr)
        handler->SubscribeOnScrollToEdges(*this, std::move(callback));
}

// Holds one callback: a later one replaces it. It runs at the end of OnKeyboardStatus, when the
// new layout is in place.
void ChatView::SubscribeOnKeyboardStatus(std::function<void(float, bool)> callback)
{
    onKeybStatus = std::move(callback);
}

void ChatView::Update()
{
    // Cleared in each frame first, so it reads false while scrolling is disabled or there is no
    // scroller, instead of keeping the last frame's result.
    didScrolling = false;
    if (ScrollingHelper* scroller = chatScroller.Get(); scroller && enableScrolling)
        didScrolling = scroller->UpdateScrolling();
    // A closed panel isn't updated, so drags scroll the emoji or answers only while they are
    // shown.
    if (ScrollingHelper* scroller = bottomPanelScroller.Get(); scroller && bottomPanelShown)
        scroller->UpdateScrolling();
}

void ChatView::OnDestroy()
{
    DBChat::HideWaitingSprite(false);
    if (engine::Object* object = view.Get()) GetWorld().Destroy(*object);
}

} // namespace pelluvia
