/*
 * Runs PaperScene on simulated time and checks its slides, dots, texts, voices and replies. Modes,
 * total progress, age, the e-mail token and feature flags are static state, so a test normally
 * sets them first, lets OpenPaper build the scene, then presses buttons or calls scene methods and
 * lets time pass with Run. What the scene answers arrives in the fixture's replies as one string:
 * the scene's name, a number, the outcome and the page it was closed on. Pages count from 0 in
 * slideNum but from 1 in that string, so slideNum 4 is answered as paperscene_slide5. A test that
 * opens several scenes destroys each one and clears replies where it compares them.
 */
#include "app/PlatformAPIs.h"
#include "engagement/EngagementFlow.h"
#include "engagement/PaperScene.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "tests/engagement/EngagementSceneFixture.h"
#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "ui/text/IPelText.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelluvia::test
{
namespace
{

class PaperSceneTest : public EngagementSceneTest
{
protected:
    // The static state is reset after the base fixture is up. Age 7 lies below the threshold of
    // 13, so a test that sets no age gets the young wording, and without a token the mail body
    // ends after its text.
    void SetUp() override
    {
        EngagementSceneTest::SetUp();
        EngagementFlow::ResetForTests();
        Settings::SetUserAgeString("7");
        Settings::SetBackendEmailToken(std::nullopt);
    }
    // An empty list stands for the default texts; a test that passes its own gets just those, with
    // no defaults mixed in. The second of simulated time lets the scene build its first page
    // before the caller looks at it. Modes, progress and age must be set before this call.
    PaperScene& OpenPaper(std::vector<Text> texts = {})
    {
        if (texts.empty())
            texts = {{"HEAD1", u"All done", 0},   {"HEAD1B", u"Going well", 1},
                     {"NOTE5", u"Young note", 2}, {"NOTE5B", u"Grown-up note", 3},
                     {"MAILBODY", u"", 4},        {"YES", u"Yes", 5},
                     {"LATER", u"Later", 6},      {"ACCEPT", u"Accept", 7}};
        PaperScene& paper = Open<PaperScene>({}, texts, {}, 0.0f);
        Run(1.0);
        return paper;
    }
    // Entries of the dot array may be null when a mode leaves slides out, so they are skipped.
    // Comparing names instead of a count shows which slides have a dot: by button gives Dot2 to
    // Dot4, not Dot0 to Dot2.
    std::vector<std::string> DotNames(const PaperScene& paper)
    {
        std::vector<std::string> names;
        for (const auto& dot : paper.dot)
            if (dot) names.push_back(dot->Name());
        return names;
    }
    // Asks for one slide after another, from 0 that is four changes, and gives each a second to
    // finish. The assertion sits in a helper, so a failure leaves this method but not the calling
    // test.
    void ToLastSlide(PaperScene& paper)
    {
        while (paper.slideNum < 4)
        {
            // A refused change leaves slideNum as it was. Without the comparison below, the loop
            // would then never end.
            const int before = paper.slideNum;
            paper.SlideManage(paper.slideNum + 1);
            Run(1.0);
            ASSERT_NE(paper.slideNum, before);
        }
    }
};

TEST_F(PaperSceneTest, TheModesDecideTheSlidesAndTheReply)
{
    struct Case
    {
        // The mode is set by a function that runs just before the scene is opened, because closing
        // a scene clears the modes again; modes set while the table is built would not last beyond
        // the first case.
        const char* name;
        std::function<void()> open;
        int firstSlide;
        std::vector<std::string> dots;
        std::string reply;
    };
    // The third part of the reply tells the modes apart: a plain close answers back both for the
    // invitation and by button, while engagement and magnet answer with their own word and show no
    // dots. By button opens on slideNum 2, hence paperscene_slide3.
    const Case cases[] = {
        {"invitation",
         [] {},
         0,
         {"Dot0", "Dot1", "Dot2", "Dot3", "Dot4"},
         "paperInvite:0:back:paperscene_slide1"},
        {"by button",
         [] { PaperScene::SetByButtonMode(true); },
         2,
         {"Dot2", "Dot3", "Dot4"},
         "paperInvite:0:back:paperscene_slide3"},
        {"engagement",
         [] { PaperScene::SetEngagementMode(true); },
         0,
         {},
         "paperInvite:0:engagement:paperscene_slide1"},
        {"magnet", [] { PaperScene::SetShowMagnet(true); }, 0, {}, "paperInvite:0:magnet:paperscene_magnet"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture keeps collecting over the whole test, so an earlier case's reply would spoil
        // the comparison below.
        replies.clear();
        c.open();
        PaperScene& paper = OpenPaper();
        EXPECT_EQ(paper.slideNum, c.firstSlide);
        EXPECT_EQ(DotNames(paper), c.dots);
        ASSERT_TRUE(paper.backBtn);
        paper.backBtn->Click();
        // The reply is not expected at the click itself; closing gets 0.3 s first.
        Run(0.3);
        EXPECT_EQ(replies, (std::vector<std::string>{c.reply}));
        // The modes are static and outlive the scene. A mode left set would decide the slides of
        // the next paper opened, here the next case's.
        EXPECT_FALSE(PaperScene::EngagementMode() || PaperScene::ByButtonMode() || PaperScene::ShowMagnet())
            << "closing clears the modes";
        driver.world.DestroyImmediate(*sceneObject);
    }
}

TEST_F(PaperSceneTest, EngagementModeGoesOnToTheMagnetPageAndItsCheckMarkCloses)
{
    // In this mode the page after the first is the magnet page instead of the second slide, and
    // its accept button closes with the outcome engagement, not accepted.
    PaperScene::SetEngagementMode(true);
    PaperScene& paper = OpenPaper();
    // 0 means that the change was taken up, -1 that it was refused. The change itself needs time,
    // so param is read after the Run.
    EXPECT_EQ(paper.SlideManage(1), 0);
    Run(1.0);
    EXPECT_EQ(paper.param, "paperscene_magnet");
    ASSERT_TRUE(paper.acceptBtn);
    paper.acceptBtn->Click();
    Run(0.3);
    EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:engagement:paperscene_magnet"}));
}

TEST_F(PaperSceneTest, TheTextsFollowProgressAndAge)
{
    struct Case
    {
        float progress;
        std::string age;
        std::string head1;
        std::string note5;
        std::string voice;
    };
    // The two cases lie on either side of both borders: 99 still counts as done and 98.9 does not,
    // age 12 is young and 13 is grown-up. Progress and age are set before opening, as the scene
    // takes its texts while it is built.
    const Case cases[] = {{99.0f, "12", "All done", "Young note", "SLIDE1"},
                          {98.9f, "13", "Going well", "Grown-up note", "SLIDE1B"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.age);
        PaperScene::SetTotalProgress(c.progress);
        Settings::SetUserAgeString(c.age);
        PaperScene& paper = OpenPaper();
        EXPECT_EQ(paper.head1Txt, c.head1);
        EXPECT_EQ(paper.note5Txt, c.note5);
        EXPECT_EQ(paper.lastVoice, c.voice);
        driver.world.DestroyImmediate(*sceneObject);
    }
}

// The body is a text followed by a token block, and MailBody reads the token at the call, so one
// stored after opening still counts. The translated text ends in two line breaks and the block
// starts with two more, which makes four between them; a text set in mailBodyTxt brings none of
// its own, so two remain.
TEST_F(PaperSceneTest, TheMailBodyCarriesTheTokenWhenThereIsOne)
{
    PaperScene& paper = OpenPaper();
    const std::string young = Localization::Translate("IWantPaperLessonLess13") + "\n\n";
    EXPECT_EQ(paper.MailBody(), young);
    Settings::SetBackendEmailToken("tok123");
    EXPECT_EQ(paper.MailBody(), young + "\n\nPelluvia\ntok123\n---------\n");
    paper.mailBodyTxt = "Our own words";
    EXPECT_EQ(paper.MailBody(), "Our own words\n\nPelluvia\ntok123\n---------\n");
    // An address found in the note is set in bold and in colour, with the colour tag directly
    // before it. A note without an address comes back unchanged.
    paper.note5Txt = "Write to paper@pelluvia.example today";
    EXPECT_NE(paper.InstructionsText().find("<b>"), std::string::npos);
    EXPECT_NE(paper.InstructionsText().find("#ffd403>paper@pelluvia.example"), std::string::npos);
    paper.note5Txt = "No address here";
    EXPECT_EQ(paper.InstructionsText(), "No address here");
}

TEST_F(PaperSceneTest, OnlyTheYesPressAccepts)
{
    {
        // The block ends the first scene's reference before the second scene is opened, as the
        // object behind it is destroyed at the end of the block.
        PaperScene& paper = OpenPaper();
        ToLastSlide(paper);
        ASSERT_TRUE(paper.yesBtn);
        // Seeing the question is not accepting it.
        Run(6.0);
        ASSERT_TRUE(paper.backBtn->GetObject().ActiveSelf())
            << "the close button returns after 5 idle seconds";
        paper.backBtn->Click();
        Run(0.3);
        EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:back:paperscene_slide5"}));
        driver.world.DestroyImmediate(*sceneObject);
    }
    replies.clear();
    PaperScene& paper = OpenPaper();
    ToLastSlide(paper);
    // Yes notes the wish within 0.1 s but sends no reply. Some seconds later the Accept button
    // takes the place of the Yes button, and its press is what answers: the list compared at the
    // end holds one entry, which would fail if Yes had replied as well.
    paper.yesBtn->Click();
    Run(0.1);
    EXPECT_TRUE(paper.userWantAccept);
    Run(6.0);
    ASSERT_TRUE(paper.acceptBtn);
    EXPECT_TRUE(paper.acceptBtn->GetObject().ActiveSelf());
    EXPECT_FALSE(paper.yesBtn->GetObject().ActiveSelf());
    paper.acceptBtn->Click();
    Run(0.3);
    EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:accepted:paperscene_slide5"}));
}

// After Yes the instructions speak to the child's age: below the threshold (13) one line, from
// it on the other.
TEST_F(PaperSceneTest, TheInstructionsVoiceFollowsTheAgeThreshold)
{
    const struct Case
    {
        const char* age;
        const char* voice;
    } cases[] = {{"12", "SLIDE5.2"}, {"13", "SLIDE5.2B"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.age);
        Settings::SetUserAgeString(c.age);
        PaperScene& paper = OpenPaper();
        ToLastSlide(paper);
        paper.yesBtn->Click();
        Run(6.0);
        ASSERT_TRUE(paper.acceptBtn);
        // An active Accept button shows that the instructions have been reached, so lastVoice is
        // theirs and not that of an earlier slide.
        ASSERT_TRUE(paper.acceptBtn->GetObject().ActiveSelf());
        EXPECT_EQ(paper.lastVoice, c.voice);
        driver.world.DestroyImmediate(*sceneObject);
        Run(frame);
    }
}

// Behind the gate (server flag "okToPaperCaptcha"), Yes shows the gate first; leaving it still
// leads to the instructions and the Accept button, and nothing is accepted until Accept.
TEST_F(PaperSceneTest, LeavingTheGateStillLeadsToTheInstructions)
{
    // The flag is a string and is set before the scene opens. Without it, userWantAccept is true
    // 0.1 s after Yes; with it, the gate in cap comes first and the wish stays false until the
    // gate is left.
    Features::flags["okToPaperCaptcha"] = "1";
    PaperScene& paper = OpenPaper();
    ToLastSlide(paper);
    paper.yesBtn->Click();
    Run(0.1);
    EXPECT_TRUE(paper.cap) << "the gate stands before the e-mail";
    EXPECT_FALSE(paper.userWantAccept);
    // Called directly in place of a press on the gate's own back button. Going back does not undo
    // the Yes: the scene goes on to the instructions just as it does without a gate.
    paper.OnGateBack();
    Run(6.0);
    EXPECT_TRUE(paper.userWantAccept);
    ASSERT_TRUE(paper.acceptBtn);
    EXPECT_TRUE(paper.acceptBtn->GetObject().ActiveSelf());
    ASSERT_TRUE(paper.note5);
    EXPECT_TRUE(paper.note5->ActiveSelf()) << "the instructions are shown";
    EXPECT_FALSE(paper.yesBtn->GetObject().ActiveSelf());
    EXPECT_TRUE(replies.empty());
}

// A confirmed request first says so for 5 s, then the scene closes with "requestReceived".
TEST_F(PaperSceneTest, AConfirmedRequestClosesAfterItsMessage)
{
    PaperScene& paper = OpenPaper();
    ToLastSlide(paper);
    paper.yesBtn->Click();
    Run(6.0);
    // The test sets the flag itself, in place of a back end that confirms. The running scene picks
    // it up and clears it within the first second, which keeps one confirmation from being handled
    // twice. At 1 s the message is still up, and at 6 s its 5 s are over and the reply is there.
    paper.AutoAccept = true;
    Run(1.0);
    EXPECT_FALSE(paper.AutoAccept);
    EXPECT_TRUE(replies.empty()) << "the message is still shown";
    Run(5.0);
    EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:requestReceived:paperscene_slide5"}));
}

TEST_F(PaperSceneTest, LaterStoresTheReminder)
{
    PaperScene& paper = OpenPaper();
    ToLastSlide(paper);
    paper.laterBtn->Click();
    Run(0.3);
    // The default of 0 differs from the expected 1, so a setting that was never written fails
    // here.
    EXPECT_EQ(Settings::GetInt("remindLaterPaperInvite", 0), 1);
    EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:later:paperscene_slide5"}));
}

// Coming to the front starts a check of up to six requests. How long it takes depends on the
// answers: none costs the full wait, false leads on to the next request, true ends the check and
// confirms the request. The three parts below go through these in that order.
TEST_F(PaperSceneTest, TheForegroundCheckAsksTheBackEndAtMostSixTimes)
{
    int asked = 0;
    bool answer = false;
    // The back end's check, which declines to answer without a stored token.
    PaperScene::emailCheckAsked.Subscribe(*listener,
                                          [&](const std::function<void(bool)>& answered)
                                          {
                                              // Counted before the token is looked at, so requests
                                              // that stay unanswered count too. Both counter and
                                              // answer are captured by reference, so later changes
                                              // in the test take effect without subscribing again.
                                              ++asked;
                                              const auto token = Settings::BackendEmailToken();
                                              if (token && !token->empty()) answered(answer);
                                          });
    PaperScene& paper = OpenPaper();
    ToLastSlide(paper);
    paper.yesBtn->Click();
    Run(0.1);
    // Without a token no answer comes: each attempt waits its 10 s, and six are made.
    paper.OnApplicationStateChange(false);
    // The attempts start at about 0, 10, 20 and 30 s plus their pauses, so the fifth falls just
    // after 40 s. Six waits make 60 s plus pauses, which the 50 s below cover.
    Run(40.0);
    EXPECT_EQ(asked, 4) << "10 s and its pause per attempt";
    EXPECT_TRUE(paper.EmailCheckInProgress);
    Run(50.0);
    EXPECT_EQ(asked, 6);
    EXPECT_FALSE(paper.EmailCheckInProgress);

    // With a token each request is answered false at once, so no 10 s waits arise and six fit into
    // 40 s. The second call comes while the first check is running; had it started its own, more
    // than six would be counted.
    asked = 0;
    Settings::SetBackendEmailToken("tok123");
    paper.OnApplicationStateChange(false);
    paper.OnApplicationStateChange(false);
    Run(40.0);
    EXPECT_EQ(asked, 6) << "one check at a time, six requests";
    EXPECT_FALSE(paper.EmailCheckInProgress);

    // The counter is not reset here. Going from 6 to 7 shows that one request was enough once the
    // answer was true; the 7 s after it cover the 5 s message and the closing.
    answer = true;
    paper.OnApplicationStateChange(true);
    EXPECT_EQ(asked, 6) << "going to the background asks nothing";
    paper.OnApplicationStateChange(false);
    Run(1.0);
    EXPECT_EQ(asked, 7);
    Run(7.0);
    EXPECT_EQ(replies, (std::vector<std::string>{"paperInvite:0:requestReceived:paperscene_slide5"}));
}

// The children's skeleton with a speech field carries the congratulation in it (upper case); the
// copy on the second slide says the attention line instead, at the same scale.
TEST_F(PaperSceneTest, TheChildrensSpeechFieldCarriesTheCongratulationAndTheCopyTheAttention)
{
    // Opened directly because this test needs the paper_kids skeleton, which OpenPaper does not
    // pass on.
    PaperScene& paper = Open<PaperScene>({}, {{"CONGRATS", u"Well done", 0}, {"ATTENTION", u"Look here", 1}},
                                         {"paper_kids"}, 0.0f);
    // A speech field of 100 x 40 skeleton units on the skeleton as it is loaded.
    engine::Json skeleton = engine::Json::parse(ReadResource("Spine/paper_kids/skeleton_json.json"));
    // Slot, attachment and skin entry must carry the same name for the field to be found. The
    // vertices are x and y in turn: x from -50 to 50 and y from 200 to 240, so the centre is at
    // (0, 220) in skeleton units. The changed skeleton has to be written before the Run below, in
    // which the scene loads it.
    skeleton["slots"].push_back({{"name", "text_field"}, {"bone", "root"}, {"attachment", "text_field"}});
    skeleton["skins"][0]["attachments"]["text_field"] = {
        {"text_field",
         {{"type", "boundingbox"},
          {"vertexCount", 4},
          {"vertices", {-50, 200, 50, 200, 50, 240, -50, 240}}}}};
    WriteData("/scene/paper_kids/skeleton_json.json", skeleton.dump());
    Run(1.0);
    ASSERT_TRUE(paper.kidsSpine);
    ASSERT_TRUE(paper.kidsSpine2);
    const engine::Object* congrats = paper.kidsSpine->FindChild("TextField_text");
    ASSERT_NE(congrats, nullptr);
    EXPECT_EQ(congrats, paper.spineText.Get());
    const IPelText* said = congrats->GetComponent<IPelText>();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->Text(), u"WELL DONE");
    const engine::Object* field = paper.kidsSpine->FindChild("text_field");
    ASSERT_NE(field, nullptr);
    // The expected place is taken from the collider of the loaded field, not worked out from the
    // vertices, so the skeleton's scale and position are already in it.
    const engine::Bounds area = field->GetComponentInChildren<engine::PolygonCollider2D>(true)->Bounds();
    EXPECT_NEAR(congrats->Position().x, area.center.x, 0.01f) << "at the field's centre";
    EXPECT_NEAR(congrats->Position().y, area.center.y, 0.01f);
    // A smaller z is nearer to the viewer; with a larger one the children would cover the text.
    EXPECT_LT(congrats->Position().z, paper.kidsSpine->Position().z) << "before the children";

    const engine::Object* attention = paper.kidsSpine2->FindChild("TextField_text");
    ASSERT_NE(attention, nullptr);
    ASSERT_NE(attention->GetComponent<IPelText>(), nullptr);
    // This text keeps its own letters; the upper case belongs to the congratulation.
    EXPECT_EQ(attention->GetComponent<IPelText>()->Text(), u"Look here");
    EXPECT_EQ(attention->LocalScale(), congrats->LocalScale());
}

// Forward and backward move one slide at a time: the slide left goes out on the side it is
// left for, its dot turns white and the new one's yellow; the backward button shows away from
// the first slide only.
TEST_F(PaperSceneTest, TheArrowsMoveOneSlideAtATimeAndTheDotsFollow)
{
    PaperScene& paper = OpenPaper();
    const float W = PelluviaController::ScreenWidth;
    // Looks a dot up by name because entries may be null. A missing dot gives a colour that is
    // neither yellow nor white, so the comparison fails instead of the test crashing.
    const auto dotColour = [&paper](int index)
    {
        for (const auto& dot : paper.dot)
            if (dot && dot->Name() == "Dot" + std::to_string(index))
                return dot->GetComponentInChildren<PelSprite>(true)->Color();
        return engine::Color(0.0f);
    };
    const auto slideX = [&paper](int index)
    { return paper.slide[static_cast<std::size_t>(index)]->LocalPosition().x; };
    const engine::Color yellow = ColorUtils::Theme(PelluviaColors::Yellow);
    ASSERT_EQ(paper.slideNum, 0);
    // The button is hidden by its scale, not by being switched off, so the test reads the scale
    // here and after each change.
    EXPECT_EQ(paper.backwardBtn->GetObject().LocalScale().x, 0.0f) << "no way back from the first slide";

    paper.forwardBtn->Click();
    Run(1.0);
    EXPECT_EQ(paper.slideNum, 1);
    EXPECT_EQ(paper.param, "paperscene_slide2");
    // Slides are placed by whole screen widths: going forward, slide 0 ends at -W and slide 1 at
    // 0. Going back moves slide 1 to +W, the side from which it will come in again.
    EXPECT_NEAR(slideX(0), -W, 0.01f) << "the first slide left to the left";
    EXPECT_NEAR(slideX(1), 0.0f, 0.01f);
    EXPECT_EQ(dotColour(1), yellow);
    EXPECT_EQ(dotColour(0), ColorUtils::white);
    EXPECT_NEAR(paper.backwardBtn->GetObject().LocalScale().x, 1.0f, 0.01f);
    EXPECT_TRUE(paper.backwardBtn->Enabled());

    paper.backwardBtn->Click();
    Run(1.0);
    EXPECT_EQ(paper.slideNum, 0);
    EXPECT_EQ(paper.param, "paperscene_slide1");
    EXPECT_NEAR(slideX(1), W, 0.01f) << "the second slide left to the right";
    EXPECT_NEAR(slideX(0), 0.0f, 0.01f);
    EXPECT_EQ(dotColour(0), yellow);
    EXPECT_EQ(dotColour(1), ColorUtils::white);
    EXPECT_NEAR(paper.backwardBtn->GetObject().LocalScale().x, 0.0f, 0.01f);
    // Each dot shows on the pale page by a ring behind it that stands out from a white dot.
    for (const auto& dot : paper.dot)
    {
        ASSERT_TRUE(dot);
        const engine::Object* rim = dot->FindChild("DotRim");
        ASSERT_NE(rim, nullptr) << dot->Name();
        const auto* ring = rim->GetComponent<PelSprite>();
        ASSERT_NE(ring, nullptr);
        // The ring lies behind the dot, so it can be seen only where it is larger.
        EXPECT_GT(ring->Size().x, dot->GetComponent<PelSprite>()->Size().x);
        EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind its dot";
        EXPECT_GE(ColorUtils::ContrastRatio(ring->Color(), ColorUtils::white), 3.0f);
    }
}

// A slide pulled sideways by more than a quarter of the screen turns the page, but only once
// 0.9 s (the change time and half a second) have passed since it was shown; a shorter pull
// springs back.
TEST_F(PaperSceneTest, APullOfAQuarterScreenTurnsThePageOnceTheSlideHasSettled)
{
    PaperScene& paper = OpenPaper();
    const float W = PelluviaController::ScreenWidth;
    // A finger on the screen's middle, pulled by dx scene units over two frames: the shown slide's
    // scrolling handler takes it.
    const auto pull = [this](float dx)
    {
        engine::Input& input = driver.world.GetInput();
        const auto touch = [&input](engine::TouchPhase phase, float x)
        {
            const engine::Vec3 at = PelluviaController::mainCamera->WorldToScreenPoint({x, 0.0f, 0.0f});
            input.InjectTouch(1, phase, {at.x, at.y});
        };
        touch(engine::TouchPhase::Began, 0.0f);
        Run(frame);
        touch(engine::TouchPhase::Moved, dx / 2.0f);
        Run(frame);
        touch(engine::TouchPhase::Moved, dx);
        Run(frame);
        touch(engine::TouchPhase::Ended, dx);
    };
    paper.forwardBtn->Click();
    // Chosen to lie between two times: the change itself, 0.4 s, is over, so changeSlides is
    // false, but the 0.9 s are not. The first pull is long enough, 0.3 against 0.25 of the width,
    // and can fail for its timing alone.
    Run(0.6);
    ASSERT_EQ(paper.slideNum, 1);
    ASSERT_FALSE(paper.changeSlides);
    for (std::size_t i = 0; i < paper.slide.size(); ++i)
        EXPECT_NE(paper.slide[i]->GetComponent<ScrollingHandler>(), nullptr) << "slide " << i;
    ASSERT_EQ(paper.scroller.Get(), paper.slide[1]->GetComponent<ScrollingHandler>())
        << "the shown slide's handler";
    pull(-0.3f * W);
    Run(0.5);
    EXPECT_EQ(paper.slideNum, 1) << "0.6 s after the slide was shown";
    EXPECT_NEAR(paper.slide[1]->LocalPosition().x, 0.0f, 0.01f) << "it sprang back";

    // By now more than 1.1 s have passed since the slide was shown, so this pull is refused for
    // its length alone: 0.2 of the width is below 0.25.
    pull(-0.2f * W);
    Run(0.5);
    EXPECT_EQ(paper.slideNum, 1) << "less than a quarter of the screen";
    EXPECT_NEAR(paper.slide[1]->LocalPosition().x, 0.0f, 0.01f);

    pull(-0.3f * W);
    Run(1.0);
    EXPECT_EQ(paper.slideNum, 2) << "pulled to the left: the next slide";
    // Another second, so that the new slide is past its own 0.9 s before it is pulled back.
    Run(1.0);
    pull(0.3f * W);
    Run(1.0);
    EXPECT_EQ(paper.slideNum, 1) << "pulled to the right: the slide before";
}

// The headers of the third and fourth slides stand on their lower edge, in large type.
TEST_F(PaperSceneTest, TheLaterSlidesHeadersAreLowerCentredInLargeType)
{
    // By button opens on slideNum 2, the third slide, so one change reaches the fourth. The header
    // fields count from 0 as slideNum does: header2Obj belongs to the third slide and header3Obj
    // to the fourth.
    PaperScene::SetByButtonMode(true);
    std::vector<Text> texts = {{"HEAD3", u"Paper lessons", 0}, {"HEAD4", u"Fill them in", 1}};
    PaperScene& paper = OpenPaper(texts);
    paper.SlideManage(3);
    Run(1.0);
    for (const engine::Object* header : {paper.header2Obj.Get(), paper.header3Obj.Get()})
    {
        ASSERT_NE(header, nullptr);
        const IPelText* title = header->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Alignment(), IPelText::alignLowerCenter);
        EXPECT_FLOAT_EQ(title->GetFontSize(), 65.0f);
    }
}

// The score board's star is the stored star template's.
TEST_F(PaperSceneTest, TheScoreBoardsStarComesFromTheStarTemplate)
{
    PaperScene& paper = OpenPaper();
    // The template must be stored under this path by the time the scene is open, since the board's
    // star is made from it. The star is then found under its own name, at 0.4 of its size.
    EXPECT_TRUE(driver.world.GetOrAddSystem<engine::Templates>().Has("Prefabs/Tasks/Common/prefStar"));
    ASSERT_TRUE(paper.scoreBoardObj);
    const engine::Object* star = paper.scoreBoardObj->FindChild("starSprite");
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->LocalScale().x, 0.4f);
    EXPECT_NE(star->GetComponent<PelSprite>(), nullptr);
}

TEST_F(PaperSceneTest, AChangeToAMissingSlideIsRefused)
{
    PaperScene::SetByButtonMode(true);
    PaperScene& paper = OpenPaper();
    // By button leaves slides 0 and 1 out, so 1 is refused though it lies inside the usual range;
    // 5 lies beyond the last slide, 4. A refusal answers -1 and leaves the shown slide alone.
    EXPECT_EQ(paper.SlideManage(1), -1);
    EXPECT_EQ(paper.SlideManage(5), -1);
    EXPECT_EQ(paper.slideNum, 2);
}

} // namespace
} // namespace pelluvia::test
