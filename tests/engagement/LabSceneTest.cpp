#include "engagement/LabScene.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/TEventObjectAudio.h"
#include "platform/SystemBrowser.h"
#include "tests/engagement/EngagementSceneFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

TEST(LabSceneRulesTest, TheExplanationsTakeTurnsAndLongOnesSplitIntoTwoColumns)
{
    // Nothing stored: the random pick; a stored 3 (after the third) starts again at 0.
    EXPECT_EQ(LabScene::ExplanationIndex(-1, 2), 2);
    EXPECT_EQ(LabScene::ExplanationIndex(1, 2), 1);
    EXPECT_EQ(LabScene::ExplanationIndex(3, 2), 0);
    const std::string long151(151, 'a');
    const std::string long150(150, 'a');
    EXPECT_TRUE(LabScene::TwoColumns(long151, 0.7f));
    EXPECT_FALSE(LabScene::TwoColumns(long150, 0.7f));
    EXPECT_FALSE(LabScene::TwoColumns(long151, 0.68f));
    const auto [first, second] = LabScene::SplitColumns("one two three four five");
    EXPECT_EQ(first, "one two ");
    EXPECT_EQ(second, "three four five ");
}

class LabSceneTest : public EngagementSceneTest
{
protected:
    void TearDown() override
    {
        LabScene::SetDonationMode(true);
        SystemBrowser::ResetForTests();
        EngagementSceneTest::TearDown();
    }
    // settle: runs half a second, by which the intro has switched the first stages on.
    LabScene& OpenLab(int stages = 4, bool settle = true)
    {
        std::vector<Text> texts = {{"TITLE", u"Laboratory", 0},
                                   {"BUTTON_OK", u"Continue", 1},
                                   {"BUTTON_DONATE", u"Want to", 2},
                                   {"DONATE_INFO0", u"Why we ask", 3},
                                   {"DONATE_INFO1", u"", 4},
                                   {"DONATE_INFO2", u"", 5},
                                   {"NOTE", u"-", 11}};
        std::vector<Picture> pictures = {{"Textures/Stars/star_yellow_border.png", 6},
                                         {"Textures/fon.png", 7},
                                         {"Textures/Stars/star_yellow_border.png", 8},
                                         {"Textures/Stars/star_yellow_border.png", 9},
                                         {"Textures/Stars/star_yellow_border.png", 10},
                                         {"Textures/bg-option.png", 12},
                                         {"Textures/helper.png", 13}};
        LabScene& lab = Open<LabScene>(pictures, texts, std::vector<std::string>(stages, "lab_stage"), 10.0f);
        // The lesson's own stage and audio items, given before the scene loads them.
        if (!stageJson.empty()) WriteData("/scene/lab_stage/skeleton_json.json", stageJson);
        for (const auto& [title, path] : audios)
        {
            auto audio = std::make_unique<TEventObjectAudio>();
            audio->type = "audio";
            audio->title = title;
            audio->audioPath = path;
            story.taskObjects.push_back(std::move(audio));
        }
        if (settle) Run(0.5);
        return lab;
    }
    // Replaces the stages' skeleton for the next OpenLab.
    std::string stageJson;
    // The lesson's audio items (title, path) for the next OpenLab.
    std::vector<std::pair<std::string, std::string>> audios;
    // Runs until the intro has switched every stage on.
    void AfterIntro(LabScene& lab)
    {
        for (int i = 0; i < 600 && lab._init; ++i)
            Run(frame);
        ASSERT_FALSE(lab._init);
    }
};

TEST_F(LabSceneTest, TheIntroSwitchesEveryStageOnAndTheExplanationIndexIsStored)
{
    Settings::SetInt("donateExplainTxtIdx", 3);
    LabScene& lab = OpenLab();
    ASSERT_EQ(lab.helpDigits.size(), 4u);
    EXPECT_TRUE(lab.background);
    EXPECT_TRUE(lab.banner);
    EXPECT_TRUE(lab.scientist);
    EXPECT_EQ(lab.donateExplainTxt[1], "Why we ask") << "an empty explanation falls back to the one before";
    EXPECT_EQ(Settings::GetInt("donateExplainTxtIdx", -1), 1);
    AfterIntro(lab);
    EXPECT_EQ(lab.StageAnimation(3), "forward_idle");
    for (int stage = 0; stage < 3; ++stage)
    {
        SCOPED_TRACE(stage);
        Run(1.5);
        EXPECT_EQ(lab.StageAnimation(stage), "backward_idle");
    }
    lab.backBtn->Click();
    Run(0.3);
    EXPECT_EQ(replies, (std::vector<std::string>{"labScene:0:back:1"}));
}

// Every stage's animation events sound the lesson's audio item of the event's name at full
// volume; an event the lesson has no audio for sounds nothing, also when the skeleton names a
// sound of its own.
TEST_F(LabSceneTest, StageEventsSoundTheLessonsAudioOfTheirNames)
{
    std::ifstream file(::test::SourceDir() / "resources/Spine/lab_stage/skeleton_json.json");
    stageJson.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const auto replace = [this](const std::string& from, const std::string& to)
    {
        const std::size_t at = stageJson.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        stageJson.replace(at, from.size(), to);
    };
    replace(R"("events":{})",
            R"("events":{"click":{},"hum":{"audio":"hum.ogg","volume":0.4},"beep":{"audio":"beep.ogg"}})");
    replace(R"("forward":{)", R"("forward":{"events":[{"time":0.1,"name":"click"},{"time":0.2,"name":"hum"},)"
                              R"({"time":0.3,"name":"beep"}],)");
    audios = {{"click", "/lessons/audio/903/switch.ogg"}, {"hum", "/lessons/audio/903/motor.ogg"}};
    LabScene& lab = OpenLab(4, false);
    // Listening from the frame the stages are built, before the intro's first events.
    for (int i = 0; i < 600 && !lab.stages[3].object; ++i)
        Run(frame);
    engine::Object& soundListener = driver.world.CreateObject("EventSoundListener");
    std::vector<std::vector<std::string>> sounds(lab.stages.size());
    for (std::size_t i = 0; i < lab.stages.size(); ++i)
    {
        ASSERT_TRUE(lab.stages[i].object) << i;
        auto* skeleton = lab.stages[i].object->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        skeleton->GetState()->onEventSound.Subscribe(
            soundListener, [&sounds, i](engine::TrackEntry&, const engine::Event& e)
            { sounds[i].push_back(e.audioPath + " " + std::to_string(e.volume)); });
    }
    AfterIntro(lab);
    const std::vector<std::string> heard = {"/lessons/audio/903/switch.ogg 1.000000",
                                            "/lessons/audio/903/motor.ogg 1.000000"};
    for (std::size_t i = 0; i < sounds.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sounds[i], heard) << "each stage switched on once";
    }
}

// The lesson's audio item "ambient", found by its own path in the lesson's audio folder, loops
// on the Bible-hint player from the start.
TEST_F(LabSceneTest, TheAmbientSoundLoopsFromTheLessonsAudio)
{
    engine::Object& hintVoice = driver.world.CreateObject("BibleHintVoice");
    auto& player = hintVoice.AddComponent<AudioControlBase>();
    player.SetAudioSource(std::make_shared<StreamingAudioSourceInterop>("", hintVoice, false));
    PelluviaController::voiceOverAudio4BibleHint = &player;
    lesson->audiosPath = "/lessons/audios/903/";
    std::ifstream in(::test::FixturePath("audio", "stream-4s.ogg"), std::ios::binary);
    WriteData(lesson->audiosPath + "ambient.ogg",
              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    audios = {{"ambient", lesson->audiosPath + "ambient.ogg"}};
    OpenLab();
    // The sound is decoded off the main thread: waited for, not timed.
    EXPECT_TRUE(driver.StepUntil([&] { return player.IsPlaying(); }, frame, std::chrono::microseconds(500),
                                 std::chrono::seconds(5)));
    ASSERT_NE(player.audioSource(), nullptr);
    EXPECT_TRUE(player.audioSource()->loop());
    PelluviaController::voiceOverAudio4BibleHint = {};
}

// Each stage takes taps over the shape its skeleton draws: a mesh collider of its triangles.
TEST_F(LabSceneTest, EachStageIsHitWhereItsSkeletonDraws)
{
    LabScene& lab = OpenLab();
    auto& physics = driver.world.GetOrAddSystem<engine::Physics>();
    for (std::size_t i = 0; i < lab.stages.size(); ++i)
    {
        SCOPED_TRACE(i);
        engine::Object* stage = lab.stages[i].object.Get();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->GetComponent<engine::BoxCollider>(), nullptr);
        const auto* collider = stage->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        const engine::TriangleMesh& mesh = collider->GetMesh();
        ASSERT_GE(mesh.triangles.size(), 3u);
        const engine::Vec3 middle = (mesh.vertices[static_cast<std::size_t>(mesh.triangles[0])] +
                                     mesh.vertices[static_cast<std::size_t>(mesh.triangles[1])] +
                                     mesh.vertices[static_cast<std::size_t>(mesh.triangles[2])]) /
                                    3.0f;
        const engine::Vec3 at = stage->TransformPoint(middle);
        bool hit = false;
        for (const engine::RaycastHit& h :
             physics.RaycastAll({{at.x, at.y, at.z - 100.0f}, {0.0f, 0.0f, 1.0f}}))
            hit = hit || h.object == stage;
        EXPECT_TRUE(hit);
    }
}

TEST_F(LabSceneTest, AStageStartsOnlyAfterTheOneBeforeIt)
{
    LabScene& lab = OpenLab();
    AfterIntro(lab);
    Run(2.0);
    // Stage 3 idles forward; tapping it switches it back.
    lab.OnTap("stage3");
    EXPECT_EQ(lab.StageAnimation(3), "backward");
    Run(2.0);
    EXPECT_EQ(lab.StageAnimation(3), "backward_idle");
    // Stage 2 may not start while stage 1 is idle backwards: a refusing shake, then idle.
    lab.OnTap("stage2");
    EXPECT_EQ(lab.StageAnimation(2), "dummy");
    Run(1.0);
    EXPECT_EQ(lab.StageAnimation(2), "backward_idle");
    // The icon box always starts; stage 1 follows once it idles forward.
    lab.OnTap("icon_box");
    EXPECT_EQ(lab.StageAnimation(0), "forward");
    Run(1.5);
    EXPECT_EQ(lab.StageAnimation(0), "forward_idle");
    lab.OnTap("stage1");
    EXPECT_EQ(lab.StageAnimation(0), "connect");
    EXPECT_EQ(lab.StageAnimation(1), "forward");
}

// The explanation reads from its upper-left corner, in one column when it is short.
TEST_F(LabSceneTest, TheExplanationIsSetFromItsUpperLeftCorner)
{
    LabScene& lab = OpenLab();
    ASSERT_TRUE(lab.donateText);
    EXPECT_FALSE(lab.donateText2) << "a short explanation keeps one column";
    const IPelText* text = lab.donateText->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Why we ask");
    EXPECT_EQ(text->Alignment(), IPelText::alignUpperLeft);
}

// Stage 1 may start while the icon box is still on its way forward, once it is within 0.76 s of
// the end (its "forward" lasts 1 s); earlier it refuses.
TEST_F(LabSceneTest, StageOneStartsInTheLastMomentsOfTheIconBoxForward)
{
    const struct BoxCase
    {
        double boxRunning;
        const char* stageOne;
        const char* box;
    } cases[] = {{0.1, "dummy", "forward"}, {0.5, "forward", "connect"}};
    for (const BoxCase& c : cases)
    {
        SCOPED_TRACE(c.boxRunning);
        LabScene& lab = OpenLab();
        AfterIntro(lab);
        Run(2.0);
        ASSERT_EQ(lab.StageAnimation(0), "backward_idle");
        ASSERT_EQ(lab.StageAnimation(1), "backward_idle");
        lab.OnTap("icon_box");
        Run(c.boxRunning);
        lab.OnTap("stage1");
        EXPECT_EQ(lab.StageAnimation(1), c.stageOne);
        EXPECT_EQ(lab.StageAnimation(0), c.box);
        driver.world.DestroyImmediate(*sceneObject);
        Run(frame);
    }
}

// The gate halves the ambient sound; leaving it or a wrong answer keeps the scene as it was, with
// the sound back (leaving) or still low (a wrong answer, the gate stays); the right answer zooms in.
TEST_F(LabSceneTest, TheGateLowersTheAmbientSoundUntilItIsLeftOrPassed)
{
    LabScene& lab = OpenLab();
    AfterIntro(lab);
    lab.ShowCaptcha();
    EXPECT_FLOAT_EQ(lab.ambientVolume, 0.5f);
    lab.OnInputDialogButtonCancelClick();
    EXPECT_FLOAT_EQ(lab.ambientVolume, 1.0f) << "leaving the gate restores the sound";
    EXPECT_FALSE(lab.zoomedIn);
    lab.ShowCaptcha();
    lab.OnInputDialogButtonOKClick(false);
    EXPECT_FLOAT_EQ(lab.ambientVolume, 0.5f);
    EXPECT_FALSE(lab.zoomedIn) << "a wrong answer changes nothing";
    lab.OnInputDialogButtonOKClick(true);
    EXPECT_TRUE(lab.zoomedIn);
    EXPECT_FLOAT_EQ(lab.ambientVolume, 0.5f) << "zoomed in, the explanation is heard over a quieter room";
}

// The number hint shows the four digits one after another, each for 1.5 s.
TEST_F(LabSceneTest, TheNumberHintShowsTheDigitsOneAfterAnother)
{
    LabScene& lab = OpenLab();
    AfterIntro(lab);
    ASSERT_GE(lab.helpDigits.size(), 4u);
    const auto alpha = [&lab](std::size_t i)
    { return lab.helpDigits[i]->GetComponent<PelSprite>()->Color().a; };
    for (int i = 0; i < 600 && !lab.digitsShowing; ++i)
        Run(frame);
    ASSERT_TRUE(lab.digitsShowing);
    for (std::size_t shown = 0; shown < 4; ++shown)
    {
        SCOPED_TRACE(shown);
        Run(1.0);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(alpha(i), i == shown ? 0.6f : 0.0f, 0.01f) << "digit " << i;
        Run(0.5);
    }
    Run(0.6);
    EXPECT_NEAR(alpha(3), 0.0f, 0.01f);
    EXPECT_FALSE(lab.digitsShowing);
}

// The number hint comes after 5 s without a touch; a touch that interrupts a running hint puts
// the next one off to 14 s, a touch while none runs only starts the count again.
TEST_F(LabSceneTest, TheNumberHintWaitsLongerOnlyAfterATouchInterruptedIt)
{
    LabScene& lab = OpenLab();
    AfterIntro(lab);
    Run(3.0);
    lab.OnTap("");
    Run(4.5);
    EXPECT_FALSE(lab.digitsShowing) << "the count started again at the touch";
    Run(1.0);
    ASSERT_TRUE(lab.digitsShowing) << "5 s after a touch while no hint ran";
    lab.OnTap("");
    EXPECT_FALSE(lab.digitsShowing) << "the touch stops the hint";
    Run(13.5);
    EXPECT_FALSE(lab.digitsShowing);
    Run(1.0);
    EXPECT_TRUE(lab.digitsShowing) << "14 s after the touch that interrupted it";
    Run(7.0);
    EXPECT_FALSE(lab.digitsShowing) << "the whole hint shows once";
    Run(5.0);
    EXPECT_TRUE(lab.digitsShowing) << "after a whole hint the wait is 5 s again";
}

TEST_F(LabSceneTest, TheGateLeadsToTheDonationPage)
{
    LabScene& lab = OpenLab();
    AfterIntro(lab);
    ASSERT_TRUE(lab.continueBtn);
    lab.continueBtn->Click();
    Run(0.2);
    ASSERT_TRUE(lab.cap);
    PassGate(lab.cap.Get());
    Run(1.0);
    EXPECT_TRUE(lab.zoomedIn);
    EXPECT_EQ(lab.lastVoice, "DONATE_EXPLAIN");
    // A tap on the machine zooms out again; No does the same.
    lab.OnTap("Background");
    Run(1.0);
    EXPECT_FALSE(lab.zoomedIn);
    lab.continueBtn->Click();
    Run(0.2);
    PassGate(lab.cap.Get());
    Run(1.0);
    lab.donateConfirmBtn->Click();
    Run(0.3);
    EXPECT_EQ(SystemBrowser::Opened(), (std::vector<std::string>{std::string(LabScene::donationPageUrl)}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].rfind("labScene:0:donate:", 0), 0u);
}

TEST_F(LabSceneTest, WithoutDonationModeOnlyTheCloseButtonLeaves)
{
    LabScene::SetDonationMode(false);
    LabScene& lab = OpenLab(1);
    AfterIntro(lab);
    ASSERT_TRUE(lab.continueBtn);
    EXPECT_FALSE(lab.continueBtn->GetObject().ActiveSelf());
    lab.backBtn->Click();
    Run(0.3);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].rfind("labScene:0:back:", 0), 0u);
    EXPECT_TRUE(SystemBrowser::Opened().empty());
}

} // namespace
} // namespace pelluvia::test
