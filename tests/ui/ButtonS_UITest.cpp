/*
 * Builds buttons through the static factory and checks their geometry, colours, captions and
 * animations on the resulting scene objects. The type table supplies an icon, a size and a turn
 * for each button, and the size, colour, caption and border passed to the factory shape the rest.
 * Tests then change the type, colour, width or enabled state and wait, because many of these
 * changes run as animations. The look switch and the largest font size are static, so they are
 * shared by all buttons and are set before the step that depends on them.
 */
#include "ui/widgets/ButtonS_UI.h"

#include "app/ColorUtils.h"
#include "tests/ui/PointerFixture.h"
#include "ui/text/IPelText.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{
namespace
{

class ButtonS_UITest : public test::PointerFixture
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        parent = &driver.world.CreateObject("Bar");
    }

    // Wraps the factory with defaults. A size of 0 means that the size comes from the type's row,
    // as the Close test shows with 45 by 45.
    ButtonS_UI* Make(ButtonTypes type, engine::Vec2 size = engine::Vec2(0.0f),
                     ButtonColors color = ButtonColors::Blue, std::string_view caption = "",
                     float border = 0.0f)
    {
        ButtonS_UI* button =
            ButtonS_UI::CreateButtonS(parent, engine::Vec3(0.0f), type, size, color, caption, border);
        // This is EXPECT and not ASSERT because ASSERT needs a function that returns void. A null
        // button is therefore reported but still returned to the caller.
        EXPECT_NE(button, nullptr);
        return button;
    }

    // A colour without an entry makes at() throw, so a gap in the theme fails the test at this
    // point.
    static engine::Color ButtonColorOf(ButtonColors color) { return ColorUtils::buttonColors.at(color); }

    engine::Object* parent = nullptr;
};

TEST_F(ButtonS_UITest, TheTableHasARowPerTypeWithItsSizeAndIcon)
{
    const auto& rows = ButtonS_UI::buttonTypes();
    ASSERT_EQ(rows.size(), 72u);
    // Rows with the same sprite differ in flip and rotate: Backward mirrors the arrow of Forward,
    // and Download also turns it by one step, which is 90 degrees.
    const struct Case
    {
        ButtonTypes type;
        const char* icon;
        float size, iconScale;
        bool flip;
        int rotate;
        const char* key;
    } cases[] = {
        {ButtonTypes::Forward, "arrowIcon", 64, 1.0f, false, 0, ""},
        {ButtonTypes::Backward, "arrowIcon", 64, 1.0f, true, 0, "Backward"},
        {ButtonTypes::Close, "closeIcon", 45, 1.2f, false, 0, "Close"},
        {ButtonTypes::Download, "arrowIcon", 64, 1.0f, true, 1, ""},
        {ButtonTypes::GroupV, "groupIcon", 64, 1.0f, false, 1, ""},
        {ButtonTypes::Settings, "gearIcon", 64, 1.0f, false, 0, ""},
        {ButtonTypes::NoIcon, "", 64, 1.0f, false, 0, ""},
        {ButtonTypes::Google, "googleIcon", 45, 1.2f, false, 0, "SignIn"},
        {ButtonTypes::Prev, "nextIcon", 64, 0.9f, true, 0, "Prev"},
        {ButtonTypes::Star, "starIcon", 64, 0.5f, false, 0, ""},
        {ButtonTypes::Zoom, "zoomIcon", 64, 0.8f, false, 0, ""},
    };
    for (const Case& c : cases)
    {
        const ButtonS_UI::Button_Type& row = ButtonS_UI::Row(c.type);
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(row.iconName, c.icon);
        EXPECT_EQ(row.btnSize, engine::Vec2(c.size, c.size));
        EXPECT_FLOAT_EQ(row.iconScale, c.iconScale);
        EXPECT_EQ(row.flip, c.flip);
        EXPECT_EQ(row.rotate, c.rotate);
        EXPECT_EQ(row.key, c.key);
    }
    // A row given nothing but an icon name falls back to 64 by 64.
    EXPECT_EQ(ButtonS_UI::SetButtonType("x").btnSize, engine::Vec2(64.0f, 64.0f));
    EXPECT_EQ(ButtonTypeName(ButtonTypes::Forward), "Forward");
    EXPECT_EQ(ButtonTypeName(ButtonTypes::Zoom), "Zoom");
    // The value 72 equals the number of rows and has no name; the lookup answers with an empty
    // string.
    EXPECT_EQ(ButtonTypeName(static_cast<ButtonTypes>(72)), "");
}

TEST_F(ButtonS_UITest, ACloseButtonIsSmallWithAnEnlargedIcon)
{
    ButtonS_UI* button = Make(ButtonTypes::Close);
    EXPECT_EQ(button->GetObject().Name(), "Button_closeIcon");
    EXPECT_NEAR(button->Size().x, 45.0f, 1e-3f);
    EXPECT_NEAR(button->Size().y, 45.0f, 1e-3f);
    ASSERT_NE(button->IconSprite(), nullptr);
    EXPECT_EQ(button->IconSprite()->SpriteName(), "closeIcon");
    // The icon is 40 units on a 64-unit button and shrinks with the button: 40 * 45 / 64 = 28.125,
    // and the row's factor of 1.2 makes it 33.75.
    EXPECT_NEAR(button->IconSprite()->size.x, 40.0f * 45.0f / 64.0f * 1.2f, 1e-3f);
    EXPECT_EQ(button->IconSprite()->GetObject().Name(), "icon");
    const auto* collider = button->GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The collider follows the visible size, so the area that takes presses is as large as the
    // button.
    EXPECT_EQ(collider->size, engine::Vec3(45.0f, 45.0f, 0.0f));
}

TEST_F(ButtonS_UITest, AWideButtonPutsItsIconLeftAndItsCaptionRight)
{
    ButtonS_UI* button = Make(ButtonTypes::Home, {200.0f, 64.0f}, ButtonColors::Green, "Go");
    EXPECT_NEAR(button->Size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(button->Size().y, 64.0f, 1e-3f);
    const engine::Vec3 icon = button->IconSprite()->GetObject().LocalPosition();
    // The icon sits in a square cell at the left end: (64 - 200) / 2 = -68.
    EXPECT_NEAR(icon.x, -68.0f, 1e-4f);
    EXPECT_NEAR(icon.y, 2.56f, 1e-4f) << "the new look lifts the icon";
    IPelText* caption = button->ButtonTextObj();
    ASSERT_NE(caption, nullptr);
    // A box 104 wide centred on 24 spans -28 to 76. The icon's cell ends at -36, so the two do not
    // overlap. The height is 0.9 of the button's 64.
    EXPECT_NEAR(caption->TextContainerSize().x, 104.0f, 1e-3f);
    EXPECT_NEAR(caption->TextContainerSize().y, 57.6f, 1e-3f);
    EXPECT_NEAR(caption->Object().LocalPosition().x, 24.0f, 1e-4f);
    EXPECT_EQ(button->ButtonCaptionText(), u"Go");
    EXPECT_EQ(button->ButtonSprite()->color, ButtonColorOf(ButtonColors::Green));
}

TEST_F(ButtonS_UITest, ANoIconButtonCentresItsCaption)
{
    ButtonS_UI* button = Make(ButtonTypes::NoIcon, {300.0f, 60.0f}, ButtonColors::Blue, "Clear");
    // A type without an icon creates no sprite object at all, so IconSprite() is null and code
    // that uses it has to check.
    EXPECT_EQ(button->IconSprite(), nullptr);
    EXPECT_EQ(button->GetObject().FindChild("icon"), nullptr);
    // The width left for the text is 300 - 54 = 246. With no icon to make room for, the box stays
    // at x = 0.
    EXPECT_NEAR(button->ButtonTextObj()->TextContainerSize().x, 300.0f - 0.9f * 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(button->ButtonTextObj()->Object().LocalPosition().x, 0.0f);
}

// A white caption stands on a dark outline of its button's colour, which reads at the smallest
// text size on every theme colour, on a rim wide enough to read it by; a dark caption needs none.
TEST_F(ButtonS_UITest, AWhiteCaptionReadsOnItsOutlineOnEveryButtonColour)
{
    for (const ButtonColors color : {ButtonColors::Blue, ButtonColors::Yellow, ButtonColors::Gray,
                                     ButtonColors::Red, ButtonColors::Green, ButtonColors::BlueDisabled})
    {
        SCOPED_TRACE(static_cast<int>(color));
        ButtonS_UI* button = Make(ButtonTypes::NoIcon, {300.0f, 60.0f}, color, "Paper course");
        // The outline belongs to the engine's text component, which is reached through the
        // caption's object because the caption interface is used here for colour and size.
        const auto* text = button->ButtonTextObj()->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(button->ButtonTextObj()->Color(), text->settings.outline.color),
                  4.5f);
        // A rim of a twelfth of the largest caption's em, at least 2 units, is wide enough to
        // read the caption by; a 1-unit rim is lost beside 40-unit strokes.
        const float rim = std::min(std::abs(text->settings.outline.distance.x),
                                   std::abs(text->settings.outline.distance.y)) *
                          button->ButtonTextObj()->Object().LocalScale().y;
        // The 2-unit floor decides up to a font size of 24; above that the twelfth takes over, for
        // example 4 units at size 48.
        EXPECT_GE(rim, std::max(2.0f, button->ButtonTextObj()->GetFontSize() / 12.0f));
        // Changing the caption colour alone has to update the outline as well, since nothing else
        // is called before the check.
        button->SetButtonCaptionTextColor(PelluviaColors::TextDefault);
        EXPECT_LT(text->settings.outline.color.a, 0.5f) << "a dark caption has no outline to read on";
    }
}

TEST_F(ButtonS_UITest, AnOutlineReplacesTheShadow)
{
    // The old look has a shadow unless a border is asked for, and the new look has neither by
    // default.
    const struct Case
    {
        bool newLook;
        float border;
        bool shadow, outline;
    } cases[] = {{false, 0.0f, true, false}, {true, 0.0f, false, false}, {false, 3.0f, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.border);
        // The look is read while the button is being built, so it is set before Make.
        PelluviaController::IsNewNavi = c.newLook;
        ButtonS_UI* button = Make(ButtonTypes::Play, {120.0f, 60.0f}, ButtonColors::Blue, "", c.border);
        EXPECT_EQ(button->GetObject().FindChild("shadow") != nullptr, c.shadow);
        const engine::Object* border = button->GetObject().FindChild("border");
        EXPECT_EQ(border != nullptr, c.outline);
        // Rows without an outline end here, as the checks below need the line.
        if (!border) continue;
        const auto* line = border->GetComponent<engine::LineRenderer>();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->points.size(), 50u);
        EXPECT_EQ(line->points.front(), line->points.back()) << "the stadium is closed";
        // The border argument becomes the line width unchanged.
        EXPECT_FLOAT_EQ(line->startWidth, 3.0f);
        EXPECT_EQ(line->startColor, ColorUtils::pelluviaColors.at(PelluviaColors::White));
    }
}

TEST_F(ButtonS_UITest, ATypeChangeAnimatesOnlyWhenTheSpriteChanges)
{
    // Next and Prev share one sprite and differ in flip, so there is nothing to shrink and the new
    // type is visible without a wait.
    ButtonS_UI* next = Make(ButtonTypes::Next);
    next->ButtonType(ButtonTypes::Prev);
    EXPECT_EQ(next->ButtonType(), ButtonTypes::Prev) << "same sprite: at once";
    EXPECT_TRUE(next->IconSprite()->flipX);

    ButtonS_UI* play = Make(ButtonTypes::Play);
    play->ButtonType(ButtonTypes::Home);
    // The icon shrinks, swaps its sprite and grows again. The type getter reports the old type
    // until the swap, so code that reads it right after the call still sees Play.
    Wait(0.1);
    EXPECT_EQ(play->ButtonType(), ButtonTypes::Play) << "still shrinking";
    Wait(0.2);
    EXPECT_EQ(play->ButtonType(), ButtonTypes::Home);
    EXPECT_EQ(play->IconSprite()->SpriteName(), "homeIcon");
    // By now 0.6 s have passed since the change, enough for the new icon to be back at full size.
    Wait(0.3);
    EXPECT_NEAR(play->IconSprite()->GetObject().LocalScale().x, 1.0f, 1e-4f);

    PelluviaController::IsNewNavi = false;
    play->ButtonType(ButtonTypes::Music);
    EXPECT_EQ(play->ButtonType(), ButtonTypes::Music) << "the old look switches at once";
}

TEST_F(ButtonS_UITest, DisablingFadesToTheDisabledTwinAndStopsClicks)
{
    ButtonS_UI* button = Make(ButtonTypes::Play, {200.0f, 64.0f}, ButtonColors::Blue, "Play");
    int clicks = 0;
    button->SubscribeOnButtonClick(*owner, [&clicks](int) { ++clicks; });
    button->EnableButtonUI(false);
    // The body changes to the disabled colour, while icon and caption keep their colour and fade
    // to an alpha of 0.4.
    Wait(0.4);
    EXPECT_EQ(button->ButtonColor(), ButtonColors::BlueDisabled);
    EXPECT_EQ(button->ButtonSprite()->color, ButtonColorOf(ButtonColors::BlueDisabled));
    EXPECT_NEAR(button->IconSprite()->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(button->ButtonTextObj()->Color().a, 0.4f, 1e-4f);
    button->Click();
    EXPECT_EQ(clicks, 0);
    // Enabling takes no colour, so the button itself has to find its way from BlueDisabled back to
    // Blue.
    button->EnableButtonUI(true);
    Wait(0.4);
    EXPECT_EQ(button->ButtonSprite()->color, ButtonColorOf(ButtonColors::Blue));
    EXPECT_NEAR(button->IconSprite()->color.a, 1.0f, 1e-4f);
    button->Click();
    EXPECT_EQ(clicks, 1);

    ButtonS_UI* gray = Make(ButtonTypes::Play, {200.0f, 64.0f}, ButtonColors::Gray);
    bool calledBack = false;
    // For Gray the body keeps its colour and only the icon's fade shows the state. Code that
    // continues from this callback cannot rely on it for every colour.
    gray->EnableButtonUI(false, [&calledBack] { calledBack = true; });
    Wait(0.4);
    EXPECT_EQ(gray->ButtonSprite()->color, ButtonColorOf(ButtonColors::Gray));
    EXPECT_NEAR(gray->IconSprite()->color.a, 0.4f, 1e-4f);
    EXPECT_FALSE(calledBack) << "a colour without a disabled twin never calls back";
}

TEST_F(ButtonS_UITest, FadingToTheCurrentColourEndsAtOnce)
{
    ButtonS_UI* button = Make(ButtonTypes::Play);
    bool done = false;
    // Blue is the default colour of Make, so the 5 s are skipped. One step is run before the
    // check, so the callback need not come from inside the call.
    button->FadeButtonColor(ButtonColors::Blue, 5.0f, [&done] { done = true; });
    driver.Step(frame);
    EXPECT_TRUE(done);
}

// The target colour is the button's colour from the start, but only a fade to the same colour
// ends at once: a new colour takes the whole duration.
TEST_F(ButtonS_UITest, FadingToANewColourTakesItsDuration)
{
    ButtonS_UI* button = Make(ButtonTypes::Play);
    bool done = false;
    button->FadeButtonColor(ButtonColors::Green, 1.0f, [&done] { done = true; });
    EXPECT_EQ(button->ButtonColor(), ButtonColors::Green);
    // Halfway through, the getter already names Green although the sprite has not reached it. Code
    // that needs the shown colour has to read the sprite.
    Wait(0.5);
    EXPECT_FALSE(done);
    EXPECT_NE(button->ButtonSprite()->color, ButtonColorOf(ButtonColors::Green));
    Wait(0.6);
    EXPECT_TRUE(done);
    const engine::Color shown = button->ButtonSprite()->color;
    const engine::Color green = ButtonColorOf(ButtonColors::Green);
    // The channels are compared with a tolerance because the end colour comes out of an
    // interpolation in floats.
    EXPECT_NEAR(shown.r, green.r, 1e-4f);
    EXPECT_NEAR(shown.g, green.g, 1e-4f);
    EXPECT_NEAR(shown.b, green.b, 1e-4f);
}

TEST_F(ButtonS_UITest, TheOffLookKeepsTheButtonClickable)
{
    ButtonS_UI* button = Make(ButtonTypes::SoundOn);
    int clicks = 0;
    button->SubscribeOnButtonClick(*owner, [&clicks](int) { ++clicks; });
    // The argument is not the state: the method name decides on or off, and the look is off after
    // this call with false.
    button->SetButtonOff(false);
    EXPECT_FALSE(button->IsOnLook());
    EXPECT_TRUE(button->GetObject().FindChild("offLine")->ActiveSelf());
    // Unlike disabling, the off look leaves the clicks alone, which a toggle needs to be switched
    // on again.
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->SetButtonOn(true);
    EXPECT_FALSE(button->GetObject().FindChild("offLine")->ActiveSelf());
}

TEST_F(ButtonS_UITest, ALaterCaptionUsesTheLatestFactoryFontMaximum)
{
    ButtonS_UI* first = ButtonS_UI::CreateButtonS(parent, engine::Vec3(0.0f), ButtonTypes::NoIcon,
                                                  {200.0f, 60.0f}, ButtonColors::Blue, "", 0.0f, 30);
    // The second button is made just for its side effect: its maximum of 60 replaces the 30 of the
    // first one for the whole class.
    ButtonS_UI::CreateButtonS(parent, engine::Vec3(0.0f), ButtonTypes::NoIcon, {200.0f, 60.0f},
                              ButtonColors::Blue, "", 0.0f, 60);
    EXPECT_EQ(ButtonS_UI::FontMaxSize(), 60);
    // The first button was created with an empty caption, so its text has to be set up now, after
    // the maximum has changed.
    first->SetButtonCaptionText("Later");
    ASSERT_NE(first->ButtonTextObj(), nullptr);
    EXPECT_EQ(first->ButtonCaptionText(), u"Later");
}

TEST_F(ButtonS_UITest, TheWidthChangeMovesIconAndCaption)
{
    ButtonS_UI* button = Make(ButtonTypes::Home, {200.0f, 64.0f}, ButtonColors::Blue, "Home");
    button->SetButtonWidth(300.0f);
    EXPECT_NEAR(button->ButtonWidth(), 300.0f, 1e-3f);
    EXPECT_NEAR(button->GetObject().GetComponent<engine::BoxCollider>()->size.x, 300.0f, 1e-3f);
    // The icon keeps its cell at the left end, so it moves from -68 to -118.
    EXPECT_NEAR(button->IconSprite()->GetObject().LocalPosition().x, (64.0f - 300.0f) / 2.0f, 1e-3f);
    // The box becomes 300 - 70.4 = 229.6 wide and moves to 28.8. These shares of the height differ
    // from the ones the factory uses, where a height of 64 gives an offset of 24.
    EXPECT_NEAR(button->ButtonTextObj()->TextContainerSize().x, 300.0f - 1.1f * 64.0f, 1e-3f);
    EXPECT_NEAR(button->ButtonTextObj()->Object().LocalPosition().x, 0.45f * 64.0f, 1e-3f);
}

TEST_F(ButtonS_UITest, TheCurrentTypeOnlyBringsTheIconBackToFullSize)
{
    ButtonS_UI* button = Make(ButtonTypes::Play);
    // The off-line mark serves as a probe: a real type change hides it, so finding it still active
    // at the end proves that none took place.
    button->SetButtonOff(false);
    engine::Object& icon = button->IconSprite()->GetObject();
    // A half-size icon stands for one that an earlier animation left unfinished.
    icon.SetLocalScale(engine::Vec3(0.5f));
    button->ButtonType(ButtonTypes::Play);
    Wait(0.1);
    EXPECT_GT(icon.LocalScale().x, 0.5f);
    EXPECT_LT(icon.LocalScale().x, 1.0f) << "grows over 0.2 s";
    Wait(0.15);
    EXPECT_NEAR(icon.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(button->IconSprite()->SpriteName(), "playIcon");
    EXPECT_TRUE(button->GetObject().FindChild("offLine")->ActiveSelf()) << "nothing else happens";
}

// A type change keeps the icon's rotation (only the factory turns it by its row), so an icon
// that a rotate handler holds turned stays turned; it hides the off-line mark.
TEST_F(ButtonS_UITest, ATypeChangeKeepsTheIconsRotationAndHidesTheOffLineMark)
{
    // Download's row asks for a turn of 90 degrees, but changing to it leaves the icon at 0, and
    // changing away from it leaves the 90 that the factory set.
    const struct Case
    {
        const char* what;
        ButtonTypes from;
        ButtonTypes to;
        float turnedTo; // set before the change; below 0: left as the factory made it
        float degrees;
    } cases[] = {
        {"same sprite and flip, to a turned row", ButtonTypes::Backward, ButtonTypes::Download, -1.0f, 0.0f},
        {"from a turned row", ButtonTypes::Download, ButtonTypes::Backward, -1.0f, 90.0f},
        {"held turned by a handler", ButtonTypes::Up, ButtonTypes::UpArrow, 180.0f, 180.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ButtonS_UI* button = Make(c.from);
        engine::Object& icon = button->IconSprite()->GetObject();
        // Negative values mark the rows that keep the factory's angle, so 0 would still be usable
        // as a set angle.
        if (c.turnedTo >= 0.0f) icon.SetLocalEulerAngles({0.0f, 0.0f, c.turnedTo});
        button->SetButtonOff(false);
        button->ButtonType(c.to);
        Wait(0.5);
        EXPECT_EQ(button->ButtonType(), c.to);
        // Euler angles may come back negative. Adding 360 before the remainder maps them to one
        // range, for example -180 to 180.
        EXPECT_NEAR(std::fmod(icon.LocalEulerAngles().z + 360.0f, 360.0f), c.degrees, 1e-3f);
        EXPECT_FALSE(button->GetObject().FindChild("offLine")->ActiveSelf());
    }
}

TEST_F(ButtonS_UITest, APulseOfTheIconLeavesTheBodyAtRest)
{
    ButtonS_UI* button = Make(ButtonTypes::Play);
    // On this button the pulse works on the icon's object, so the icon is watched for the change
    // and the body for staying still.
    engine::Object& icon = button->IconSprite()->GetObject();
    const engine::Vec3 body = button->GetObject().LocalScale();
    button->DoPingPong(1.0f, 0, true);
    Wait(0.1);
    EXPECT_GT(icon.LocalScale().x, 1.0f);
    EXPECT_EQ(button->GetObject().LocalScale().x, body.x);
    // A wait of 3 s is far longer than a short counted pulse takes, so a status that is still true
    // means the pulse has no end of its own.
    Wait(3.0);
    EXPECT_TRUE(button->pingpongStatusLast) << "count 0 pulses until stopped";
    button->StopPingPong();
    EXPECT_FALSE(button->pingpongStatusLast);
    // The stop puts the icon back to its rest scale at once, wherever in the swing it was.
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.0f);
}

} // namespace
} // namespace pelluvia
