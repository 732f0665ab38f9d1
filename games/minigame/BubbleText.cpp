/*
 * Shows one bubble at a time and lays it out from its text. ShowBubble translates the key,
 * ShowText measures the label, sizes the sprite, and places the key picture and buttons, and
 * UpdatePosition then puts the result inside the camera's view. The order matters, because each
 * step uses the size or handles left by the one before. Camera, view size and player come from the
 * shared MCtrl state, where Awake also registers the bubble.
 */
#include "games/minigame/BubbleText.h"

#include "app/Dbg.h"
#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/LocalizationM.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"

namespace pelluvia::Korvel2d
{

IPelText* BubbleText::Label() const
{
    return dynamic_cast<IPelText*>(text.Get());
}

void BubbleText::Awake()
{
    state.bubbleText = this;
    slisedSprBubble = GetObject().GetComponent<engine::SpriteRenderer>();
    IPelText* label = UTextCreate::CreateUiTextGO(&GetObject(), "BubbleLabel", true);
    text = dynamic_cast<engine::Component*>(label);
    if (auto* c = text.Get()) c->GetObject().SetLocalPosition({0.0f, 0.0f, -0.1f});
    if (label)
    {
        label->SetText(std::string_view());
        label->SetVisible(false);
    }
    SetRenderersEnabled(false);
    if (engine::Object* group = GetObject().FindChild("YesNoBtns"))
    {
        yesNoBntsTrf = group;
        const auto make = [group](const char* name) -> BtnHelper*
        {
            engine::Object* child = group->FindChild(name);
            if (!child) return nullptr;
            auto* button = child->GetComponent<BtnHelper>();
            // A child that already carries a BtnHelper keeps it; a second one would put two
            // buttons on the same object.
            if (!button) button = &child->AddComponent<BtnHelper>();
            button->AddToTouchList();
            return button;
        };
        btnPicUpScrt = make("btnPic");
        btnNoScrt = make("btnNo");
        btnYesScrt = make("btnYes");
        group->SetActive(false);
    }
}

void BubbleText::SetRenderersEnabled(bool on)
{
    // Texts are skipped because the label is shown and hidden through SetVisible instead.
    for (engine::Drawable* d : GetObject().GetComponentsInChildren<engine::Drawable>(true))
        if (!dynamic_cast<IPelText*>(d)) d->SetEnabled(on);
}

void BubbleText::ShowBubble(CharacterSettings* charSet, bool isPlayerPosX, const std::string& textKey,
                            std::function<void(int)> OnClickBtn, float hideAfterSec, bool isYesNoBtn)
{
    // A timer left from the previous bubble would otherwise hide this one too early.
    if (hideAfterCo.IsRunning()) StopRoutine(hideAfterCo);
    if (IPelText* label = Label()) label->SetVisible(true);
    std::string key = textKey;
    // Turns a typed backslash and n into a real line feed before the lookup, so the table's keys
    // must hold real line feeds. In a\nb the pair is found at 1 and replaced by one character, and
    // the search goes on from 2.
    for (std::size_t at = key.find("\\n"); at != std::string::npos; at = key.find("\\n", at + 1))
        key.replace(at, 2, "\n");
    const std::string shown = LocalizationM::Translate(key);
    engine::Object* picture = charSet ? charSet->key.Get() : nullptr;
    ShowText(shown, picture, OnClickBtn, isYesNoBtn);
    CharacterSettings* player = state.playerChSet.Get();
    // The speaker is followed when there is no player, even if isPlayerPosX is set. With neither,
    // followTrf is null and UpdatePosition leaves the bubble where it is.
    followTrf = (isPlayerPosX || !charSet) && player ? &player->GetObject()
                                                     : (charSet ? &charSet->GetObject() : nullptr);
    UpdatePosition();
    SetRenderersEnabled(true);
    isShown = true;
    // A delay of 0 still starts the timer; -1 or less keeps the bubble up until HideBubble is
    // called.
    if (hideAfterSec > -1.0f) hideAfterCo = StartRoutine(hideAfterIe(hideAfterSec));
}

engine::Routine BubbleText::hideAfterIe(float seconds)
{
    co_await engine::WaitSeconds(seconds);
    HideBubble();
    hideAfterCo = {};
}

void BubbleText::ShowText(const std::string& shown, engine::Object* picture,
                          const std::function<void(int)>& OnClickBtn, bool isYesNoBtn)
{
    IPelText* label = Label();
    if (!label) return;
    const float SH = state.ScreenHeight;
    const engine::Camera* camera = state.f_camera.Get();
    const float aspect = camera ? camera->Aspect() : 1.0f;
    const bool portrait = aspect < 1.0f;
    // The first try is narrow. With a view height of 9 the text is 5 wide in landscape and about
    // 2.6 in portrait.
    engine::Vec2 textSize = SetText(shown, picture, *label, portrait ? SH / 3.5f : SH / 1.8f);
    CharacterSettings* player = state.playerChSet.Get();
    const float playerY = player ? player->GetObject().Position().y : 0.0f;
    bubbleBottomPosY = playerY + state.playerHeight + state.padding / 2.0f;
    const float top = (camera ? camera->GetObject().Position().y : 0.0f) + SH / 2.0f;
    // Text that would pass the view's top edge is laid out again in a wider container, 7.5 instead
    // of 5 for a landscape view height of 9, which needs fewer lines. What still sticks out is
    // handled by UpdatePosition.
    if (textSize.y + bubbleBottomPosY > top)
        textSize = SetText(shown, picture, *label, portrait ? SH / 2.2f : SH / 1.2f);
    size = SetDemensSlicedSprite(textSize.x, textSize.y);
    // The sprite grows upward from its bottom edge, so half its height is the middle for the
    // label.
    if (auto* c = text.Get()) c->GetObject().SetLocalPosition({0.0f, size.y / 2.0f, -2.0f});
    if (!isYesNoBtn)
        ShowKeyPic();
    else if (engine::Object* copy = keyObj.Get())
        GetWorld().Destroy(*copy);
    if (engine::Object* group = yesNoBntsTrf.Get())
    {
        group->SetActive(static_cast<bool>(OnClickBtn));
        if (OnClickBtn) ShowButtons(size.y, OnClickBtn, isYesNoBtn);
    }
}

engine::Vec2 BubbleText::SetText(const std::string& shown, engine::Object* picture, IPelText& label,
                                 float width)
{
    // Kept for ShowKeyPic, which runs after the measuring.
    pictureTrf = picture;
    const engine::Camera* camera = state.f_camera.Get();
    const bool portrait = camera && camera->Aspect() < 1.0f;
    label.SetAlignment(4);
    label.SetTextContainerSize({width, 0.0f});
    label.FontSize(portrait ? 1.1f : 1.2f);
    label.SetColor(HexToColor("#85E1FF"));
    std::string withRoom = shown;
    // Room for the key's picture: five no-break spaces.
    if (picture)
        for (int i = 0; i < 5; ++i)
            withRoom += "\u00A0";
    label.SetText(std::string_view(withRoom));
    // The mesh has to be rebuilt before PreferredHeight is read, or the height could belong to the
    // previous text.
    label.ForceMeshUpdate();
    return {width, label.PreferredHeight() + label.LineSpacing()};
}

engine::Vec2 BubbleText::SetDemensSlicedSprite(float x, float y)
{
    if (engine::SpriteRenderer* sprite = slisedSprBubble.Get())
    {
        sprite->drawMode = engine::SpriteDrawMode::Sliced;
        // The sprite is drawn from its bottom edge up (pivot at the bottom centre).
        sprite->size = {1.1f * x, 1.1f * y};
    }
    // The margin is part of the returned size, so the view limits apply to the sprite and not to
    // the bare text: 5 by 2 becomes 5.5 by 2.2.
    return {1.1f * x, 1.1f * y};
}

void BubbleText::ShowKeyPic()
{
    if (engine::Object* copy = keyObj.Get()) GetWorld().DestroyImmediate(*copy);
    engine::Object* wanted = pictureTrf.Get();
    IPelText* label = Label();
    if (!wanted || !label) return;
    engine::Object& copy = GetWorld().Instantiate(*wanted, &GetObject());
    keyObj = &copy;
    if (auto* ctrl = copy.GetComponent<FriendsCharacterController>())
    {
        // The copy is just a picture: its controller and colliders are switched off so that it
        // neither moves nor takes part in collisions.
        ctrl->isGravity = false;
        ctrl->movement.walkSpeed = 0.0f;
        ctrl->SetEnabled(false);
    }
    for (auto* box : copy.GetComponents<engine::BoxCollider>())
        box->SetEnabled(false);
    copy.SetLocalScale(engine::Vec3(0.75f));
    float a = 0.0f;
    // The width comes from the original's collider, scaled like the copy: 2 becomes 1.5. Without a
    // collider it counts as 0.
    if (auto* box = wanted->GetComponent<engine::BoxCollider>()) a = box->size.x * 0.75f;
    label->SetCharsInfo();
    // The five added spaces are the last characters, so this is the second of them: with 15
    // characters they are 10 to 14 and i is 11.
    const int i = static_cast<int>(label->TextInfo().characterCount) - 4;
    const auto bounds = label->GetPhraseBounds(i, i);
    Dbg::Log(yGreen("ShowKeyPic i = " + std::to_string(i)));
    const engine::Vec3 at = text.Get()->GetObject().LocalPosition();
    // Adding half the picture's width puts its left edge one character width past that space's
    // centre. With centre 3, character width 0.2 and picture width 1.5, the picture's centre is at
    // 3.95 and its left edge at 3.2, relative to the label.
    copy.SetLocalPosition(
        {at.x + bounds.center.x + a / 2.0f + bounds.size.x, at.y + bounds.center.y, at.z - 1.0f});
}

void BubbleText::ShowButtons(float sprHeight, const std::function<void(int)>& OnClickBtn, bool isYesNoBtn)
{
    engine::Object* group = yesNoBntsTrf.Get();
    BtnHelper* pick = btnPicUpScrt.Get();
    BtnHelper* yes = btnYesScrt.Get();
    BtnHelper* no = btnNoScrt.Get();
    if (!group || !pick || !yes || !no) return;
    const engine::BoxCollider* box = pick->boxColl.Get();
    const float h = box ? box->size.y * pick->GetObject().LocalScale().y : 0.0f;
    // Sets the group just above the sprite, with a gap of 2 % of the button height: sprite 2.2 and
    // button 0.5 give 2.2 + 0.25 + 0.01 = 2.46. The pick-up button's height is used for Yes and No
    // as well.
    group->SetLocalPosition({group->LocalPosition().x, sprHeight + h / 2.0f + 0.02f * h, 0.0f});
    pick->GetObject().SetActive(!isYesNoBtn);
    yes->GetObject().SetActive(isYesNoBtn);
    no->GetObject().SetActive(isYesNoBtn);
    if (isYesNoBtn)
    {
        // The lambdas hold their own copy of the callback, because the reference passed in need
        // not outlive this call while the buttons do.
        yes->OnClick = [OnClickBtn] { OnClickBtn(0); };
        no->OnClick = [OnClickBtn] { OnClickBtn(1); };
        yes->OnMseOver = nullptr;
        no->OnMseOver = nullptr;
    }
    else
    {
        pick->OnClick = [OnClickBtn] { OnClickBtn(0); };
        pick->OnMseOver = nullptr;
    }
}

void BubbleText::UpdatePosition()
{
    engine::Object* follow = followTrf.Get();
    if (!follow) return;
    const engine::Camera* camera = state.f_camera.Get();
    const engine::Vec3 c = camera ? camera->GetObject().Position() : engine::Vec3(0.0f);
    const float SW = state.ScreenWidth;
    const float SH = state.ScreenHeight;
    float x = follow->Position().x;
    if (x - size.x / 2.0f < c.x - SW / 2.0f)
    {
        // Moves the bubble by exactly its overhang. With the camera at 0, a view 10 wide, a bubble
        // 4 wide and the character at -4, the left edge is at -6, so x becomes -3 and the edge -5.
        x += (c.x - SW / 2.0f) - (x - size.x / 2.0f);
        Dbg::Log(yMagenta("rightDiff > 0 !!!"));
    }
    else if (x + size.x / 2.0f > c.x + SW / 2.0f)
    {
        x -= (x + size.x / 2.0f) - (c.x + SW / 2.0f);
        Dbg::Log(yMagenta("leftDiff > 0 !!!"));
    }
    CharacterSettings* player = state.playerChSet.Get();
    // Computed again here so that a call after the player has moved uses the current height.
    bubbleBottomPosY =
        (player ? player->GetObject().Position().y : 0.0f) + state.playerHeight + state.padding / 2.0f;
    float y = bubbleBottomPosY;
    const float over = y + size.y - (c.y + SH / 2.0f);
    if (over > 0.0f)
    {
        Dbg::Log(yMagenta("upDiff > 0 !!!"));
        // Lowers the bubble by the overhang plus half the padding. With bottom 4, height 3, view
        // top 5 and padding 0.5, over is 2 and y becomes 1.75, leaving the top at 4.75.
        y = bubbleBottomPosY - over - state.padding / 2.0f;
    }
    GetObject().SetPosition({x, y, follow->Position().z - 2.0f});
}

void BubbleText::HideBubble()
{
    if (IPelText* label = Label()) label->SetVisible(false);
    SetRenderersEnabled(false);
    isShown = false;
}

} // namespace pelluvia::Korvel2d
