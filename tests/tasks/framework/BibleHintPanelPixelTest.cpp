/*
 * Sets up the Bible text panel over a task, starts its player, opens the font zoom and saves a
 * picture of the result. The camera and screen height come first, then the voice channels and the
 * audio file, then the lesson and the hint, and last the panel that shows them. The assertions
 * cover the panel's state, the playback and the saved picture's existence; its pixels are not
 * compared.
 */
#include "tasks/framework/BibleHintPanel.h"

#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace pelluvia::test
{
namespace
{

class BibleHintPanelPixelTest : public FrameworkTest
{
protected:
    // The panel is reached through a static Instance, so it is destroyed here, before the base
    // class takes down the rest, and is not left over for a later test.
    void TearDown() override
    {
        BibleHintPanel::DestroyInstance();
        FrameworkTest::TearDown();
    }
};

// The Bible text panel as the child sees it over a task: the lesson's title row, the key verse
// and the story with their headings and references, the marked passage of the Bible hint, the
// close button, the player with its previous and next buttons while a part plays, the opened
// font zoom and the resize handle.
TEST_F(BibleHintPanelPixelTest, TheBiblePanelWithItsPlayerAndButtons)
{
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::mainCamera = &shot.Camera();
    // The text view's masks reach from its edges to the unsafe screen's.
    PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
    ::test::LoadSampleAppTexts();

    engine::Object& audio = driver.world.CreateObject("AudioControl");
    PelluviaController::soundControl = audio.AddComponent<AudioSoundControl>();
    // Each of the two voice channels gets a player of its own on the same object. The wait further
    // down watches the one for the Bible hint.
    for (auto* channel : {&PelluviaController::voiceOverAudio, &PelluviaController::voiceOverAudio4BibleHint})
    {
        auto& player = audio.AddComponent<AudioControlBase>();
        player.audioKind = AudioControlBase::AudioKind::Voiceover;
        *channel = player;
    }
    lesson->audiosPath = "/lessons/audios/12/";
    std::ifstream in(::test::FixturePath("audio", "stream-4s.ogg"), std::ios::binary);
    // The name joins audiosPath and the audioPath that the key verse and both story verses share,
    // so each part has this one recording to play.
    WriteData("/lessons/audios/12/story.ogg",
              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

    lesson->title = u"The lost sheep";
    lesson->keyVerses = {};
    BibleVerse key;
    key.id = 7;
    key.reference = u"Luke 15:7";
    key.text = u"There will be more joy in heaven over one sinner who repents.";
    key.audioPath = "story.ogg";
    lesson->keyVerses.push_back(key);
    BibleVerse first;
    first.id = 1;
    first.reference = u"Luke 15:4";
    first.text = u"Suppose one of you has a hundred sheep and loses one of them. Doesn't he leave the "
                 u"ninety-nine in the open country and go after the lost sheep until he finds it?";
    first.audioPath = "story.ogg";
    BibleVerse second;
    second.id = 2;
    second.reference = u"Luke 15:5-6";
    second.text = u"And when he finds it, he joyfully puts it on his shoulders and goes home. Then he "
                  u"calls his friends and neighbours together and says, Rejoice with me; I have found my "
                  u"lost sheep.";
    second.audioPath = "story.ogg";
    HintsPanel::HintProp hint;
    hint.name = HintsPanel::HintButtonName::BibleHint;
    // Apart from the reference in braces, these words stand letter for letter in the second verse,
    // whose reference equals bibleReference. Change one and the other has to follow, or the marked
    // passage no longer matches the text.
    hint.text = u"he joyfully puts it on his shoulders and goes home {Luke 15:5-6}";
    hint.bibleReference = u"Luke 15:5-6";
    task->hintsProp = {hint};

    BibleHintPanel* panel = BibleHintPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->currTask = task;
    panel->CreateObj(taskObject, 0.0f, 420.0f, engine::Color{1, 1, 1, 1},
                     BibleHintPanel::LessonTitle | BibleHintPanel::PlayAllParts, 100.0f);
    panel->SetBibleTexts({first, second});
    // The panel is created and given its texts before it is shown.
    panel->ShowPanel(0.3f);
    // Runs frames until the hint's voice channel has an audio source; a channel without a player
    // counts as not ready. Play is clicked after this wait.
    ASSERT_TRUE(driver.StepUntil(
        []
        {
            const AudioControlBase* voice = PelluviaController::voiceOverAudio4BibleHint.Get();
            return voice && voice->audioSource();
        },
        frame, std::chrono::microseconds(300), std::chrono::seconds(10)));
    shot.Steps(40);
    panel->OnClickPlayBtn(0);
    panel->OnClickFontBtn(0);
    shot.Steps(40);
    // Checked after the second run of steps, because the player's buttons belong to the picture
    // just while a part plays.
    EXPECT_EQ(panel->State(), DraggingHandler::StateOfShow::Shown);
    EXPECT_TRUE(panel->IsPlayingBv());
    EXPECT_NE(panel->GetTextViewer(), nullptr);
    EXPECT_FALSE(shot.Save("framework-bible-panel").empty());
}

} // namespace
} // namespace pelluvia::test
