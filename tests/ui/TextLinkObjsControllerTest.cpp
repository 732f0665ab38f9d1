/*
 * Checks how references in braces become tappable links, at two levels. The parse test feeds
 * strings straight to the static Parse and compares the tagged text and the link indices, with no
 * text object involved. The fixture tests set a text and then look at what that built on its
 * object: the controller, its link areas and the box collider. A tap runs from an area through the
 * static linkClicked event into a list kept by the fixture.
 */
#include "ui/text/TextLinkObjsController.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "ui/text/TextLinkObj.h"
#include "ui/text/UiText.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

const std::u16string openTag = u"<color=#FFEB04FF>";
const std::u16string closeTag = u"</color>";

// Indices are positions in the tagged text, so each link is shifted by the tags before it. In "{A}
// and {B C}" A sits at 17, after the 17 characters of the opening tag. The closing tag fills 18 to
// 25, " and " 26 to 30 and the second opening tag 31 to 47, which puts "B C" at 48 to 50.
TEST(TextLinkParseTest, LinkIndicesCountTheTagsOfEarlierLinks)
{
    // The indices in the table are written out for tags of 17 and 8 characters; a tag of another
    // length makes them wrong.
    ASSERT_EQ(openTag.size() + closeTag.size(), 25u);
    const struct Case
    {
        const char* what;
        std::u16string text;
        std::u16string shown;
        // First and last character of each link, both inclusive. A case needs as many references
        // as index pairs, since one counter walks both lists.
        std::vector<std::pair<int, int>> indices;
        std::vector<std::u16string> references;
    } cases[] = {
        {"one reference between words",
         u"Read {John 3:16} today",
         u"Read " + openTag + u"John\u00A03:16" + closeTag + u" today",
         {{22, 30}},
         {u"John\u00A03:16"}},
        {"two links",
         u"{A} and {B C}",
         openTag + u"A" + closeTag + u" and " + openTag + u"B\u00A0C" + closeTag,
         {{17, 17}, {48, 50}},
         {u"A", u"B\u00A0C"}},
        {"an unclosed brace ends the parsing and still opens a tag",
         u"{A} {B",
         openTag + u"A" + closeTag + u" " + openTag + u"B",
         {{17, 17}},
         {u"A"}},
        {"no-break spaces stop at a line feed",
         u"{A B\nC}",
         openTag + u"A B\nC" + closeTag,
         {{17, 21}},
         {u"A B\nC"}},
        {"no braces", u"Plain text", u"Plain text", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TextLinkObjsController::ParsedLinks parsed =
            TextLinkObjsController::Parse(c.text, openTag, closeTag);
        EXPECT_EQ(parsed.text, c.shown);
        // Stops here on a wrong count, because the loop below indexes the parsed links by the
        // expected ones.
        ASSERT_EQ(parsed.links.size(), c.indices.size());
        for (std::size_t i = 0; i < c.indices.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(parsed.links[i].sIdx, c.indices[i].first);
            EXPECT_EQ(parsed.links[i].eIdx, c.indices[i].second);
            EXPECT_EQ(parsed.links[i].seachRef, c.references[i]);
            // The indices name the reference's characters in the text shown.
            EXPECT_EQ(
                parsed.text.substr(parsed.links[i].sIdx, parsed.links[i].eIdx - parsed.links[i].sIdx + 1),
                c.references[i]);
        }
    }
}

class TextLinkObjsControllerTest : public ::test::TextTestWorld
{
protected:
    // The reset runs before the panel and the subscription are made, so it acts only on what was
    // there earlier. The handler captures this and keeps just the second argument, the reference.
    TextLinkObjsControllerTest()
    {
        ::test::ResetAppState();
        owner = &driver.world.CreateObject("panel");
        TextLinkObjsController::linkClicked.Subscribe(
            *owner,
            [this](const std::u16string&, const std::u16string& reference) { opened.push_back(reference); });
    }
    ~TextLinkObjsControllerTest() override { ::test::ResetAppState(); }

    // The box is sized before the text is set because setting the text already builds the links.
    UiText& Content(std::u16string_view value)
    {
        UiText& text = MakeText();
        text.SetTextContainerSize({900.0f, 200.0f});
        text.SetText(value);
        return text;
    }
    // Zero means either no controller or no live link, so a test that needs the controller to be
    // absent must look for the component itself.
    static std::size_t Areas(const UiText& text)
    {
        const auto* controller = text.GetObject().GetComponent<TextLinkObjsController>();
        std::size_t count = 0;
        if (controller)
            for (const auto& link : controller->TextLinks())
                count += link.IsAlive();
        return count;
    }

    engine::Object* owner = nullptr;
    std::vector<std::u16string> opened;
};

TEST_F(TextLinkObjsControllerTest, AReferenceInBracesBecomesOneTappableLinkOverTheWholeText)
{
    UiText& text = Content(u"Read {John 3:16} today");
    EXPECT_EQ(text.Text().find(u'{'), std::u16string::npos);
    EXPECT_NE(text.Text().find(u"<color="), std::u16string::npos);
    ASSERT_EQ(Areas(text), 1u);
    EXPECT_NE(text.GetObject().GetComponent<engine::BoxCollider>(), nullptr) << "the whole text reacts";
    const auto* controller = text.GetObject().GetComponent<TextLinkObjsController>();
    // The single live area asserted above proves that the controller exists, so it is used without
    // a null check.
    TextLinkObj* area = controller->TextLinks().front().Get();
    EXPECT_GT(area->Size().x, 0.0f);
    EXPECT_NE(area->GetObject().FindChild("underline"), nullptr);
    area->SetMouseDown();
    ASSERT_EQ(opened.size(), 1u);
    // Searches for the part after the space, since parsing puts a no-break space between the name
    // and the numbers.
    EXPECT_NE(opened[0].find(u"3:16"), std::u16string::npos);
}

// With two references, a tap on the text as a whole could not tell which one is meant.
TEST_F(TextLinkObjsControllerTest, TwoLinksGiveTwoAreasAndNoColliderOverTheText)
{
    UiText& text = Content(u"See {John 3:16} and {Luke 2:1}");
    EXPECT_EQ(Areas(text), 2u);
    EXPECT_EQ(text.GetObject().GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(TextLinkObjsControllerTest, OnlyTheReferenceReactsWhenTheWholeTextMustNot)
{
    UiText& text = MakeText();
    // Must come before SetText, which builds the links and decides on the collider.
    text.SetNotBoxColliderForAllTextOnTextLink(true);
    text.SetText(u"Read {John 3:16} today");
    EXPECT_EQ(Areas(text), 1u);
    EXPECT_EQ(text.GetObject().GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(TextLinkObjsControllerTest, ANewTextWithoutBracesRemovesTheAreas)
{
    UiText& text = Content(u"Read {John 3:16} today");
    ASSERT_EQ(Areas(text), 1u);
    text.SetText(u"Nothing to open");
    EXPECT_EQ(Areas(text), 0u);
}

TEST_F(TextLinkObjsControllerTest, TextsTypedByUsersNeverGetLinks)
{
    const struct Case
    {
        const char* what;
        bool user;
        bool forceOff;
    } cases[] = {{"a name or chat message", true, false}, {"links switched off", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UiText& text = MakeText();
        if (c.forceOff) text.SetForceNotCreateTextLink(true);
        if (c.user)
            text.SetUserText(u"look {John 3:16}");
        else
            text.SetText(u"look {John 3:16}");
        // SetText and SetUserText have already run; the direct call shows that even an explicit
        // request creates no controller.
        TextLinkObjsController::ProcessTextLinkTags(text);
        EXPECT_EQ(text.GetObject().GetComponent<TextLinkObjsController>(), nullptr);
        EXPECT_NE(text.Text().find(u'{'), std::u16string::npos) << "the braces show as typed";
    }
}

TEST_F(TextLinkObjsControllerTest, AnEmptyLinkColourKeepsTheCurrentOne)
{
    UiText& text = MakeText();
    const std::string before = text.TextLinkColor();
    text.SetTextLinkColor("");
    EXPECT_EQ(text.TextLinkColor(), before);
}

} // namespace
} // namespace pelluvia
