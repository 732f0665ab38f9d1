#pragma once

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;

// What every chat frame shares: the header height (ChatView::currentHeaderHeight).
struct ChatViewShared
{
    float currentHeaderHeight = 60.0f;
};

// The frame of every chat screen (the room list and a room): on a coloured background sprite
// "Chat", a header (title, optional icon, optional back button), a vertically scrolling message
// area "View" and an input area with the app's own text field, a confirm button, an optional
// emoji toggle and a bottom panel holding either the emoji grid or answer choices. It follows
// the OS keyboard: the chat shrinks to end on the keyboard's top edge and the text field gives
// way to a centred "Send" button while the keyboard is up. Subclasses fill the scrolled
// content and keep contentHeight up to date.
//
// Scene units (padding = PelluviaController::padding). Created by Init; the frame's object is
// destroyed to close the screen. Main thread only.
class ChatView : public PelluviaController
{
public:
    static constexpr float defaultHeaderHeight = 60.0f;
    static constexpr float defaultHeaderZPos = -25.0f;
    // The opacity of the white bar behind the header: even over black it stays light enough for
    // the title's text colour to read at 4.5 : 1.
    static constexpr float headerBarAlpha = 0.95f;
    static constexpr float defaultBottomHeight = 80.0f;
    // The input plate's opacity and its rim's width (scene units).
    static constexpr float inputPlateAlpha = 0.95f;
    static constexpr float inputRimWidth = 2.0f;
    static constexpr float stickerPanelHeight = 160.0f;
    // The side of the round button at the header's right end (the room's settings).
    static constexpr float headerButtonSide = 40.0f;
    // Favourites are added to "fav_emoji" while it holds no more than this many, so it keeps up
    // to one more (six), newest first.
    static constexpr std::size_t maxFavEmojiCount = 5;
    static constexpr std::string_view favEmojiKey = "fav_emoji";
    // The emoji of the panel in their default order: code points in upper-case hexadecimal,
    // which name the sprites of "ChatEmojiCollection" and are the text of a sticker message.
    static const std::array<std::string_view, 41>& EmojiCodes();
    // The header height shared by every frame; changed only by SetHeaderHeight.
    static float currentHeaderHeight() { return sharedState.currentHeaderHeight; }
    static void ResetForTests() { sharedState = Shared(); }

    // Builds a frame of the subclass on a plain sprite "Chat" under pTrfm at lPos, of `size`
    // (0, 0: the whole screen), in the background colour.
    template <class T>
    static T* Init(std::string_view chatId, engine::Vec2 size, engine::Object* pTrfm, engine::Vec3 lPos,
                   const engine::Color& background)
    {
        engine::Object* object = MakeFrameObject(background);
        if (!object) return nullptr;
        T& view = object->template AddComponent<T>();
        view.Setup(chatId, size, pTrfm, lPos);
        return &view;
    }

    // Builds header, scroller and input area; returns "View". The confirm button gets its
    // object's name when tapped (a room keeps a message id there while editing).
    engine::Object* CreateView(std::string_view title, std::shared_ptr<engine::Texture> iconTexture,
                               ButtonTypes confirmBtnType,
                               std::function<void(const std::string&)> onConfirmClick);

    engine::Color BottomAreaColor() const;
    void SetBottomAreaColor(const engine::Color& color);
    void SetBackgroundColor(const engine::Color& color);
    void EnableBackButton(bool value);
    // Each replaces the handler set before.
    void SubscribeOnBackButton(std::function<void(int)> callback);
    void SubscribeOnScrollToEdges(std::function<void(bool isTop)> callback);
    void SubscribeOnKeyboardStatus(std::function<void(float, bool)> callback);
    void EnableBottomPanel(bool value);
    void EnableStickerPanel(bool value);
    // Lays the choice items into a fresh bottom panel; returns the height they take.
    float EnableChoosePanel(bool enable, const std::vector<PelSprite*>& chooseItems, bool shuffle);
    void ShowBottomPanel(bool show, float panelHeight);
    void HideBottomArea(bool hide);
    void SetChatHeight(float newHeight);
    void ResetChatHeight();
    void SetHeaderHeight(float h);
    // Jumps the message scroller so that a row (local y in the content, height) is in view.
    void ScrollTo(float posY, float height);

    const std::string& ChatId() const { return _chatId; }
    engine::Vec2 ChatSize() const { return _chatSize; }
    engine::Vec2 TopAreaSize() const { return headerSize; }
    engine::Vec2 BottomAreaSize() const { return bottomAreaSize; }
    bool KeyboardHidden() const { return keyboardHidden; }
    bool InputHidden() const { return inputHidden; }
    bool BottomPanelShown() const { return bottomPanelShown; }
    float ContentHeight() const { return contentHeight; }
    engine::Object* View() const { return view.Get(); }
    engine::Object* Header() const { return topArea.Get(); }
    // The header mirrors for a title written right to left: its icon stands at the right end
    // beside the title's start, and a button at the far end, the left.
    bool HeaderRightToLeft() const { return headerRightToLeft; }
    // The header's x of a button this wide at the far end from where the title starts, a
    // padding in from the window's edge (scene units).
    float HeaderEndButtonX(float width) const;
    ScrollingHelper* ChatScroller() const { return chatScroller.Get(); }
    engine::Object* Content() const;
    PelInputText* InputText() const { return pelInputText.Get(); }
    ButtonS_UI* ConfirmButton() const { return confirmBtn.Get(); }
    ButtonS* BackButton() const { return backBtn.Get(); }
    ButtonS* StickerButton() const { return stickerBtn.Get(); }
    PelSprite* BottomPanel() const { return bottomPanel.Get(); }
    PelSprite* InputArea() const { return bottomArea.Get(); }
    IPelText* Title() const;
    const std::vector<engine::Handle<PelSprite>>& EmojiIcons() const { return emojiIcons; }
    // The favourites as stored, newest first.
    static std::vector<std::string> FavouriteEmoji();

    // Called with the code of a tapped emoji; nothing here.
    virtual void OnStickerSelect(const std::string& unicode) {}
    // The OS keyboard opened with its top edge at world y pos, or closed (hidden).
    virtual void OnKeyboardStatus(float pos, bool hidden);
    // The emoji tap: OnStickerSelect, then the favourites move it to the front.
    void OnEmojiTap(const std::string& code);
    void ToggleStickerPanel();
    void OnConfirmTap(const std::string& name);

    void Update() override;
    void OnDestroy() override;

    // Fired by the back button.
    std::function<void(int)> onBackButton;
    std::function<void(float, bool)> onKeybStatus;
    bool hideInputUnderNativeKeyboard = true;

protected:
    using Shared = ChatViewShared;

    // A 40 x 40 corner button of the frames (settings of the list and of a room): only its icon
    // shows, in warm brown at 0.65 alpha, scaled 0.7; the tap runs onTap. Null when it cannot be
    // made.
    ButtonS_UI* CreateSettingsButton(engine::Object* parent, engine::Vec3 at, ButtonTypes type,
                                     std::function<void(const std::string&)> onTap);
    static inline Shared sharedState;

    float contentHeight = 0.0f;
    engine::Vec2 _chatSize{0.0f};
    // The height the frame is laid out for now (SetChatHeight): chatH, more with the input row
    // hidden, less while the keyboard is up.
    float frameHeight = 0.0f;
    bool headerRightToLeft = false;
    engine::Vec2 headerSize{0.0f};
    engine::Vec2 bottomAreaSize{0.0f};
    engine::Vec2 _scrollViewSize{0.0f};
    engine::Vec3 initPosition{0.0f};
    bool didScrolling = false;

private:
    static engine::Object* MakeFrameObject(const engine::Color& background);
    void Setup(std::string_view chatId, engine::Vec2 size, engine::Object* pTrfm, engine::Vec3 lPos);
    engine::Vec2 BottomHeight(float height);
    void HidePelInputText(bool hide);
    void UpdateEmojies();
    void PanelScroller(PelSprite& panel, float height);
    // The input field answers taps over the whole height of its row (defaultBottomHeight):
    // drawn inside the row's margins, it is lower than a finger where the padding unit is large.
    // It also fits the input plate and rim to the field's size.
    void FitInputTapArea();
    // A nearly opaque white rounded plate "InputPlate" under the field with a rim "InputRim"
    // around it, both children of the field so that they move and hide with it, and the field's
    // placeholder in a grey that reads on the plate.
    void BuildInputPlate(PelInputText& field);

    std::string _chatId;
    engine::Vec2 inputSize{0.0f};
    float inputBoxMargin = 0.0f;
    engine::Vec2 buttonSize{60.0f, 60.0f};
    engine::Handle<ButtonS_UI> confirmBtn;
    engine::Handle<PelSprite> inputPlate;
    engine::Handle<PelSprite> inputRim;
    engine::Handle<ButtonS> stickerBtn;
    engine::Vec3 confirmBtnPos{0.0f};
    engine::Handle<ButtonS> backBtn;
    engine::Handle<engine::Object> view;
    engine::Handle<ScrollingHelper> chatScroller;
    engine::Handle<ScrollingHelper> bottomPanelScroller;
    engine::Handle<PelInputText> pelInputText;
    engine::Handle<engine::Object> topArea;
    engine::Handle<engine::Object> title;
    engine::Handle<engine::Object> line1;
    engine::Handle<engine::Object> line2;
    engine::Handle<PelSprite> bottomArea;
    engine::Handle<PelSprite> bottomPanel;
    float bottomPanelHeight = stickerPanelHeight;
    engine::Handle<PelSprite> _bg;
    std::function<void(const std::string&)> onConfirmClick;
    std::vector<engine::Handle<PelSprite>> emojiIcons;
    bool keyboardHidden = true;
    bool inputHidden = false;
    bool enableScrolling = true;
    bool bottomPanelShown = false;
};

} // namespace pelluvia
