/*
 * Renders the rate, share, picture-sharing, paper and laboratory screens and checks them by
 * colour. A test first opens a PixelShot on the fixture's driver, and skips itself when that
 * fails; the screen is then built, run for a number of frames, saved as a picture and only then
 * put through its closing checks. Four tests build their screen through the fixture's Open, which
 * turns the listed pictures, texts and characters into a story, while the picture-sharing dialog
 * is shown directly. The colour check compares a point on a key element with a reference point
 * elsewhere.
 */
#include "engagement/Envelope.h"
#include "engagement/LabScene.h"
#include "engagement/PaperScene.h"
#include "engagement/RateScreen.h"
#include "engagement/ShareScreen.h"
#include "engagement/SharingDialog.h"
#include "engagement/EngagementFlow.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tests/engagement/EngagementSceneFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The sample share lesson's own pictures (the rate lesson has the same phone and hand).
std::string Sample(const char* name)
{
    // The "lesson:" prefix sends ReadResource to the lesson's zip instead of the resources folder:
    // "phone.png" becomes "lesson:901/phone.png" and is read from the entry
    // "lessons/images/raster/901/768/phone.png". If the archive or entry is absent, the picture's
    // data is empty.
    return std::string("lesson:901/") + name;
}

bool Differs(::test::PixelShot& shot, engine::Vec2 a, engine::Vec2 b)
{
    // The comparison is exact, so the smallest colour step counts as a difference. It shows that
    // the two points are unlike, not that either has the right colour.
    return !(shot.At(a) == shot.At(b));
}

// The engagement scenes as their system lessons show them, with the packed pictures and the
// rigged characters: each picture is saved to build/test-output.
class EngagementScenesPixelTest : public EngagementSceneTest
{
protected:
    // Returns false rather than skipping, because GTEST_SKIP leaves only the function it stands
    // in; each test must skip in its own body. The controller's screen values are set only once
    // the shot is open.
    bool OpenShot(::test::PixelShot& shot)
    {
        if (!shot.Open()) return false;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::mainCamera = shot.Camera();
        ::test::LoadSampleAppTexts();
        return true;
    }
    void Steps(::test::PixelShot& shot, int frames)
    {
        for (int i = 0; i < frames; ++i)
            shot.Steps(1);
    }
};

// The rate prompt after three caught stars: the phone with the girl, her bubble, the lit stars.
TEST_F(EngagementScenesPixelTest, TheRatePrompt)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // Open numbers pictures first and texts after them, so the phone gets id "0", the hand "1" and
    // TITLE "2". The number beside each entry is its x position, not its id.
    RateScreen& rate = Open<RateScreen>({{Sample("phone.png"), 0.0f}, {Sample("hand.png"), 1.0f}},
                                        {{"TITLE", u"Do you like Pelluvia?", 10.0f},
                                         {"SUBTITLE", u"Help other children find it", 11.0f},
                                         {"BUBBLE1", u"Catch five stars for the phone!", 12.0f},
                                         {"BUBBLE2", u"Two more!", 13.0f}},
                                        {"girl"});
    Steps(shot, 180);
    // Each catch gets 70 frames before the next, so the stars are caught one after another and not
    // all in one frame.
    for (int i = 0; i < 3; ++i)
    {
        rate.CatchStar();
        Steps(shot, 70);
    }
    shot.Save("engagement-rate");
    ASSERT_TRUE(rate.phoneTrf);
    EXPECT_EQ(rate.star_count, 3);
    ASSERT_TRUE(rate.starObj[0]);
    const engine::Vec3 star = rate.starObj[0]->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {star.x, star.y}, {-600.0f, -300.0f})) << "a lit star on the phone";
}

// The share prompt once the phone has settled: the app icon in its bubble and the girl.
TEST_F(EngagementScenesPixelTest, TheSharePrompt)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ShareScreen& share = Open<ShareScreen>(
        {{Sample("phone.png"), 0.0f},
         {Sample("hand.png"), 1.0f},
         {Sample("heart.png"), 2.0f},
         {Sample("signal_bubble.png"), 3.0f}},
        {{"TITLE", u"Share Pelluvia with friends", 10.0f}, {"SUBTITLE", u"Send the icon up to share", 11.0f}},
        {"girl"});
    Steps(shot, 150);
    shot.Save("engagement-share");
    ASSERT_TRUE(share.BubbleTrf);
    const engine::Vec3 icon = share.BubbleTrf->Position();
    EXPECT_TRUE(Differs(shot, {icon.x, icon.y}, {-600.0f, 300.0f}));
}

// The picture-sharing dialog over a colouring: the panel, the envelope with the picture
// dropping in, the two buttons and their labels.
class PictureSharingPixelTest : public EngagementScenesPixelTest,
                                public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(PictureSharingPixelTest, ThePictureSharingDialog)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot(driver);
    // Opened here and not through OpenShot, which takes no size, so that each run gets its own
    // window shape.
    if (!shot.Open(width, height)) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    ::test::LoadSampleAppTexts();
    SharingDialog::Show(SpriteWithMask::LoadTexture("Avatars/lamb"), false);
    Steps(shot, 130);
    // The two shapes save under different names; otherwise the second run would overwrite the
    // first one's picture.
    shot.Save(width > height ? "engagement-picture-share" : "engagement-picture-share-portrait");
    ASSERT_TRUE(SharingDialog::IsGameObject());
    const engine::Vec3 share = SharingDialog::instance->shareMeButtonScpt->GetObject().Position();
    // The reference point moves with the width: x is -601.6 at 1280 and -338.4 at 720.
    EXPECT_TRUE(Differs(shot, {share.x, share.y}, {-0.47f * static_cast<float>(width), 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(BothShapes, PictureSharingPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}));

// The paper invitation on its last slide after Yes: the panel with the highlighted address and
// the Accept button.
TEST_F(EngagementScenesPixelTest, ThePaperInvitation)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // The flow reset, button mode and age are set before Open, which adds the scene, so they are
    // in place from its start.
    EngagementFlow::ResetForTests();
    PaperScene::SetByButtonMode(true);
    Settings::SetUserAgeString("7");
    // The repeated "paper_blank" shares one set of files but yields three separate characters,
    // with ids "2", "3" and "4". A title height of 0 leaves out the title area.
    PaperScene& paper = Open<PaperScene>(
        {},
        {{"HEAD3", u"They come by post", 0},
         {"NOTE3", u"A new lesson arrives in your post box", 1},
         {"HEAD5", u"Ask for paper lessons", 2},
         {"NOTE5", u"Ask a grown-up to send the e-mail to paper@pelluvia.example, then tap Accept.", 3},
         {"YES", u"Yes", 4},
         {"LATER", u"Later", 5},
         {"ACCEPT", u"Accept", 6}},
        {"paper_kids", "paper_blank", "paper_blank", "paper_blank", "magnet"}, 0.0f);
    Steps(shot, 60);
    paper.SlideManage(3);
    Steps(shot, 40);
    paper.SlideManage(4);
    Steps(shot, 40);
    ASSERT_TRUE(paper.yesBtn);
    paper.yesBtn->Click();
    Steps(shot, 150);
    shot.Save("engagement-paper");
    ASSERT_TRUE(paper.acceptBtn);
    EXPECT_TRUE(paper.acceptBtn->GetObject().ActiveSelf());
    const engine::Vec3 accept = paper.acceptBtn->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {accept.x, accept.y}, {accept.x + 250.0f, accept.y}));
}

// The laboratory after its intro: the background, banner, scientist and the four stages on.
TEST_F(EngagementScenesPixelTest, TheLaboratory)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    const std::string folder = "lesson:903/";
    // The x positions of the pictures and texts together cover 0 to 13 once each, while ids follow
    // list order: digit1 has id "0" at x 6, and TITLE id "7" at x 0.
    LabScene& lab =
        Open<LabScene>({{folder + "digit1.png", 6},
                        {folder + "lab_background.png", 7},
                        {folder + "digit2.png", 8},
                        {folder + "digit3.png", 9},
                        {folder + "digit4.png", 10},
                        {folder + "lab_banner.png", 12},
                        {folder + "scientist.png", 13}},
                       {{"TITLE", u"Laboratory", 0},
                        {"BUTTON_OK", u"Continue", 1},
                        {"BUTTON_DONATE", u"Want to", 2},
                        {"DONATE_INFO0", u"Every lesson is drawn, written and voiced by a small team.", 3},
                        {"DONATE_INFO1", u"", 4},
                        {"DONATE_INFO2", u"", 5},
                        {"NOTE", u"-", 11}},
                       {"lab_stage", "lab_stage", "lab_stage", "lab_stage"}, 10.0f);
    // Stops as soon as the intro ends, and after 900 frames at the latest, so an intro that never
    // finishes fails the check on _init below instead of hanging the run.
    for (int i = 0; i < 900 && lab._init; ++i)
        shot.Steps(1);
    Steps(shot, 30);
    shot.Save("engagement-laboratory");
    ASSERT_FALSE(lab._init);
    ASSERT_TRUE(lab.machineObj);
    const engine::Vec3 machine = lab.machineObj->Position();
    // The sampled point lies 55.5 units left of the machine object's position and 150 below it,
    // not on the position itself.
    EXPECT_TRUE(Differs(shot, {machine.x - 111.0f * 0.5f, machine.y - 150.0f}, {-620.0f, -340.0f}));
}

} // namespace
} // namespace pelluvia::test
