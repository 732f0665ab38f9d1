#include "engagement/Envelope.h"
#include "engagement/SharingDialog.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class SharingDialogTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        listener = &driver.world.CreateObject("Listener");
        SharingDialog::OnShareFile.Subscribe(*listener, [this] { events.push_back("share"); });
        SharingDialog::OnSendFile.Subscribe(*listener, [this] { events.push_back("send"); });
        SharingDialog::OnShareCancel.Subscribe(*listener, [this] { events.push_back("cancel"); });
    }
    static std::shared_ptr<engine::Texture> Picture(const engine::Color& colour)
    {
        return TaskUtils::CreateTexture2x2(colour);
    }
    SharingDialog& Dialog() { return *SharingDialog::instance; }

    engine::Object* listener = nullptr;
    std::vector<std::string> events;
};

TEST_F(SharingDialogTest, ItSlidesInAndItsButtonsRaiseTheirEventsOncePerClick)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    ASSERT_TRUE(SharingDialog::IsGameObject());
    EXPECT_LT(Dialog().GetObject().Position().x, -640.0f) << "it starts left of the screen";
    Run(1.0);
    EXPECT_NEAR(Dialog().GetObject().Position().x, 0.0f, 0.01f);
    ASSERT_TRUE(Dialog().envelope);
    EXPECT_TRUE(Dialog().envelope->IsAnim()) << "the picture drops into the envelope while it waits";
    Dialog().shareMeButtonScpt->Click();
    Run(0.1);
    Dialog().sendMeButtonScpt->Click();
    Run(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"share", "send"}));
    EXPECT_TRUE(SharingDialog::IsGameObject());
}

TEST_F(SharingDialogTest, TheCloseButtonCancelsAfterTheSlideAndHideDoesNot)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(1.0);
    Dialog().closeButtonScpt->Click();
    Run(0.3);
    EXPECT_TRUE(events.empty()) << "the cancel follows the slide-out";
    Run(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    EXPECT_FALSE(SharingDialog::IsGameObject());

    events.clear();
    SharingDialog::Show(Picture({1, 0, 0, 1}), true);
    Run(1.0);
    SharingDialog::Hide();
    Run(1.2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(SharingDialog::IsGameObject());
}

TEST_F(SharingDialogTest, TheEndOfAShareSendsTheEnvelopeAndTheDialogLeaves)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(2.0);
    Dialog().OnShareEnd();
    Run(2.0);
    EXPECT_TRUE(SharingDialog::IsGameObject()) << "the envelope flies for 2.3 s";
    Run(1.3);
    EXPECT_FALSE(SharingDialog::IsGameObject());
    EXPECT_TRUE(events.empty());
}

TEST_F(SharingDialogTest, AShowWhileItSlidesOutTakesTheNewPicture)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(1.0);
    SharingDialog::Hide();
    Run(0.3);
    SharingDialog::Show(Picture({0, 0, 1, 1}), true);
    Run(1.0);
    ASSERT_TRUE(SharingDialog::IsGameObject());
    EXPECT_TRUE(Dialog().IsPositionOfShow());
    EXPECT_TRUE(Dialog().shopMode);
    ASSERT_TRUE(Dialog().envelope);
    ASSERT_NE(Dialog().envelope->Picture(), nullptr);
    Run(1.0);
    EXPECT_TRUE(SharingDialog::IsGameObject()) << "the cancelled slide-out destroys nothing";
}

} // namespace
} // namespace pelluvia::test
