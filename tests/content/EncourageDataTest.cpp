/*
 * Checks how an encouragement is picked and spoken after a task. The tests set up lesson progress
 * and a current task, fill the shared EncourageData state with tagged keys, and compare the
 * returned sentence, voice keys and voice gender. Later tests load that state from an animated
 * story and step time to see which player sounds and when. The state includes the last turn taken
 * for each tag, and it survives loading new keys, so tests that need a fresh start clear it
 * themselves. Progress appends tasks and results, so lists are cleared before a new ratio is set.
 */
#include "content/EncourageData.h"

#include "tests/audio/AudioTestFixture.h"

#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskCrossword.h"
#include "player/EncouragementVoice.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "player/PlayerWiring.h"
#include "tasks/framework/TaskScript.h"

#include "engine/audio/AudioGroup.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using Keys = EncourageData::EncourageKeys;

// Claims that the next item is the last postroll and not yet viewed, which lets a test reach that
// branch without building any postrolls.
class NextIsLastPostroll final : public LessonNavigation
{
public:
    bool isNextPostrollLastAndNotViewed() const override { return true; }
};

// A phrase of the recording: its key as text, then its start and end in seconds from the beginning
// of the audio.
storyFrame Frame(std::u16string phrase, float start, float end)
{
    storyFrame frame;
    frame.phraseText = std::move(phrase);
    frame.start_timestamp = start;
    frame.end_timestamp = end;
    return frame;
}

// A text item of the story. The z value matters because loading orders sentences by it, larger z
// first.
storyImage Sentence(std::string key, std::u16string text, float z)
{
    storyImage image;
    image.key = std::move(key);
    image.textContent = std::move(text);
    image.position.z = z;
    return image;
}

class EncourageDataTest : public test::AudioTest
{
protected:
    // Sets up what choosing and speaking depend on: players, the server flag, a lesson with its
    // scene and result, and a task script. The flag must have an entry, since without it no
    // sentence is chosen.
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
        Features::flags["enableSysScenesVoiceover"] = "";
        lesson = std::make_shared<Lesson>();
        lesson->number = 12;
        lesson->audiosPath = "/lessons/audios/12/";
        // The task list is optional; it is created here because the helpers below dereference it
        // without a check.
        lesson->tasks.emplace();
        scene = &driver.world.CreateObject("LessonScene").AddComponent<LessonScene>();
        scene->lesson = lesson;
        PelluviaController::_LessonScene = scene;
        LessonInPlay::Set(lesson);
        PlayerWiring::Connect(*scene);
        // Carries the same number as the lesson, 12, and receives the task results that Progress
        // adds.
        LessonResult::currentLessonResult = std::make_unique<LessonResult>(12);
        script = &driver.world.CreateObject("Task").AddComponent<TaskScript>();
    }

    // `counted` starred tasks of the lesson, the first `done` of them done.
    void Progress(int done, int counted)
    {
        // Progress(3, 4) adds tasks 100 to 103 with the first three done and the last one merely
        // opened, a ratio of 75 %. Calls add up, so clear both lists before setting another ratio.
        for (int i = 0; i < counted; ++i)
        {
            auto task = std::make_unique<TaskCrossword>();
            task->taskId = 100 + i;
            task->type = "crossword";
            task->isVisible = true;
            task->isHasThumbnail = true;
            auto result = std::make_unique<TaskResult>(task->taskId);
            result->taskType = "crossword";
            result->lesson = lesson;
            lesson->tasks->push_back(std::move(task));
            result->SetStatus(i < done ? TaskResult::Status::Done : TaskResult::Status::Opened);
            LessonResult::currentLessonResult->taskResults.push_back(std::move(result));
        }
    }

    // The task the screen shows (not counted itself).
    template <class T = Task>
    T& Current(std::string type, bool animatedStory = false)
    {
        auto task = std::make_unique<T>();
        task->taskId = 1;
        task->type = std::move(type);
        task->isAnimatedStory = animatedStory;
        // Taken before the move and still good after it, because moving the unique_ptr does not
        // move the task. Clearing the lesson's tasks ends its life, so call this helper again
        // after a clear.
        T& ref = *task;
        lesson->tasks->push_back(std::move(task));
        script->currentTask = &ref;
        return ref;
    }

    // Sentences and voices of every tag, the product's boy voice only.
    static void Load(std::vector<std::string> sentenceKeys)
    {
        // Keys and texts are parallel arrays: the sentence at index i belongs to the key at index
        // i. The turns in prefLast are left alone, so a rotation goes on across calls.
        EncourageData::state.encourageTextsKeys = sentenceKeys;
        EncourageData::state.encourageTexts.clear();
        EncourageData::state.encourageAudioFrames.clear();
        EncourageData::state.encourageAudioKeys.clear();
        for (const std::string& key : sentenceKeys)
        {
            EncourageData::state.encourageTexts.push_back(engine::Utf::ToUtf16("text of " + key));
            EncourageData::state.encourageAudioKeys.push_back(key);
        }
    }

    std::shared_ptr<Lesson> lesson;
    // The scene and the script belong to the driver's world; these pointers do not own them.
    LessonScene* scene = nullptr;
    TaskScript* script = nullptr;
};

// FindNext returns the index of the next key that starts with the prefix, going on from the last
// one used for that prefix and wrapping at the end. "[sad]" also matches "[sad][mc]y", hence 3, 4,
// 3. The longer prefix keeps its own turn and has a single match, so it gives 4 both times.
TEST_F(EncourageDataTest, KeysOfATagAreTakenInTurn)
{
    const std::vector<std::string> keys = {"[scs]a", "[scs]b", "[end]c", "[sad]x", "[sad][mc]y", "[ans]z"};
    const struct Case
    {
        const char* prefix;
        std::vector<int> turns;
    } cases[] = {
        {"[scs]", {0, 1, 0, 1}}, {"[sad]", {3, 4, 3}}, {"[sad][mc]", {4, 4}},
        {"[end]", {2, 2}},       {"[none]", {-1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prefix);
        for (const int expected : c.turns)
            EXPECT_EQ(Keys::FindNext(keys, c.prefix), expected);
    }
    EXPECT_FALSE(EncourageData::state.prefLast.contains("[none]")) << "a miss leaves no turn";
    EXPECT_EQ(Keys::FindNext({}, "[scs]"), -1);

    // A turn stored for a longer array starts again at the first key.
    EncourageData::state.prefLast["[ans]"] = 9;
    // The stored turn 9 lies beyond this array of two, so the search begins at index 0.
    EXPECT_EQ(Keys::FindNext({"[ans]p", "[ans]q"}, "[ans]"), 0);

    // This lookup finds a tag anywhere in the key: "[mc]" is the second tag of "[sad][mc]y" at
    // index 4.
    EXPECT_EQ(Keys::FindByKeyBase(keys, "[mc]"), 4);
    EXPECT_EQ(Keys::FindByKeyBase(keys, "[col]"), -1);
    EXPECT_EQ(Keys::FindByKeyBase({}, "[scs]"), -1);
}

// The rows show which rule wins when several apply. All tasks done gives [don], even for a failure
// or a question, unless a last postroll is still to come. Otherwise a picture, a question or a
// story has its own success tag, and the 75 % limit decides between [scs] and [end] for the rest:
// 2 of 3 is below it, 3 of 4 meets it.
TEST_F(EncourageDataTest, TheTagFollowsTheSituation)
{
    const struct Case
    {
        const char* what;
        bool isSad;
        const char* type;
        bool story;
        int done;
        int counted;
        // Share of the picture that is coloured. 80 earns [col]; 79 falls back to the ordinary
        // success tag.
        int completion;
        bool nextIsLastPostroll;
        const char* text;
        // Voice keys to try, which need not exist in the loaded list. A plain [sad] sentence
        // yields a second candidate with [mc] put after the tag; a sentence that already has [mc]
        // yields just itself.
        std::vector<std::string> keys;
    } cases[] = {
        {"success below 75 %", false, "crossword", false, 2, 3, 0, false, "[scs]a", {"[scs]a"}},
        {"success at 75 %", false, "crossword", false, 3, 4, 0, false, "[end]e", {"[end]e"}},
        {"a coloured picture", false, "colorize_image", false, 1, 4, 80, false, "[col]c", {"[col]c"}},
        {"a picture not coloured enough",
         false,
         "colorize_image",
         false,
         1,
         4,
         79,
         false,
         "[scs]a",
         {"[scs]a"}},
        {"answers", false, "choose_answers", false, 3, 4, 0, false, "[ans]q", {"[ans]q"}},
        {"after a story", false, "animated_story", true, 1, 4, 0, false, "[mov]m", {"[mov]m"}},
        {"all done", false, "choose_answers", false, 4, 4, 0, false, "[don]d", {"[don]d"}},
        {"all done but a last postroll to come",
         false,
         "crossword",
         false,
         4,
         4,
         0,
         true,
         "[end]e",
         {"[end]e"}},
        {"a failure", true, "crossword", false, 1, 4, 0, false, "[sad]s", {"[sad]s", "[sad][mc]s"}},
        {"a failure after a slideshow",
         true,
         "slideshow",
         false,
         1,
         4,
         0,
         false,
         "[sad][mc]f",
         {"[sad][mc]f"}},
        {"a failure when all is done", true, "crossword", false, 2, 2, 0, false, "[don]d", {"[don]d"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row starts from empty lists and no turns. Otherwise the ratios of earlier rows
        // would mix in, and a tag with two matches could continue at its second key.
        lesson->tasks->clear();
        LessonResult::currentLessonResult->taskResults.clear();
        EncourageData::state.prefLast.clear();
        Progress(c.done, c.counted);
        // A question needs the derived task type, because its answer settings are members of that
        // class.
        if (std::string_view(c.type) == "choose_answers")
            Current<TaskChooseAnswers>(c.type).allAnswersCorrect = true;
        else
            Current(c.type, c.story);
        script->completionInPercent = c.completion;
        // Navigation objects of earlier rows stay in the world; what counts is the pointer, which
        // is redirected on each pass.
        engine::Object& navigation = driver.world.CreateObject("navigation");
        if (c.nextIsLastPostroll)
            PelluviaController::_LessonNavigation = navigation.AddComponent<NextIsLastPostroll>();
        else
            PelluviaController::_LessonNavigation = navigation.AddComponent<LessonNavigation>();
        // "[sad]s" stands before "[sad][mc]f", so the plain [sad] prefix meets it first although
        // both keys match.
        Load({"[don]d", "[mov]m", "[sad]s", "[sad][mc]f", "[ann]n", "[scs]a", "[end]e", "[col]c", "[ans]q"});

        bool isGirl = false;
        std::vector<std::string> keys;
        const std::u16string text = EncourageData::GetNextEncouragement(c.isSad, isGirl, script, keys);
        EXPECT_EQ(engine::Utf::ToUtf8(text), std::string("text of ") + c.text);
        EXPECT_EQ(keys, c.keys);
        // The loaded voices have no [g] keys, so the boy's voice that was asked for is kept.
        EXPECT_FALSE(isGirl);
    }
}

// [ann] needs a multiple choice that does not demand all correct answers and a selection above
// zero but below the minimum. With a minimum of 2, selecting 1 qualifies, while 0 and 2 get the
// ordinary [sad].
TEST_F(EncourageDataTest, TooFewAnswersOfAMultipleChoiceHaveTheirOwnComfort)
{
    const struct Case
    {
        const char* what;
        TaskChooseAnswers::Choice choice;
        bool allCorrect;
        int selected;
        const char* text;
    } cases[] = {
        {"one of two needed", TaskChooseAnswers::Choice::Multiple, false, 1, "[ann]n"},
        {"none selected", TaskChooseAnswers::Choice::Multiple, false, 0, "[sad]s"},
        {"enough selected", TaskChooseAnswers::Choice::Multiple, false, 2, "[sad]s"},
        {"a single choice", TaskChooseAnswers::Choice::Single, false, 1, "[sad]s"},
        {"every answer counts", TaskChooseAnswers::Choice::Multiple, true, 1, "[sad]s"},
    };
    // Set once for all rows: 1 of 4 done stays clear of the rule for a finished lesson. Turns need
    // no reset because each tag has a single key and rotates onto itself.
    Progress(1, 4);
    Load({"[sad]s", "[ann]n"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Adds another task on each pass. The earlier ones stay in the lesson, but the script
        // points at the newest.
        auto& choose = Current<TaskChooseAnswers>("choose_answers");
        choose.choice = c.choice;
        choose.allAnswersCorrect = c.allCorrect;
        choose.minCorrectAnswers = 2;
        script->selectedAnswCount = c.selected;
        bool isGirl = false;
        std::vector<std::string> keys;
        EXPECT_EQ(engine::Utf::ToUtf8(EncourageData::GetNextEncouragement(true, isGirl, script, keys)),
                  std::string("text of ") + c.text);
    }
}

TEST_F(EncourageDataTest, SentencesOfATagRotateAndAMissingTagFallsBack)
{
    Progress(1, 4);
    Current("crossword");
    Load({"[scs]a", "[scs]b", "[end]c"});
    std::vector<std::string> chosen;
    for (int i = 0; i < 3; ++i)
    {
        bool isGirl = false;
        std::vector<std::string> keys;
        chosen.push_back(
            engine::Utf::ToUtf8(EncourageData::GetNextEncouragement(false, isGirl, script, keys)));
    }
    // At 25 % the tag is [scs]; its two keys alternate, so the third call is back at the first.
    EXPECT_EQ(chosen, (std::vector<std::string>{"text of [scs]a", "text of [scs]b", "text of [scs]a"}));

    // The old tasks go before the new ratio is built. 4 of 5 is 80 %, which asks for [end], and
    // the keys loaded next have none.
    lesson->tasks->clear();
    LessonResult::currentLessonResult->taskResults.clear();
    Progress(4, 5);
    Current("crossword");
    Load({"[scs]a", "[scs]b"});
    bool isGirl = false;
    std::vector<std::string> keys;
    EncourageData::GetNextEncouragement(false, isGirl, script, keys);
    // The fallback uses the [scs] turn left at the first key by the loop above, so the second key
    // is next.
    EXPECT_EQ(keys, std::vector<std::string>{"[scs]b"}) << "no [end] key: the success keys go on in turn";
}

// The flag is both a wish and a result. If the wanted voice has no recording among the candidate
// keys and the other one has, the flag is switched and the keys follow it, with [g] in front for
// the girl. The branded row keeps the flag as it came and gets keys without [g].
TEST_F(EncourageDataTest, TheVoiceGenderFollowsTheRecording)
{
    Progress(1, 4);
    Current("crossword");
    const struct Case
    {
        const char* what;
        AppConfig::Flavor flavor;
        // Recordings that exist, given as keys. One of the two candidates is enough: "[sad][mc]s"
        // alone counts as the boy's voice.
        std::vector<std::u16string> voices;
        bool girlBefore;
        std::vector<std::string> keys;
        bool girlAfter;
    } cases[] = {
        {"the girl's voice exists",
         AppConfig::Flavor::Pelluvia,
         {u"[g][sad]s"},
         true,
         {"[g][sad]s", "[g][sad][mc]s"},
         true},
        {"only the boy's voice",
         AppConfig::Flavor::Pelluvia,
         {u"[sad][mc]s"},
         true,
         {"[sad]s", "[sad][mc]s"},
         false},
        {"only the girl's voice",
         AppConfig::Flavor::Pelluvia,
         {u"[g][sad]s"},
         false,
         {"[g][sad]s", "[g][sad][mc]s"},
         true},
        {"a branded edition has one voice",
         AppConfig::Flavor::Tovenka,
         {u"[x]"},
         true,
         {"[sad]s", "[sad][mc]s"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AppConfig::flavor = c.flavor;
        Load({"[sad]s"});
        // Load has just added a voice for the sentence; it is replaced by the row's own
        // recordings.
        EncourageData::state.encourageAudioKeys.clear();
        for (const std::u16string& voice : c.voices)
            EncourageData::state.encourageAudioKeys.push_back(engine::Utf::ToUtf8(voice));
        bool isGirl = c.girlBefore;
        std::vector<std::string> keys;
        EncourageData::GetNextEncouragement(true, isGirl, script, keys);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(isGirl, c.girlAfter);
    }

    // The last row left the other flavor set, and the flips below are checked for this one.
    AppConfig::flavor = AppConfig::Flavor::Pelluvia;
    Load({"[scs]a"});
    // A key that matches neither voice keeps the list from being empty; with an empty list nothing
    // would be chosen at all.
    EncourageData::state.encourageAudioKeys = {"[x]"};
    // Declared outside the loop because each call starts from the previous result: false becomes
    // true, then false, then true.
    bool isGirl = false;
    std::vector<bool> genders;
    for (int i = 0; i < 3; ++i)
    {
        std::vector<std::string> keys;
        EncourageData::GetNextEncouragement(false, isGirl, script, keys);
        genders.push_back(isGirl);
    }
    EXPECT_EQ(genders, (std::vector<bool>{true, false, true})) << "with neither voice it flips every call";
}

// Each row first restores the flag, the data and the task, then takes one of them away, so an
// empty answer can be put down to that one.
TEST_F(EncourageDataTest, NothingIsChosenWithoutTheFlagDataOrTask)
{
    Progress(1, 2);
    Task& task = Current("crossword");
    const struct Case
    {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"no server flag", [] { Features::flags.clear(); }},
        {"no voice keys", [] { EncourageData::state.encourageAudioKeys.clear(); }},
        {"no task", [this] { script->currentTask = nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Features::flags["enableSysScenesVoiceover"] = "";
        Load({"[scs]a"});
        script->currentTask = &task;
        c.arrange();
        bool isGirl = false;
        // Filled beforehand to show that the output is emptied even when nothing is chosen, so a
        // caller cannot play keys of an earlier call.
        std::vector<std::string> keys{"stale"};
        EXPECT_TRUE(EncourageData::GetNextEncouragement(false, isGirl, script, keys).empty());
        EXPECT_TRUE(keys.empty());
    }
    bool isGirl = false;
    std::vector<std::string> keys;
    // A null script is accepted and gives no sentence.
    EXPECT_TRUE(EncourageData::GetNextEncouragement(false, isGirl, nullptr, keys).empty());
}

// Sentences come from the story's text items and voice keys from the phrases of its frames. The
// item without a key and the one with a picture have the largest z, 9 and 8, so they would lead
// the result if they were not left out. The rest are ordered by z: 5, 3, 1.
TEST_F(EncourageDataTest, LoadingTakesTheSentencesNearestFirstAndTheRecording)
{
    PutInData("stream-4s.ogg", "/lessons/audios/12/encourage.ogg");
    auto story = std::make_unique<TaskAnimatedStory>();
    story->taskId = 7;
    story->type = "animated_story";
    story->isAnimatedStory = true;
    story->voiceoverAudioPath = "/lessons/audios/12/encourage.ogg";
    story->FramesData = {Frame(u"[scs]a", 0.0f, 1.0f), Frame(u"[g][scs]a", 1.0f, 2.0f)};
    story->storyImages = {Sentence("[scs]far", u"far", 1.0f), Sentence("[scs]near", u"near", 5.0f),
                          Sentence("", u"no key", 9.0f), Sentence("[scs]middle", u"middle", 3.0f)};
    storyImage picture = Sentence("[scs]picture", u"picture", 8.0f);
    picture.imagePath = "/lessons/images/raster/12/320/p.png";
    story->storyImages.push_back(picture);
    lesson->tasks->push_back(std::move(story));

    // The story is complete here, so what keeps it from loading is the lesson not being a system
    // lesson.
    EncourageData::SetAudioData(*lesson, 7);
    EXPECT_FALSE(EncourageData::IsLoaded()) << "only from a system lesson";

    lesson->isSystem = true;
    EncourageData::SetAudioData(*lesson, 7);
    EXPECT_TRUE(EncourageData::IsLoaded());
    EXPECT_EQ(EncourageData::state.encourageTextsKeys,
              (std::vector<std::string>{"[scs]near", "[scs]middle", "[scs]far"}));
    EXPECT_EQ(EncourageData::state.encourageTexts, (std::vector<std::u16string>{u"near", u"middle", u"far"}));
    // Voice keys keep the order of the frames and include the [g] variant, unlike the sentences,
    // which are sorted.
    EXPECT_EQ(EncourageData::state.encourageAudioKeys, (std::vector<std::string>{"[scs]a", "[g][scs]a"}));

    AudioControlBase& voice = *PelluviaController::voiceoOver4Encouragement;
    // The recording arrives some frames after the call, so the test waits for it, and stops here
    // if it does not come because the next lines use the source.
    ASSERT_TRUE(FramesUntil([&voice] { return voice.audioSource() != nullptr; }));
    EXPECT_EQ(Storage::GetFileName(voice.audioSource()->Url()), "encourage.ogg");
    EXPECT_EQ(voice.audioSource()->outputGroup(), engine::AudioGroup::Voiceover2);

    // A second owner, held across the reset, makes it possible to look at the source after the
    // player has let go of it.
    const std::shared_ptr<StreamingAudioSourceInterop> recording = voice.audioSource();
    EncourageData::ResetAudioData();
    EXPECT_FALSE(EncourageData::IsLoaded());
    EXPECT_EQ(voice.audioSource(), nullptr);
    EXPECT_TRUE(recording->IsValid()) << "dropped, not destroyed";
    EXPECT_TRUE(EncourageData::state.encourageAudioFrames.empty());
    EXPECT_TRUE(EncourageData::state.encourageTextsKeys.empty());
    EXPECT_EQ(EncourageData::state.encourageTexts.size(), 3u) << "sentences and frame keys stay";
    EXPECT_EQ(EncourageData::state.encourageAudioKeys.size(), 2u);
}

// Follows one phrase through time. With a delay of 0.2 s there is silence at 0.1 s; at 0.25 s the
// phrase has run for about 0.05 s, so the position is near 5.05. One more second passes the
// phrase's end at 6.0 and the voice stops, though the tone itself lasts 10 s.
TEST_F(EncourageDataTest, PlayingTheKeysPlaysTheirPhraseAndSilencesTheVoiceOver)
{
    Current("crossword");
    const auto recording = Tone(10.0);
    const auto other = Tone(10.0);
    PelluviaController::voiceoOver4Encouragement->SetAudioSource(NewSource(recording.get()));
    EncourageData::state.encourageAudioFrames = {Frame(u"[scs]a", 2.0f, 3.5f), Frame(u"[scs]b", 5.0f, 6.0f)};

    const struct Case
    {
        const char* what;
        // The first key has no frame in either row. In the first row the search moves on to
        // "[scs]b" and finds its phrase.
        std::vector<std::string> keys;
        // Position in the recording where the phrase begins; a negative value marks a row in which
        // nothing should play.
        double startsAt;
        double lasts;
        bool voiceOverStopped;
    } cases[] = {
        {"a key with a frame", {"[x]", "[scs]b"}, 5.0, 1.0, true},
        {"no frame for the keys", {"[x]"}, -1.0, 0.5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AudioControlBase& voice = *PelluviaController::voiceoOver4Encouragement;
        // Each row starts with a silent encouragement player and a running voice-over. The
        // voice-over needs a new source because a played phrase takes the old one away.
        voice.audioSource()->Stop();
        Voice().SetAudioSource(NewSource(other.get()));
        Voice().PlayAudio(false);
        scene->StartRoutine(EncouragementVoice::PlayNextEncouragementIe(c.keys, 0.2f, false));
        StepSeconds(0.1);
        EXPECT_FALSE(voice.IsPlaying()) << "waits for the delay";
        StepSeconds(0.15);
        EXPECT_EQ(voice.IsPlaying(), c.startsAt >= 0.0);
        if (c.startsAt >= 0.0)
        {
            EXPECT_NEAR(voice.audioSource()->time(), c.startsAt + 0.05, 0.03);
        }
        // The voice-over is cut only when there is a phrase to play; without a matching frame it
        // keeps its source.
        EXPECT_EQ(Voice().audioSource() == nullptr, c.voiceOverStopped);
        StepSeconds(c.lasts);
        EXPECT_FALSE(voice.IsPlaying());
    }

    Settings::SetSoundOn(false);
    PelluviaController::voiceoOver4Encouragement->audioSource()->Stop();
    // This key has a frame, so the silence comes from the sound setting and not from a missing
    // phrase.
    scene->StartRoutine(EncouragementVoice::PlayNextEncouragementIe({"[scs]a"}, -1.0f, false));
    StepSeconds(0.1);
    EXPECT_FALSE(PelluviaController::voiceoOver4Encouragement->IsPlaying()) << "silent while sound is off";
}

// A task's own recording and text take the place of the chosen sentence. The recording sounds
// through the answers player, not the one that plays key phrases.
TEST_F(EncourageDataTest, ATaskWithItsOwnRecordingPlaysItAndShowsItsText)
{
    PutInData("tone-44100-stereo.ogg", "/lessons/audios/12/own.ogg");
    Task& task = Current("crossword");
    // A bare file name; the file itself was placed in the lesson's audio folder, which SetUp
    // stored in audiosPath.
    task.encourageVoiceOverPath = "own.ogg";
    task.encourageCustomText = u"Well done, Sam!";
    lesson->SetCurrentTaskScript(script);
    // 1 of 3 done asks for the [scs] tag. The key loaded next supplies it, and the later load of a
    // lone [sad] key does not.
    Progress(1, 3);
    Load({"[scs]a"});
    const auto recording = Tone(3.0);
    PelluviaController::voiceoOver4Encouragement->SetAudioSource(NewSource(recording.get()));

    bool isGirl = false;
    const std::u16string text = EncourageData::PlayNextEncouragement(false, isGirl, script, 0.0f);
    EXPECT_EQ(text, u"Well done, Sam!");
    AudioControlBase& answers = *PelluviaController::voiceOver4Answers;
    ASSERT_TRUE(FramesUntil([&answers] { return answers.IsPlaying(); }));
    EXPECT_EQ(Storage::GetFileName(answers.audioSource()->Url()), "own.ogg");
    EXPECT_FALSE(PelluviaController::voiceoOver4Encouragement->IsPlaying()) << "instead of the key phrase";

    // No [scs] key is left for this success, so no voice keys come back. The custom text is still
    // returned, but its recording is not started again.
    Load({"[sad]s"});
    // Kept for comparison: an unchanged source shows that the second call gave the player nothing
    // new.
    const auto answersSource = answers.audioSource();
    EXPECT_EQ(EncourageData::PlayNextEncouragement(false, isGirl, script, 0.0f), u"Well done, Sam!");
    StepSeconds(0.2);
    EXPECT_EQ(answers.audioSource(), answersSource) << "no voice keys: nothing is played";
}

} // namespace
} // namespace pelluvia
