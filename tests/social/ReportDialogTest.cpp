/*
 * Tests the bug report dialog from typed text to posted feedback. Open shows the dialog and fills
 * its field; a click on a button then takes effect over the following frames, so the tests wait
 * for the caller's handler and for the dialog to disappear. Whether the text was passed on is read
 * from the shared Feedback object and from the server's request log.
 */
#include "tests/engine/font/TestFonts.h"
#include "tests/social/SocialFixture.h"

#include "app/PelluviaController.h"
#include "settings/Settings.h"
#include "social/Feedback.h"
#include "social/ReportDialog.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/font/FontLibrary.h"
#include "engine/text/Utf.h"
#include "engine/render/TextSystem.h"

#include <memory>

namespace
{

using pelluvia::Feedback;
using pelluvia::InputDialog;
using pelluvia::ReportDialog;

// The report dialog over the back end on the loopback server, with a stored session and texts
// on the test font; no lesson is open.
class ReportDialogTest : public test::SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        auto library = std::make_unique<engine::FontLibrary>();
        ASSERT_NE(library->AddFont("Mono", {engine::test::TestFonts::MonoPath()}), nullptr);
        library->SetDefaultFont(library->GetFont("Mono"));
        // The text system takes over the font library, so the font must be loaded and made the
        // default before this line.
        driver->world.AddSystem<engine::TextSystem>(driver->world, std::move(library));
        pelluvia::UTextCreate::Reset();
        pelluvia::PelluviaController::ScreenWidth = 720.0f;
        pelluvia::PelluviaController::ScreenHeight = 1280.0f;
        // With a key already stored, a report is posted without a log-in before it.
        pelluvia::Settings::SetSessionKey("stored-session-1");
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base class tears down what it was built on.
        InputDialog::DestroyInstance();
        pelluvia::UTextCreate::Reset();
        SocialFixture::TearDown();
    }

    // Opens the bug report with `typed` in its field and its buttons grown in.
    ReportDialog& Open(std::u16string_view typed)
    {
        ReportDialog* dialog = ReportDialog::Instance();
        EXPECT_NE(dialog, nullptr);
        // The size is 90% of the screen's width and 70% of its height: 0.9 * 720 = 648 and 0.7 *
        // 1280 = 896. The last argument comes back as the first line of the sent text.
        dialog->CreateObj(nullptr, 648.0f, 896.0f, 0.0f, 0.0f, pelluvia::PelluviaController::inputDialogPosZ,
                          "Describe the bug", "Send", "Cancel", "BugReport");
        dialog->SetText(typed);
        driver->Steps(80);
        return *dialog;
    }
};

TEST_F(ReportDialogTest, OkSendsOnlyAReportThatLooksLikeOneAndAlwaysCloses)
{
    // The thin space counts as a space, otherwise that text would be refused like the one without
    // any. At 12 characters it is also the shortest text accepted here.
    const struct Case
    {
        const char16_t* typed;
        bool sent;
    } cases[] = {
        {u"The star did not move", true},   {u"abcd efg", false}, // 8 characters
        {u"abcdefghijklmnop", false},                             // no space
        {u"a abcdefghijklmnopqrs", true},                         // a word of 19
        {u"a abcdefghijklmnopqrst", false},                       // a word of 20
        {u"first\u2009second", true},                             // a thin space
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.typed));
        server->ClearLog();
        // Feedback is shared by the whole process, so text left by an accepted case would spoil
        // the check for a refused one.
        Feedback::ResetForTests();
        ReportDialog& dialog = Open(c.typed);
        int oks = 0;
        dialog.SubscribeToOkButtonClick([&oks] { ++oks; });
        dialog.ButtonOk()->Click();
        ASSERT_TRUE(RunUntil([&oks] { return oks > 0; })) << "the caller's OK runs whether sent or not";
        // Once the instance is gone, `dialog` must not be used any more.
        ASSERT_TRUE(RunUntil([] { return !InputDialog::isInstance(); })) << "the dialog closes";
        if (c.sent)
        {
            // The post may arrive after the dialog has closed, so it is awaited separately.
            ASSERT_TRUE(RunUntil([this] { return server->Count("/api/feedback") == 1; }));
            const auto form = Form("/api/feedback");
            EXPECT_EQ(form.find("text")->second, "BugReport\n" + engine::Utf::ToUtf8(c.typed));
            EXPECT_EQ(form.find("feedback_type")->second, "default");
            EXPECT_EQ(form.count("lesson_id") + form.count("task_id"), 0u) << "no lesson is open";
        }
        else
        {
            EXPECT_TRUE(Feedback::Current().text.empty()) << "a refused text is never handed on";
        }
        EXPECT_EQ(oks, 1);
        driver->Steps(200);
    }
}

TEST_F(ReportDialogTest, CancelClosesAndRunsTheCallersHandlerOnly)
{
    // This text is accepted in the test above, so if nothing is sent here, that is due to Cancel
    // and not to the text check.
    ReportDialog& dialog = Open(u"The star did not move");
    int oks = 0;
    int cancels = 0;
    dialog.SubscribeToOkButtonClick([&oks] { ++oks; });
    dialog.SubscribeToCancelButtonClick([&cancels] { ++cancels; });
    dialog.ButtonCancel()->Click();
    ASSERT_TRUE(RunUntil([&cancels] { return cancels > 0; }));
    ASSERT_TRUE(RunUntil([] { return !InputDialog::isInstance(); }));
    EXPECT_EQ(cancels, 1);
    // Both handlers are subscribed, so this shows that Cancel does not run the OK handler on its
    // way out.
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(Feedback::Current().text.empty());
    EXPECT_EQ(server->Count("/api/feedback"), 0);
}

} // namespace
