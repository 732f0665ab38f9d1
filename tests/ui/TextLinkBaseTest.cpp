#include "ui/text/TextLinkBase.h"

#include "app/PelluviaController.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "ui/text/TextLinkObj.h"
#include "ui/text/TextLinkObjsController.h"
#include "ui/text/UiText.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia
{
namespace
{

class TextLinkBaseTest : public ::test::TextTestWorld
{
protected:
    TextLinkBaseTest() { ::test::ResetAppState(); }
    ~TextLinkBaseTest() override { ::test::ResetAppState(); }
};

// Setting the text alone must build the links: no caller runs the controller by hand.
TEST_F(TextLinkBaseTest, SettingAContentTextBuildsItsLinksAndAUserTextNever)
{
    const struct Case
    {
        const char* what;
        bool user;
        std::size_t areas;
    } cases[] = {{"a lesson's content text", false, 1u}, {"a name typed by a user", true, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UiText& text = MakeText();
        text.SetTextContainerSize({900.0f, 200.0f});
        if (c.user)
            text.SetUserText(u"Read {John 3:16} today");
        else
            text.SetText(u"Read {John 3:16} today");
        const auto* controller = text.GetObject().GetComponent<TextLinkObjsController>();
        ASSERT_EQ(controller != nullptr, c.areas > 0);
        EXPECT_EQ(text.HasTextLinks(), c.areas > 0);
        EXPECT_EQ(text.Text().find(u'{') == std::u16string::npos, c.areas > 0)
            << "a link loses its braces, a user's text shows them as typed";
        if (!controller) continue;
        ASSERT_EQ(controller->TextLinks().size(), c.areas);
        EXPECT_TRUE(controller->TextLinks().front().IsAlive());
        EXPECT_NE(text.GetObject().FindChild("TextLink"), nullptr);
    }
}

TEST_F(TextLinkBaseTest, ANewContentTextWithoutBracesRemovesTheLinkObjects)
{
    UiText& text = MakeText();
    text.SetTextContainerSize({900.0f, 200.0f});
    text.SetText(u"Read {John 3:16} today");
    const auto* controller = text.GetObject().GetComponent<TextLinkObjsController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->TextLinks().size(), 1u);
    text.SetText(u"Nothing to open");
    EXPECT_FALSE(text.HasTextLinks());
    EXPECT_TRUE(controller->TextLinks().empty());
    EXPECT_EQ(text.GetObject().FindChild("TextLink"), nullptr);
}

// A link on a line of small print still takes a finger's tap, 40 px of a 720 px high screen;
// its underline keeps to the line.
TEST_F(TextLinkBaseTest, ALinkInSmallPrintTakesAFingersTap)
{
    PelluviaController::ScreenHeight = 720.0f;
    UiText& text = MakeText();
    TextLinkObj* link =
        TextLinkObj::CreateInstance(&text.GetObject(), {120.0f, 24.0f}, {}, {0, 0, 1, 1}, u"John 3:16");
    ASSERT_NE(link, nullptr);
    const auto* box = link->GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, 120.0f);
    EXPECT_FLOAT_EQ(box->size.y, 40.0f);
}

} // namespace
} // namespace pelluvia
