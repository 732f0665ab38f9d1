#include "ui/widgets/PelInputText.h"

#include "app/PelluviaController.h"
#include "platform/DesktopActivity.h"
#include "platform/SoftKeyboard.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/TouchScreenKeyb.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A single-line field 200 wide at font size 40 on the fixed-advance test font ("j" is 20 units
// wide, so 8 fit the 168-unit text box inside its margins), typed into through the desktop keyboard stand-in.
class PelInputTextTest : public ::test::TextTestWorld
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // Fixed measures make the layout repeatable; the padding is 0.0125 of the height, 0.0125 x
        // 1000 = 12.5.
        PelluviaController::ScreenHeight = 1000.0f;
        PelluviaController::ScreenWidth = 600.0f;
        PelluviaController::padding = 12.5f;
        // Serves both as the parent of the fields and as the listener object their events are
        // subscribed with.
        root = &driver.world.CreateObject("screen");
    }
    void TearDown() override { ::test::ResetAppState(); }

    // Each field made here reports into the same list and counters, so in a test with several
    // fields the numbers add up unless they are cleared.
    PelInputText& Make(int flags = PelInputText::None, bool pen = false)
    {
        PelInputText* made = PelInputText::CreateNewObj("nameField", root, {200.0f, 60.0f},
                                                        {0.0f, 100.0f, -1.0f}, 4, pen, 40.0f, flags);
        EXPECT_NE(made, nullptr);
        made->SubscribeOnKeybStatusEvent(*root,
                                         [this](float y, bool isClose) {
                                             statuses.push_back({y, isClose});
                                         });
        made->SubscribeOnAnimStartEvent(*root, [this] { ++animStarts; });
        made->SubscribeOnAnimNextEvent(*root, [this] { ++animNexts; });
        return *made;
    }
    // Selects the field and lets it see the keyboard open.
    void Open(PelInputText& field)
    {
        // Selecting alone is not enough: the field notices the open keyboard and reports it in the
        // frame that follows.
        field.Select();
        Frame(field);
    }
    // The world steps first and the field reads the keyboard after it, so text put into the line
    // beforehand has arrived in the field when this returns.
    void Frame(PelInputText& field)
    {
        driver.Step();
        field.UpdateInputText();
    }
    // Adds to the keyboard line, with \b erasing the last character. The whole string arrives
    // between two frames, so the field sees one change however long it is.
    void Type(PelInputText& field, std::string_view typed)
    {
        Keyboard().Type(typed);
        Frame(field);
    }
    static SoftKeyboard& Keyboard() { return *DesktopActivity::Current()->keyb(); }
    static std::u16string Shown(const PelInputText& field) { return field.TextMesh()->Text(); }

    // One keyboard report: the height passed with it and whether the keyboard is closed.
    struct Status
    {
        float y;
        bool isClose;
    };
    engine::Object* root = nullptr;
    std::vector<Status> statuses;
    int animStarts = 0;
    int animNexts = 0;
};

TEST_F(PelInputTextTest, AnEmptyFieldShowsThePlaceholderFaintly)
{
    PelInputText& field = Make();
    field.SetDummyText(u"Your name");
    EXPECT_EQ(Shown(field), u"Your name");
    // The placeholder is told from real text by its alpha alone here; the first typed letter
    // brings back the field's own text colour.
    EXPECT_FLOAT_EQ(field.TextMesh()->Color().a, 0.3f);
    Open(field);
    Type(field, "A");
    EXPECT_EQ(field.allText1, u"A");
    EXPECT_EQ(Shown(field), u"A");
    EXPECT_FLOAT_EQ(field.TextMesh()->Color().a, field._textColor.a);
    EXPECT_EQ(animStarts, 1);
}

TEST_F(PelInputTextTest, TheFieldMirrorsTheWholeKeyboardLine)
{
    PelInputText& field = Make();
    field.SetText(u"Jo");
    // This frame comes before the opening so that the initial "closed" report is the first entry
    // and the opening the second.
    Frame(field);
    Open(field);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_TRUE(statuses[0].isClose) << "the first frame after creation reports it closed";
    EXPECT_FALSE(statuses[1].isClose);
    EXPECT_EQ(Keyboard().getText(), "Jo") << "the field's text is pushed into the line";
    Type(field, "hn");
    EXPECT_EQ(field.allText1, u"John") << "two keystrokes between two frames";
    Type(field, "\b");
    EXPECT_EQ(field.allText1, u"Joh");
    // Three erasures for the three letters left of "Joh"; the empty field then falls back to its
    // placeholder.
    Type(field, "\b\b\b");
    EXPECT_EQ(field.allText1, u"") << "emptied through the marker";
    EXPECT_EQ(Shown(field), field.DummyText());
}

TEST_F(PelInputTextTest, ASingleLineFieldDropsLineBreaks)
{
    PelInputText& field = Make();
    Open(field);
    // setText replaces the whole line, where Type adds to it.
    Keyboard().setText("a\nb\r");
    Frame(field);
    EXPECT_EQ(field.allText1, u"ab");
    // Stripped of its breaks this text is empty, but it is not taken as a deletion: the field
    // keeps "ab".
    Keyboard().setText("\n\n");
    Frame(field);
    EXPECT_EQ(field.allText1, u"ab") << "a text of line breaks only changes nothing";
}

TEST_F(PelInputTextTest, GrowthStopsAtTheLimitButAPasteBelowItIsKeptWhole)
{
    PelInputText& field = Make();
    const int limit = field.CharCountMax();
    IPelText& text = *field.TextMesh();
    const float width = text.TextContainerSize().x;
    // The division is cut down to a whole number: 168 / 20 = 8.4 gives a limit of 8.
    EXPECT_EQ(limit, static_cast<int>(width / text.GetPreferredValues(u"j").x)) << "how many j fit the width";
    EXPECT_GT(limit, 3);

    const std::string full(static_cast<std::size_t>(limit), 'a');
    const std::string below = full.substr(0, full.size() - 1);
    Open(field);
    Type(field, below);
    // With a limit of 8 the field holds 7 letters, and three more make 10. The length before the
    // growth decides, 7 being below 8, so the paste is not cut.
    Type(field, "bcd");
    EXPECT_EQ(field.allText1, engine::Utf::ToUtf16(below + "bcd")) << "a paste below the limit is kept whole";
    // The field now stands at 10, at or past the limit, so even one more letter is turned down.
    Type(field, "z");
    EXPECT_EQ(field.allText1, engine::Utf::ToUtf16(below + "bcd")) << "growth past the limit is refused";
    // Going from 10 letters to 8 makes the text shorter, and the limit only restrains growth.
    Keyboard().setText(full);
    Frame(field);
    EXPECT_EQ(static_cast<int>(field.allText1.size()), limit) << "shortening is always accepted";
    Type(field, "\b");
    EXPECT_EQ(static_cast<int>(field.allText1.size()), limit - 1);

    field.SetCharCountMax(12);
    Keyboard().setText("");
    Frame(field);
    // The text has 23 characters against a limit of 12, but the field grows from empty, so it is
    // kept whole like the paste above.
    Keyboard().setText("The longest name of all");
    Frame(field);
    EXPECT_EQ(field.allText1, u"The longest name of all");
}

TEST_F(PelInputTextTest, AnimationCuesFollowTheLength)
{
    // A multi-line field computes no narrow limit from its width, which leaves room for the sixty
    // characters needed here.
    PelInputText& field = Make(PelInputText::Multiline);
    Open(field);
    Type(field, "a");
    EXPECT_EQ(animStarts, 1);
    const struct Step
    {
        // The cue fires when the text grows to a multiple of 30: 29 to 30 and 59 to 60 count.
        // Shrinking from 60 to 30 lands on a multiple but does not grow, and 30 to 31 grows but
        // lands on none.
        int length;
        int nexts;
    } steps[] = {{29, 0}, {30, 1}, {59, 1}, {60, 2}, {30, 2}, {31, 2}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.length);
        Keyboard().setText(std::string(static_cast<std::size_t>(step.length), 'x'));
        Frame(field);
        EXPECT_EQ(static_cast<int>(field.allText1.size()), step.length);
        EXPECT_EQ(animNexts, step.nexts) << "only while the text grows";
    }
    // The start cue belongs to a length of one, however it is reached; here the text shrinks to it
    // from 31.
    Keyboard().setText("x");
    Frame(field);
    EXPECT_EQ(animStarts, 2);
}

TEST_F(PelInputTextTest, APasswordIsShownAsStarsAndTypedIntoAHiddenLine)
{
    PelInputText& field = Make(PelInputText::Password);
    Open(field);
    EXPECT_TRUE(Keyboard().inputHidden);
    Type(field, "s3cr");
    // The stars exist only in the display: the stored text stays readable for the code that uses
    // it.
    EXPECT_EQ(field.allText1, u"s3cr");
    EXPECT_EQ(Shown(field), u"****");

    PelInputText& plain = Make();
    // The keyboard is shared, so it is closed between the two fields; the next opening must then
    // set the hidden state anew instead of inheriting the password's.
    TouchScreenKeyb::SetActive(false);
    Open(plain);
    EXPECT_FALSE(Keyboard().inputHidden);
}

TEST_F(PelInputTextTest, TypedTextIsShownWithoutMarkUp)
{
    PelInputText& field = Make();
    field.SetCharCountMax(100);
    Open(field);
    Type(field, "<b>{John}</b>");
    EXPECT_EQ(Shown(field), u"<b>{John}</b>");
    // With rich text off the tags stay visible characters, so a name containing them cannot change
    // the look of the field.
    EXPECT_FALSE(field.TextMesh()->RichText());
    EXPECT_TRUE(field.TextMesh()->ForceNotCreateTextLink());
}

TEST_F(PelInputTextTest, InsertIsClearedAndScrollingDisabledAtCreation)
{
    PelInputText& field = Make(PelInputText::Insert | PelInputText::Multiline);
    // Insert is taken out and DisableScrolling added, so the flags read back differ from those
    // passed in. The scroll object is made all the same.
    EXPECT_EQ(field.Flags(), PelInputText::Multiline | PelInputText::DisableScrolling);
    EXPECT_NE(field.Scroll(), nullptr);
    EXPECT_EQ(field.CharCountMax(), 5000) << "multi-line fields compute no limit";
}

TEST_F(PelInputTextTest, AClosingByCloseKeybIsReportedTwice)
{
    PelInputText& field = Make();
    Open(field);
    // Drops the reports from creation and opening, so that only those of the closing are counted.
    statuses.clear();
    field.CloseKeyb();
    Frame(field);
    // The second frame shows that the reports stop at two. Subscribers have to cope with being
    // told twice of one closing.
    Frame(field);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_TRUE(statuses[0].isClose && statuses[1].isClose);
    EXPECT_FLOAT_EQ(statuses[0].y, field.bottomYposDef);
    EXPECT_FALSE(field.IsSelected());
    // The letter still reaches the keyboard line, but the field is no longer selected and does not
    // read it.
    Type(field, "x");
    EXPECT_EQ(field.allText1, u"") << "nothing is mirrored once the field closed the keyboard";
}

TEST_F(PelInputTextTest, DestroyingTheFieldClearsAndClosesTheKeyboard)
{
    PelInputText& field = Make();
    Open(field);
    Type(field, "abc");
    // No frame runs afterwards, so the clearing and closing must happen in the destruction itself.
    // Otherwise the next field would find the old text in the shared line.
    driver.world.DestroyImmediate(field.GetObject());
    EXPECT_EQ(Keyboard().getText(), "");
    EXPECT_FALSE(Keyboard().isActive());
    EXPECT_FALSE(PelInputText::IsInstance());
}

TEST_F(PelInputTextTest, ATypedCharacterAsksForThePenScratchInPenModeElseTheToggling)
{
    std::vector<ClickSound> sounds;
    // Gone with the test body, so nothing is recorded into `sounds` afterwards.
    engine::Object& listener = driver.world.CreateObject("listener");
    ClickSounds::playRequested.Subscribe(listener, [&sounds](ClickSound sound) { sounds.push_back(sound); });
    for (const bool pen : {false, true})
    {
        SCOPED_TRACE(pen ? "pen" : "caret");
        PelInputText& field = Make(PelInputText::None, pen);
        Open(field);
        // Forgets whatever the opening asked for, leaving only sounds caused by the frames below.
        sounds.clear();
        Frame(field);
        EXPECT_TRUE(sounds.empty()) << "a frame without typing is silent";
        Type(field, "ab");
        EXPECT_EQ(sounds, std::vector<ClickSound>{pen ? ClickSound::PenScratch : ClickSound::TypedToggling})
            << "one sound a frame, whatever arrived in it";
        // Closes the keyboard and empties its line, so the pen pass starts as the caret pass did.
        driver.world.DestroyImmediate(field.GetObject());
    }
    driver.world.DestroyImmediate(listener);
}

TEST_F(PelInputTextTest, TheCaretStandsWhereReadingGoesOn)
{
    // After the last letter typed: at its right edge in Latin, at its left edge in Hebrew, which
    // runs from the right.
    const struct
    {
        const char* typed;
        bool rightToLeft;
    } cases[] = {{"abc", false}, {"\u05D0\u05D1\u05D2", true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.typed);
        PelInputText& field = Make();
        Open(field);
        Type(field, row.typed);
        // Index 2 is the last of the three letters. The position is read right after the call with
        // no step in between, so the caret has to stand there at once.
        field.SetCursorStatus(false, 0.0f, 2);
        IPelText& text = *field.TextMesh();
        const engine::Object* parent = text.Object().Parent();
        // The bounds are relative to the text's parent, so its world x is added before comparing
        // with the caret's world position.
        const float parentX = parent ? parent->Position().x : 0.0f;
        const TextBox last = text.GetPhraseBounds(2, 2);
        const TextBox first = text.GetPhraseBounds(0, 0);
        EXPECT_EQ(text.IsRightToLeftAt(2), row.rightToLeft);
        // The bounds give centre and size, so half the width leads to the edge: to the left for
        // Hebrew, to the right for Latin.
        const float edge =
            row.rightToLeft ? last.center.x - last.size.x * 0.5f : last.center.x + last.size.x * 0.5f;
        ASSERT_NE(field.CursorObject(), nullptr);
        EXPECT_NEAR(field.CursorObject()->Position().x, parentX + edge, 1e-3f);
        // The first letter read is the rightmost in Hebrew.
        EXPECT_EQ(first.center.x > last.center.x, row.rightToLeft);
        driver.world.DestroyImmediate(field.GetObject());
    }
}

// The pen sent home while another move of it is under way (to the start of the text, as a field
// without a text sends it on creation) stays home instead of hopping out and flying back; sent
// home from the left of a turning point, it passes that point and then rises to its rest.
TEST_F(PelInputTextTest, ThePenSentHomeFliesHomeOnlyAndThroughItsTurningPoint)
{
    PelInputText& field = Make(PelInputText::Multiline, true);
    engine::Object* pen = field.CursorObject();
    ASSERT_NE(pen, nullptr);
    const engine::Vec3 home{250.0f, 300.0f, 0.0f};
    field.SetCursorIdlePos(home);
    field.SetCursorStatus(false, 0.0f, -1);
    field.AnimCursorToIdlePos();
    // Checked in each frame and not just at the end, because a pen that hops out and flies back
    // would also end at home.
    for (int k = 0; k < 30; ++k)
    {
        driver.Step();
        ASSERT_NEAR(pen->Position().x, home.x, 1.0f) << "frame " << k;
        ASSERT_NEAR(pen->Position().y, home.y, 1.0f) << "frame " << k;
    }
    // The turning point lies straight below the rest, at x 250 and height 40. From (-80, 60) the
    // pen must sink to 40 on its way right and only then climb to 300.
    field.SetCursorIdleVia(engine::Vec2{home.x, 40.0f});
    pen->SetPosition({-80.0f, 60.0f, pen->Position().z});
    field.AnimCursorToIdlePos();
    float lowest = pen->Position().y;
    float leftOfTurnHighest = pen->Position().y;
    for (int k = 0; k < 30; ++k)
    {
        driver.Step();
        lowest = std::min(lowest, pen->Position().y);
        // Heights count only while the pen is more than one unit left of home. A straight flight
        // to the rest would climb above 60 in this stretch and be caught.
        if (pen->Position().x < home.x - 1.0f)
            leftOfTurnHighest = std::max(leftOfTurnHighest, pen->Position().y);
    }
    EXPECT_NEAR(lowest, 40.0f, 1.0f) << "it passes the turning point";
    EXPECT_LE(leftOfTurnHighest, 60.0f + 0.5f) << "it rises only once it stands under its rest";
    EXPECT_NEAR(pen->Position().x, home.x, 0.5f);
    EXPECT_NEAR(pen->Position().y, home.y, 0.5f);
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

// The owner grows its page with the text, but never below the field's own height.
TEST_F(PelInputTextTest, AGrowingTextReportsItsHeightButNeverLessThanTheField)
{
    // The field is 200 by 60, and that 60 is the least height it may report.
    PelInputText& field = Make(PelInputText::Multiline);
    // The empty field's text box: the field less its margins.
    const float inner = field.TextMesh()->TextContainerSize().y;
    ASSERT_LT(inner, 60.0f);
    std::vector<float> heights;
    field.SubscribeOnTextHeight(*root, [&heights](float height) { heights.push_back(height); });
    field.SetText(u"one two three four five six seven eight nine ten");
    const float tall = field.TextMesh()->PreferredHeight();
    ASSERT_GT(tall, 60.0f) << "the text wraps past the field";
    // The report comes from within SetText; no frame is needed for the owner to learn the new
    // height.
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_FLOAT_EQ(heights.back(), tall);
    EXPECT_FLOAT_EQ(field.TextMesh()->TextContainerSize().y, tall);
    field.SetText(u"a");
    ASSERT_LT(field.TextMesh()->PreferredHeight(), 60.0f);
    ASSERT_EQ(heights.size(), 2u);
    // The lone letter needs less than 60, so the report stops at the field's height. The text box
    // is held by a lower bound, the field less its margins, so the two values differ here.
    EXPECT_FLOAT_EQ(heights.back(), 60.0f);
    EXPECT_FLOAT_EQ(field.TextMesh()->TextContainerSize().y,
                    std::max(field.TextMesh()->PreferredHeight(), inner));
    // One line again, so the height stays at 60 and subscribers are not called.
    field.SetText(u"b");
    EXPECT_EQ(heights.size(), 2u) << "an unchanged height is not reported";
}

// The placeholder and a typed text keep in from the field's rim by two fifths of an em at the
// side and, in a multi-line field, at the top; the one line of a one-line field stands in the
// middle of its height though an upper row was asked for.
TEST_F(PelInputTextTest, TheTextKeepsInFromTheRimAndOneLineStandsInTheMiddle)
{
    struct Case
    {
        int flags;
        std::u16string_view text;
    };
    // Two fifths of 40 make a margin of 16 units, checked with half a unit of slack.
    const float em = 40.0f;
    for (const Case& c : {Case{PelInputText::Multiline, u""}, Case{PelInputText::Multiline, u"ab"},
                          Case{PelInputText::None, u""}, Case{PelInputText::None, u"ab"}})
    {
        SCOPED_TRACE((c.flags ? "multi-line, " : "one line, ") +
                     std::string(c.text.empty() ? "empty" : "typed"));
        PelInputText* field =
            PelInputText::CreateNewObj("field", root, {200.0f, 100.0f}, {0.0f, 100.0f, -1.0f},
                                       IPelText::alignUpperLeft, false, em, c.flags);
        ASSERT_NE(field, nullptr);
        // The placeholder has the same letters as the typed text, so the empty and the typed cases
        // measure the same glyphs.
        field->SetDummyText(u"ab");
        field->SetText(c.text);
        IPelText& text = *field->TextMesh();
        // The bounds come from the laid-out mesh, which has to be up to date before they are read.
        text.ForceMeshUpdate();
        const TextBox first = text.GetPhraseBounds(0, 0);
        const engine::Vec3 parent = text.Object().Parent()->Position();
        const engine::Vec3 top = field->GetObject().Position();
        // The field's position is the middle of its top edge: its left rim lies 100, half the
        // width, to the left, and its middle 50, half the height, below.
        const float fromLeft = parent.x + first.center.x - first.size.x / 2.0f - (top.x - 100.0f);
        const float middle = parent.y + first.center.y;
        EXPECT_GE(fromLeft, 0.4f * em - 0.5f);
        // A multi-line text must keep 16 units from the top, while a single line has to lie within
        // 0.15 x 40 = 6 units of the middle.
        if (c.flags & PelInputText::Multiline)
            EXPECT_GE(top.y - (middle + first.size.y / 2.0f), 0.4f * em - 0.5f);
        else
            EXPECT_NEAR(middle, top.y - 50.0f, 0.15f * em);
        driver.world.DestroyImmediate(field->GetObject());
    }
}

} // namespace
} // namespace pelluvia
