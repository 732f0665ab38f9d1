#pragma once

#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "app/PelluviaColors.h"
#include "ui/widgets/ButtonS.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class LineRenderer;
class Object;
class SlicedSprite;
class SpriteRenderer;
class Texture;
class World;
} // namespace engine

namespace pelluvia
{

class CircleTimerScript;
class IPelText;
class RotateHandler;

// The class-wide values of ButtonS_UI, as before any factory call.
struct ButtonS_UIState
{
    // Largest caption font size of the latest main factory call.
    int fontMaxSize = 45;
};

// The app's standard button: a rounded body in a theme button colour with the type's icon at
// its left end and an optional caption, built from the template "Prefabs/Common/Button" (the
// default template below when none is registered). Clicks, presses and effects are ButtonS's.
//
// Units: scene units; the body's "scale" is the sliced sprite's own scale, so a body of height h
// has scale h / 128 (its sprites are 128 pixels at one pixel per unit). The icon, the
// off-line mark, the shadow, the outline and the caption are children of the button and go
// with it. Tweens of the body colour, the icon and the caption end with the button.
class ButtonS_UI final : public ButtonS
{
public:
    using ClickHandler = IdHandler;
    using ButtonS::SubscribeOnButtonClick;

    // One row of the button-type table.
    struct Button_Type
    {
        engine::Vec2 btnSize{0.0f};
        std::string iconName;
        bool flip = false;
        float iconScale = 1.0f;
        // Text key of a caption for the type; the button itself never reads it.
        std::string key;
        // Icon rotation in steps of 90 degrees.
        int rotate = 0;
    };

    // Raised by every button when its on or off look is set, with the button's object and true
    // for the on look: a component on that object that follows the look (a speaker visual
    // freezing its waves) listens here, whichever of the two was added first.
    static inline engine::Signal<const engine::Object&, bool> lookChanged;

    // A row; a size whose squared length is below 1e-10 becomes 64 x 64.
    static Button_Type SetButtonType(std::string iconName = "", std::string key = "",
                                     engine::Vec2 btnSize = engine::Vec2(0.0f), float iconScale = 1.0f,
                                     bool flip = false, int rotate = 0);
    // The 72 rows, by type number.
    static const std::array<Button_Type, 72>& buttonTypes();
    static const Button_Type& Row(ButtonTypes type);
    // Largest caption font size of the latest main factory call (45 before any).
    static int FontMaxSize() { return classState.fontMaxSize; }
    // The class-wide values as before any factory call (tests).
    static void ResetForTests() { classState = ButtonS_UIState(); }

    // ---- factories ----
    // The main factory: a zero size takes the type's row size; borderWidth >= 1 draws a white
    // outline of that width instead of a shadow.
    static ButtonS_UI*
    CreateButtonS(engine::Object* parent, engine::Vec3 localPosition, ButtonTypes type = ButtonTypes::NoIcon,
                  engine::Vec2 btnSize = engine::Vec2(0.0f), ButtonColors btnColor = ButtonColors::Blue,
                  std::string_view btnCaption = "", float borderWidth = 0.0f, int fontMaxSize = 45);
    static ButtonS_UI* CreateButtonS(engine::Object* parent, engine::Vec3 localPosition, ButtonTypes type,
                                     ButtonColors btnColor, std::string_view btnCaption = "",
                                     float borderWidth = 0.0f);
    // The main factory with the position and size as numbers (a zero width or height takes the
    // row size) and the font size as a float.
    static ButtonS_UI* CreateButtonS(engine::Object* parent, float x, float y, float z, ButtonTypes type,
                                     float width, float height, ButtonColors color, std::string_view caption,
                                     float borderWidth, float maxFontSize);
    // A button showing a picture instead of an icon; without a texture a plain CustomIcon
    // button. A fully transparent customBtnColor leaves only the picture visible.
    static ButtonS_UI* CreateButtonS(engine::Object* parent, engine::Vec3 localPosition,
                                     std::shared_ptr<engine::Texture> customIconTexture,
                                     bool fitCustomIconSize = false,
                                     engine::Vec2 btnSize = engine::Vec2(0.0f),
                                     engine::Color customBtnColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                                     std::string_view btnCaption = "", float borderWidth = 0.0f);
    // The default "Prefabs/Common/Button": a 64 x 64 body "button" (old look) with an icon
    // child, an inactive "offLine" mark and this component.
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);

    // The button's type (read-only view of the current type).
    const ButtonTypes& type = _currentType;

    // ---- properties ----
    std::string SpriteName() const;
    void SetSpriteName(std::string_view name);
    void SetBorderColor(const engine::Color& color);
    engine::SlicedSprite* ButtonSprite() const;
    engine::SpriteRenderer* IconSprite() const;
    void SetOfflineTrfm(engine::Object* mark) { _offLineTrfm = mark; }
    void SetCustomIcon(std::shared_ptr<engine::Texture> texture);
    IPelText* ButtonTextObj() const { return _captionText; }
    void SetButtonTextObj(IPelText* text) { _captionText = text; }
    std::u16string ButtonCaptionText() const;
    void SetButtonCaptionText(std::string_view caption);
    void SetButtonCaptionTextColor(PelluviaColors color);
    // (ButtonWidth, body height); zero without a body.
    engine::Vec2 Size() const;
    float ButtonWidth() const;
    void SetButtonWidth(float width);
    ButtonTypes ButtonType() const { return _currentType; }
    // Changes the icon to the type's row (animated with the new look when the sprite changes).
    void ButtonType(ButtonTypes value);
    bool IsTimerRun() const;
    ButtonColors ButtonColor() const { return buttonColor; }

    // ---- operations ----
    void SetButtonTypeOnInit(ButtonTypes value) { _currentType = value; }
    void FadeButtonColor(ButtonColors btnColor, float duration, std::function<void()> callback = {});
    // The plate colour of `color` in the enabled (`enabled`) or disabled look: Red, Blue, Green
    // and Yellow have a disabled twin; any other colour is its own.
    static ButtonColors LookColor(ButtonColors color, bool enabled);
    // Sets both enabled flags and shows the enabled or disabled look (0.3 s).
    void EnableButtonUI(bool enable, std::function<void()> callback = {});
    // The caption's alpha in the disabled look, 0.4 unless set: a page whose disabled buttons
    // are a list of named entries raises it, so that the name still reads on the disabled plate.
    void SetDisabledCaptionAlpha(float alpha) { disabledCaptionAlpha = alpha; }
    // The disabled look plus the off-line mark, without touching the enabled flags (the button
    // still clicks); SetButtonOn the reverse. The arguments have no effect.
    void SetButtonOff(bool disabled);
    void SetButtonOn(bool enabled);
    bool IsOnLook() const { return onLook; }
    // The icon is being swapped for a new type's (shrinking away or growing back).
    bool IsChangingType() const { return setTypeTw.IsActive(); }
    // Shows or hides the button's object.
    void SetVisible(bool value);
    // A flat body of this colour: the older look's shadow under it goes, so a light or clear
    // plate shows no dark disc (a fully clear colour leaves only the icon and caption).
    void SetFlatBody(const engine::Color& color);
    // A tap without a pointer: press, click-release, release.
    void Click() { SetMouseUpAsButton(); }

    CircleTimerScript* AttachTimer(float parentScale = 1.0f, float radiusMaxShift = 16.0f,
                                   PelluviaColors color = PelluviaColors::Red, float radiusMinShift = 35.0f);
    void SetWithTimer(int timeSec);
    void SetStopTimer();
    void SetPauseTimer(bool value);

    RotateHandler* SetRotateble(engine::Vec3 firstPos, engine::Vec3 secondPos,
                                engine::Ease easeType = engine::Ease::InOutSine);
    void RotateToFirst(float duration = 0.5f, bool toSecondAfterFirst = false);
    void AnimToSecond(float duration = 0.5f);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline ButtonS_UIState classState;

    void ApplyRow(ButtonTypes value);
    void CreateCaptionText(engine::Vec2 btnSize, std::string_view caption);
    void EnableButtonEffect(bool enable, std::function<void()> callback);
    void MakeShadow(engine::Vec2 btnSize);
    void DropShadow();
    void MakeOutline(engine::Vec2 btnSize, float borderWidth);
    CircleTimerScript* FindTimer() const;
    float BodyHeight() const;

    ButtonColors buttonColor = ButtonColors::Blue;
    engine::Handle<engine::Object> shadow;
    engine::Handle<engine::LineRenderer> border;
    engine::Handle<engine::SlicedSprite> _buttonSprite;
    engine::Handle<engine::SpriteRenderer> _iconSprite;
    engine::Handle<engine::Object> _offLineTrfm;
    engine::Handle<engine::SpriteRenderer> customIconRenderer;
    IPelText* _captionText = nullptr;
    engine::TweenHandle setTypeTw;
    engine::TweenHandle fadeColorTw;
    engine::TweenHandle fadeIconColorTw;
    engine::TweenHandle fadeCaptionColorTw;
    bool onLook = true;
    float disabledCaptionAlpha = 0.4f;
};

} // namespace pelluvia
