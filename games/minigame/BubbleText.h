#pragma once

#include "games/minigame/MCtrl.h"

#include <functional>
#include <string>

namespace engine
{
class SpriteRenderer;
}

namespace pelluvia
{
class IPelText;
}

namespace pelluvia::Korvel2d
{

class BtnHelper;
class CharacterSettings;

// The one speech bubble of the mini-game: sized to its text, above the player's head at the
// speaking character's x, kept inside the view; a locked friend's bubble shows the picture
// of the key it wants, a key's offers the pick-up button, the exit question Yes and No.
// Sizes in world units.
class BubbleText final : public MCtrl
{
public:
    static constexpr char16_t spaceNoBreake = u'\u00A0';

    engine::Handle<engine::SpriteRenderer> slisedSprBubble;
    engine::Handle<engine::Object> yesNoBntsTrf;
    engine::Handle<BtnHelper> btnPicUpScrt;
    engine::Handle<BtnHelper> btnYesScrt;
    engine::Handle<BtnHelper> btnNoScrt;
    engine::Handle<engine::Component> text; // its IPelText
    engine::Handle<engine::Object> keyObj;
    engine::Handle<engine::Object> pictureTrf;
    engine::Vec2 size{0.0f};
    float bubbleBottomPosY = 0.0f;
    engine::Handle<engine::Object> followTrf;
    engine::RoutineHandle hideAfterCo;

    // OnClickBtn receives 0 for Yes or the pick-up button and 1 for No; hideAfterSec > -1
    // hides the bubble after that many seconds.
    void ShowBubble(CharacterSettings* charSet, bool isPlayerPosX, const std::string& textKey,
                    std::function<void(int)> OnClickBtn, float hideAfterSec, bool isYesNoBtn);
    void HideBubble();
    void UpdatePosition();
    bool IsShown() const { return isShown; }
    engine::Vec2 Size() const { return size; }

    void Awake() override;

private:
    void ShowText(const std::string& shown, engine::Object* picture,
                  const std::function<void(int)>& OnClickBtn, bool isYesNoBtn);
    engine::Vec2 SetText(const std::string& shown, engine::Object* picture, IPelText& label, float width);
    engine::Vec2 SetDemensSlicedSprite(float x, float y);
    void ShowKeyPic();
    void ShowButtons(float sprHeight, const std::function<void(int)>& OnClickBtn, bool isYesNoBtn);
    void SetRenderersEnabled(bool on);
    engine::Routine hideAfterIe(float seconds);
    IPelText* Label() const;

    bool isShown = false;
};

} // namespace pelluvia::Korvel2d
