/*
 * Checks two lesson-screen widgets against an object tree built in the test world, with expected
 * positions derived from the screen size, the padding and measured text heights. The panel gets
 * its icon and its tap handling through two static signals, so its fixture subscribes to both and
 * plays the part of the shell. The overlay works on named children and on a separate verse
 * container, which its fixture builds before adding the component. Both fixtures run the base
 * set-up first and then make a lesson; time passes only when a test runs or steps frames.
 */
#include "player/AdditionalLessonPanel.h"

#include "player/BibleVersesOverlay.h"
#include "player/PauseMenuScript.h"
#include "tests/player/LessonScreensFixture.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ClippedSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// ---- the previous-version panel ----

class AdditionalLessonPanelTest : public LessonScreensTest
{
protected:
    void SetUp() override
    {
        LessonScreensTest::SetUp();
        MakeLesson({{1}});
        // The home screen's icon as the shell builds it: a 200 units wide collider.
        AdditionalLessonPanel::iconBuildAsked.Subscribe(
            *listener,
            [this](engine::Object& iconParent, std::shared_ptr<Lesson> older,
                   engine::Handle<LessonIconController>&, engine::Handle<engine::Object>& icon)
            {
                // Kept so that a test can compare it with the lesson given to the panel.
                asked = older;
                engine::Object& made = driver.world.CreateObject("Icon_0", &iconParent);
                // The width matters to the tests: the panel scales the icon from 200 units to its
                // own target width, so a 192 unit icon gets a scale of 0.96.
                made.AddComponent<engine::BoxCollider>().size = {200.0f, 230.0f, 1.0f};
                // The handle is an output parameter; through it the panel receives the icon it
                // asked for.
                icon = made;
            });
        // Counts the polls without handling a tap.
        AdditionalLessonPanel::iconTapPolled.Subscribe(
            *listener, [this](const engine::Handle<LessonIconController>&) { ++polls; });
        parent = &driver.world.CreateObject("LessonScreen", PelluviaController::oObjects.Get());
    }

    std::shared_ptr<Lesson> asked;
    int polls = 0;
    // Not owned: the object belongs to the driver's world.
    engine::Object* parent = nullptr;
};

// With panel height 128 the icon is 192 units wide, and only the tab is inside the screen's
// right edge until the panel is pulled out, when tab, text and icon are inside.
TEST_F(AdditionalLessonPanelTest, OnlyTheTabShowsUntilThePanelSlidesIn)
{
    const float W = PelluviaController::ScreenWidth;
    AdditionalLessonPanel* panel = AdditionalLessonPanel::CreateObj(parent, lesson, 128.0f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetObject().Name(), "AdditionalLessonPanelObj");
    EXPECT_EQ(asked, lesson) << "the icon is the older lesson's";
    // Height() is 1.5 times the height passed in, 128 * 1.5 = 192, and equals the icon's scaled
    // width.
    EXPECT_FLOAT_EQ(panel->Height(), 192.0f);
    ASSERT_NE(panel->IconObject(), nullptr);
    EXPECT_FLOAT_EQ(panel->IconObject()->LocalScale().x * 200.0f, 192.0f);
    // Positions are measured from the screen's centre, so the right edge is at W / 2 and the
    // difference is the strip still visible while hidden.
    const float tab = 0.5f * W - panel->HiddenPanelPos().x;
    EXPECT_GT(tab, 0.0f);
    EXPECT_FLOAT_EQ(panel->GetObject().LocalPosition().x, panel->HiddenPanelPos().x);
    // Half of Height() serves as half the icon's width here, as the two are equal.
    const float iconRight = panel->IconObject()->LocalPosition().x + 0.5f * panel->Height();
    EXPECT_LE(panel->ShownPanelPos().x + iconRight, 0.5f * W + 1e-3f) << "the icon is inside when shown";
    // Tests the icon's centre, not its left edge, against the screen's right edge.
    EXPECT_GT(panel->HiddenPanelPos().x + panel->IconObject()->LocalPosition().x, 0.5f * W)
        << "the icon is outside while hidden";
    EXPECT_NE(panel->ScoreStar(), nullptr);
}

// The information screen's offer stands the panel on the star row and slides it in over 2 s;
// meanwhile every frame lets the icon handle its taps.
TEST_F(AdditionalLessonPanelTest, TheOfferSlidesInAboveTheStarRowAndPollsTheIcon)
{
    const float starsTop = -200.0f;
    AdditionalLessonPanel* panel = AdditionalLessonPanel::Offer(*parent, lesson, starsTop);
    ASSERT_NE(panel, nullptr);
    // The panel is positioned by its centre, so half its height plus one padding puts its lower
    // edge one padding above the star row.
    const float y = starsTop + 0.5f * panel->Height() + PelluviaController::padding;
    EXPECT_FLOAT_EQ(panel->GetObject().LocalPosition().y, y);
    EXPECT_FLOAT_EQ(panel->HiddenPanelPos().y, y);
    EXPECT_FLOAT_EQ(panel->ShownPanelPos().y, y);
    // Halfway through the 2 s slide the state must still be the transitional one; the next run
    // brings the total to 2.2 s, just past the end.
    Run(1.0);
    EXPECT_EQ(panel->State(), DraggingHandler::StateOfShow::Showing);
    Run(1.2);
    EXPECT_EQ(panel->State(), DraggingHandler::StateOfShow::Shown);
    EXPECT_NEAR(panel->GetObject().LocalPosition().x, panel->ShownPanelPos().x, 1e-3f);
    // Over 2.2 s of frames this needs about 46 polls a second, which a single poll at the start or
    // end of the slide could not reach.
    EXPECT_GT(polls, 100);
}

// ---- the Bible verses overlay ----

// The overlay's tree as the data sets it up, with the pause menu beside it.
class BibleVersesOverlayTest : public LessonScreensTest
{
protected:
    void SetUp() override
    {
        LessonScreensTest::SetUp();
        MakeLesson({{1}});
        engine::Object& screen = driver.world.CreateObject("Screen", PelluviaController::oObjects.Get());
        engine::Object& menuObject = driver.world.CreateObject("PauseMenu", &screen);
        menu = &menuObject.AddComponent<PauseMenuScript>();
        overlayObject = &driver.world.CreateObject("BibleVersesOverlay", &screen);
        // Kept inactive while the tree is put together, and activated only after the bands, the
        // prefab, the container and the component are all in place.
        overlayObject->SetActive(false);
        Band(*overlayObject, {100.0f, 50.0f});
        Band(driver.world.CreateObject("TopOverlay", overlayObject), {100.0f, 80.0f});
        engine::Object& bottom = driver.world.CreateObject("BottomOverlay", overlayObject);
        Band(bottom, {100.0f, 100.0f});
        driver.world.CreateObject("BackButton", &bottom).AddComponent<engine::BoxCollider>().size = {60, 60,
                                                                                                     1};
        engine::Object& prefab = driver.world.CreateObject("BibleVersePrefab", overlayObject);
        UTextCreate::CreateUiTextGO(&prefab, "Verses", false);
        UTextCreate::CreateUiTextGO(&prefab, "Reference", false);
        prefab.SetActive(false);
        // A sibling of the overlay, not a child, so the verses do not hang below the overlay
        // object.
        container = &driver.world.CreateObject("BibleVerses", &screen);
        overlay = &overlayObject->AddComponent<BibleVersesOverlay>();
        overlayObject->SetActive(true);
    }

    // Gives a band its unscaled size through the collider; the tests expect sprite scales of
    // screen size divided by this size.
    static void Band(engine::Object& object, engine::Vec2 size)
    {
        object.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 1.0f};
        object.AddComponent<engine::ClippedSprite>();
    }

    static float TextY(engine::Object& verse, const char* child)
    {
        return verse.Find(child)->LocalPosition().y;
    }
    // Measured from the live text, so the layout expectations hold for whatever font metrics are
    // in use.
    static float TextHeight(engine::Object& verse, const char* child)
    {
        return verse.Find(child)->GetComponent<IPelText>()->PreferredHeight();
    }

    engine::Object* overlayObject = nullptr;
    engine::Object* container = nullptr;
    BibleVersesOverlay* overlay = nullptr;
    PauseMenuScript* menu = nullptr;
};

TEST_F(BibleVersesOverlayTest, TheBandsFillTheScreenAndTheBackButtonSitsInTheBottomBand)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const auto* own = overlayObject->GetComponent<engine::ClippedSprite>();
    EXPECT_FLOAT_EQ(own->scale.x, W / 100.0f);
    EXPECT_FLOAT_EQ(own->scale.y, H / 50.0f);
    EXPECT_FLOAT_EQ(overlayObject->Find("TopOverlay")->GetComponent<engine::ClippedSprite>()->scale.x,
                    W / 100.0f);
    // The bottom band is 100 units high and stands on the lower edge at -H / 2, so its centre,
    // where the button sits, is 50 above that edge.
    EXPECT_FLOAT_EQ(overlayObject->Find("BottomOverlay/BackButton")->Position().y, 50.0f - 0.5f * H);
}

// Verses are listed top down: each reference under its text, one more padding between verses
// and none after the last; the escaped line break of the data becomes a real one.
TEST_F(BibleVersesOverlayTest, TheVersesAreListedTopDownWithOnePaddingBetween)
{
    const float p = PelluviaController::padding;
    BibleVerse first;
    // The doubled backslashes put four literal characters in the string, a backslash and r, then a
    // backslash and n, not control characters.
    first.text = u"In the beginning\\r\\nGod created";
    first.reference = u"Gen 1:1";
    BibleVerse second;
    second.text = u"Love";
    second.reference = u"John 3:16";
    overlay->ShowVerses({first, second});
    ASSERT_EQ(container->ChildCount(), 2u);
    engine::Object& one = *container->GetChild(0);
    engine::Object& two = *container->GetChild(1);
    EXPECT_EQ(one.Name(), "BibleVerse");
    EXPECT_EQ(one.Find("Verses")->GetComponent<IPelText>()->Text(), u"In the beginning\nGod created");
    EXPECT_FLOAT_EQ(TextY(one, "Verses"), 0.0f);
    const float firstText = TextHeight(one, "Verses");
    EXPECT_FLOAT_EQ(TextY(one, "Reference"), -(firstText + p));
    const float firstRef = TextHeight(one, "Reference");
    // The offset is in the text's own local position, so it counts the whole first block. With
    // padding 10, text 40 and reference 20, the second verse starts at -(40 + 10 + 20 + 10 + 10) =
    // -90.
    EXPECT_FLOAT_EQ(TextY(two, "Verses"), -(firstText + p + firstRef + p + p));
    // Each block ends with its own padding; the extra one that separates verses is absent here.
    const float secondBlock = TextHeight(two, "Verses") + p + TextHeight(two, "Reference") + p;
    EXPECT_FLOAT_EQ(overlay->ContentHeight(), firstText + p + firstRef + p + p + secondBlock);
    ASSERT_NE(overlay->Scroller(), nullptr);
}

TEST_F(BibleVersesOverlayTest, OnlyTheEscapedLineBreakIsReplaced)
{
    EXPECT_EQ(BibleVersesOverlay::VerseText(u"a\\r\\nb\\r\\n"), u"a\nb\n");
    // Real control characters pass through unchanged, and so do the escaped halves when they do
    // not stand together as in the next case.
    EXPECT_EQ(BibleVersesOverlay::VerseText(u"a\r\nb"), u"a\r\nb");
    EXPECT_EQ(BibleVersesOverlay::VerseText(u"a\\rb\\n"), u"a\\rb\\n");
}

// Closing empties the list and gives the pause menu its input back.
TEST_F(BibleVersesOverlayTest, CleanupEmptiesTheListAndWakesThePauseMenu)
{
    BibleVerse verse;
    verse.text = u"Love";
    // The same verse twice, with no reference set, still has to be cleared completely.
    overlay->ShowVerses({verse, verse});
    // Showing verses must first put the menu out of its loaded state, otherwise the final check
    // would prove nothing about Cleanup().
    ASSERT_FALSE(menu->bLoaded());
    overlay->Cleanup();
    // The children are counted after one more frame, so removal may complete during that step.
    driver.Step(frame);
    EXPECT_EQ(container->ChildCount(), 0u);
    EXPECT_FLOAT_EQ(overlay->ContentHeight(), 0.0f);
    EXPECT_TRUE(menu->bLoaded());
}

} // namespace
} // namespace pelluvia::test
