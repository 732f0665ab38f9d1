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

// A link in small print, or in a text drawn scaled down (a description shrunk to fit), still
// takes a finger's tap on screen, 40 px of a 720 px high screen each way; a large link keeps its
// own size.
TEST_F(TextLinkBaseTest, ALinkTakesAFingersTapOnScreenWhateverTheTextsScale)
{
    const struct Case
    {
        const char* what;
        float width, height;       // the link's characters, in the text's own units
        float textScale;           // set on the text after the link was made
        float tapWidth, tapHeight; // on screen
    } cases[] = {
        {"a line of small print", 120.0f, 24.0f, 1.0f, 120.0f, 40.0f},
        {"a short link", 20.0f, 24.0f, 1.0f, 40.0f, 40.0f},
        {"a description drawn at 0.6", 120.0f, 50.0f, 0.6f, 72.0f, 40.0f},
        {"a large link", 300.0f, 80.0f, 1.0f, 300.0f, 80.0f},
    };
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UiText& text = MakeText();
        TextLinkObj* link = TextLinkObj::CreateInstance(&text.GetObject(), {c.width, c.height}, {},
                                                        {0, 0, 1, 1}, u"John 3:16");
        ASSERT_NE(link, nullptr);
        text.GetObject().SetLocalScale({c.textScale, c.textScale, 1.0f});
        driver.Step();
        const auto* box = link->GetObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->size.x * c.textScale, c.tapWidth);
        EXPECT_FLOAT_EQ(box->size.y * c.textScale, c.tapHeight);
    }
}

} // namespace
} // namespace pelluvia
