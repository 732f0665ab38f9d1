#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/CurrentTask.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "app/ColorUtils.h"
#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/stories/Visibility.h"
#include "tasks/stories/VoiceOverDummy.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tests/support/SourceDir.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/PelSprite.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/text/IPelText.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/physics/PointerDispatch.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A story text "txt" of the given box (canvas units) on a bubble of the given colour.
storyImage StoryText(engine::Vec2 size, std::string bubbleHex)
{
    storyImage words;
    words.id = "txt";
    words.size = size;
    words.position = {300.0f, 50.0f, 1.0f};
    words.textContent = u"God keeps His promise";
    words.textBubbleColorHex = std::move(bubbleHex);
    return words;
}

storyFrame Frame(float start, float end, std::u16string phrase, std::vector<std::string> tags = {})
{
    storyFrame frame;
    frame.start_timestamp = start;
    frame.end_timestamp = end;
    frame.start_size = {1600.0f, 900.0f};
    frame.start_position = {800.0f, 450.0f};
    frame.end_size = {800.0f, 450.0f};
    frame.end_position = {400.0f, 225.0f};
    frame.phraseText = std::move(phrase);
    frame.frTags = std::move(tags);
    return frame;
}

// Frames sharing their first tag merge; untagged neighbours and a changed tag do not.
TEST(TaskAnimatedStoryMegaFramesTest, ConsecutiveFramesWithOneFirstTagMerge)
{
    std::vector<storyFrame> frames{Frame(0, 1, u"a", {"x"}), Frame(1, 2, u"b", {"x", "y"}),
                                   Frame(2, 3, u"c"),        Frame(3, 4, u"d"),
                                   Frame(4, 5, u"e", {"y"}), Frame(5, 6, u"f", {"x"})};
    const auto mega = TaskAnimatedStoryScript::CreateMegaFrames(frames);
    struct Expected
    {
        int first, last;
        float start, end;
        std::u16string text;
    };
    const std::vector<Expected> expected{
        {0, 1, 0, 2, u"a b"}, {2, 2, 2, 3, u"c"}, {3, 3, 3, 4, u"d"}, {4, 4, 4, 5, u"e"}, {5, 5, 5, 6, u"f"}};
    ASSERT_EQ(mega.size(), expected.size());
    for (std::size_t i = 0; i < mega.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mega[i].startFrIdx, expected[i].first);
        EXPECT_EQ(mega[i].endFrIdx, expected[i].last);
        EXPECT_FLOAT_EQ(mega[i].start_timestamp, expected[i].start);
        EXPECT_FLOAT_EQ(mega[i].macroStartAudioTime, -1.0f) << "no frame carries another's narration";
        EXPECT_FLOAT_EQ(mega[i].end_timestamp, expected[i].end);
        EXPECT_EQ(mega[i].phraseText, expected[i].text);
    }
}

// A frame whose tag the second tags of the frames before it name starts its narration with
// the first of them; a frame that ends its group in the click list pauses, and only a group's
// last frame keeps its pause flag.
TEST(TaskAnimatedStoryMegaFramesTest, NarrationTimesAndPausesFollowTheTags)
{
    std::vector<storyFrame> frames{Frame(0, 1, u"a", {"a", "c"}), Frame(1, 2, u"b", {"b", "c"}),
                                   Frame(2, 3, u"c", {"c"}),      Frame(3, 4, u"d", {"d"}),
                                   Frame(4, 5, u"e", {"d"}),      Frame(5, 6, u"f")};
    frames[3].pauseAtEnd = true;
    const auto mega = TaskAnimatedStoryScript::CreateMegaFrames(frames, {2, 4, 5});
    ASSERT_EQ(mega.size(), 5u);
    EXPECT_FLOAT_EQ(mega[2].macroStartAudioTime, 0.0f);
    EXPECT_TRUE(mega[2].pauseAtEnd);
    EXPECT_FALSE(frames[3].pauseAtEnd) << "a frame inside a group does not pause";
    EXPECT_TRUE(mega[3].pauseAtEnd);
    EXPECT_FALSE(mega[4].pauseAtEnd) << "the last frame never pauses for a crystal";
}

// Subtitles are cut into pieces of about 70 characters at punctuation, never leaving a tail
// of fewer than 12 characters.
TEST(TaskAnimatedStorySubtitlesTest, LongTextsAreCutAtPunctuation)
{
    EXPECT_EQ(TaskAnimatedStoryScript::SplitSubtitle(u"Noah built a big boat.").size(), 1u);
    std::u16string text(120, u'a');
    text[75] = u',';
    const auto pieces = TaskAnimatedStoryScript::SplitSubtitle(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 75u);
    EXPECT_EQ(pieces[1].size(), 44u);
    std::u16string shortTail(80, u'b');
    shortTail[72] = u'.';
    EXPECT_EQ(TaskAnimatedStoryScript::SplitSubtitle(shortTail).size(), 1u) << "a 7-character tail stays";
}

// The cut falls on the mark nearest the middle of the window, and the space is one of the marks.
TEST(TaskAnimatedStorySubtitlesTest, TheCutNearestTheMiddleWinsAndASpaceIsACutMark)
{
    struct Case
    {
        std::size_t comma;
        std::size_t space;
        std::size_t firstLength;
    };
    // Window 63 to 86, middle 75.
    for (const Case& c : {Case{65, 74, 74}, Case{80, 68, 80}, Case{64, 86, 64}})
    {
        std::u16string text(120, u'a');
        text[c.comma] = u',';
        text[c.space] = u' ';
        const auto pieces = TaskAnimatedStoryScript::SplitSubtitle(text);
        ASSERT_EQ(pieces.size(), 2u) << c.comma << " " << c.space;
        EXPECT_EQ(pieces[0].size(), c.firstLength) << c.comma << " " << c.space;
        EXPECT_EQ(pieces[0].size() + pieces[1].size() + 1, text.size());
    }
}

// A tail of twelve characters is cut off; being short, it makes the pass repeat with shorter
// pieces until the cut leaves a long enough rest (here at the first mark, with a = 25).
TEST(TaskAnimatedStorySubtitlesTest, ATwelveCharacterTailIsCutAndRepeatsThePass)
{
    std::u16string text(76, u'b');
    text[45] = u'.';
    text[63] = u'.';
    const auto pieces = TaskAnimatedStoryScript::SplitSubtitle(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], text.substr(0, 45));
    EXPECT_EQ(pieces[1], text.substr(46));
}

// The spoken word moves the subtitle to the piece holding it, or past a piece it ends; quotes,
// thin spaces and capitals around the word do not hide it.
TEST(TaskAnimatedStorySubtitlesTest, TheSpokenWordChoosesThePiece)
{
    const std::vector<std::u16string> pieces = {u"Noah built a big \u201cBoat\u201d",
                                                u"and the Rain\u2009came", u"over the land"};
    struct Case
    {
        int from;
        std::u16string_view word;
        int expected;
    };
    for (const Case& c : {Case{0, u" boat ", 1}, Case{0, u"BIG", 0}, Case{0, u"rain", 1}, Case{0, u"came", 2},
                          Case{1, u"the", 1}, Case{2, u"noah", 2}, Case{0, u"boa", 0},
                          Case{1, u"the boat", 1}, Case{0, u"land", 3}})
        EXPECT_EQ(TaskAnimatedStoryScript::FindSpokenPiece(pieces, c.from, c.word), c.expected)
            << std::string(c.word.begin(), c.word.end());
}

class TaskAnimatedStoryScriptTest : public FrameworkTest
{
protected:
    // The story's first picture made a 200-unit square at (300, 500) of the canvas, its picture
    // on the device: the figure the tall-window growth tests grow.
    storyImage& SmallBoat()
    {
        storyImage& boat = story.storyImages.front();
        boat.size = {200.0f, 200.0f};
        boat.position = {300.0f, 500.0f, 1.0f};
        boat.imagePath = "/pictures/boat.png";
        WriteData("/pictures/boat.png", ::test::ResourceText("Spine/girl/skeleton.png"));
        return boat;
    }

    // The story's first picture made a 400x300 boat at (x, 300) of the canvas, shown by one still
    // frame of the whole 1600x900 viewport.
    void UseBoatInAStillFrame(float x)
    {
        storyImage& boat = story.storyImages.front();
        boat.size = {400.0f, 300.0f};
        boat.position = {x, 300.0f, 1.0f};
        boat.imagePath = "/pictures/boat.png";
        WriteData("/pictures/boat.png", ::test::ResourceText("Spine/girl/skeleton.png"));
        storyFrame still = Frame(0, 4, u"Noah builds");
        still.start_size = still.end_size = {1600.0f, 900.0f};
        still.start_position = still.end_position = {0.0f, 0.0f};
        story.FramesData = {still};
    }

    void SetUp() override
    {
        FrameworkTest::SetUp();
        story.taskId = 1;
        story.lesson = lesson;
        story.isShowHandHelper = false;
        story.isBibleHintPanel = false;
        story.isAnimatedStory = true;
        story.bg_size = {1600.0f, 900.0f};
        storyImage boat;
        boat.id = "1";
        boat.size = {600.0f, 600.0f};
        boat.position = {400.0f, 450.0f, 1.0f};
        story.storyImages = {boat};
        taskObject->GetComponent<CurrentTask>()->task = &story;
        Task::SetCurrentTask(&story);
    }

    TaskAnimatedStoryScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskAnimatedStory", taskObject);
        TaskAnimatedStoryScript& screen = obj.AddComponent<TaskAnimatedStoryScript>();
        Run(0.1);
        screen.RunTaskSafe(false);
        return screen;
    }

    // The boat becomes the girl figure (2_thumb and 4_ask last 0.6 s, 1_jump 1 s, 0_idle 2 s)
    // with the timed animations `entries`, its files in the data folder.
    void GiveTheBoatAFigure(std::vector<AnimTS> entries)
    {
        prSpine spine;
        spine.id = 1;
        spine.texturePaths = {"/pictures/girl_spine.png"};
        spine.dataPath = "/pictures/girl_spine_atlas.txt";
        spine.jsonPath = "/pictures/girl_spine.json";
        spine.animationNames = {"0_idle"};
        spine.animTS = std::move(entries);
        std::string atlas = ::test::ResourceText("Spine/girl/skeleton_atlas.txt");
        atlas.replace(0, atlas.find('\n'), "girl_spine.png");
        WriteData(spine.texturePaths.front(), ::test::ResourceText("Spine/girl/skeleton.png"));
        WriteData(spine.dataPath, atlas);
        WriteData(spine.jsonPath, ::test::ResourceText("Spine/girl/skeleton_json.json"));
        story.storyImages.front().storySpine = spine;
        story.animationsIdMap = {{"1", 0}};
    }

    static AnimTS Entry(std::string name, float start, float end, std::string type, int track)
    {
        AnimTS entry;
        entry.animName = std::move(name);
        entry.startTS = start;
        entry.endTS = end;
        entry.type = std::move(type);
        entry.trackIdx = track;
        return entry;
    }

    static std::string Playing(const engine::Object& figure, int track)
    {
        const auto entry = figure.GetComponent<engine::SkeletonAnimation>()->GetState()->GetCurrent(track);
        return entry ? entry->GetAnimation().name : "";
    }

    // A navigation bar owned by `bar` that answers every request to show or hide it, noting each
    // in `shown`.
    void AnswerNaviBar(engine::Object& bar, std::vector<bool>& shown)
    {
        TaskScreenEvents::naviBarVisibleRequested.Subscribe(bar,
                                                            [this, &shown](bool value)
                                                            {
                                                                shown.push_back(value);
                                                                scene->scene.naviBarVisible = value;
                                                            });
    }

    TaskAnimatedStory story;
};

// The camera plays the frames in order, the subtitle follows the frames, and one second
// after the last frame the story is Done.
TEST_F(TaskAnimatedStoryScriptTest, FramesPlayInOrderWithTheirSubtitlesAndTheStoryEndsDone)
{
    story.FramesData = {Frame(0, 2, u"Noah builds", {"ark"}), Frame(2, 4, u"a boat.", {"ark"}),
                        Frame(4, 6, u"The animals come.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_EQ(screen.MegaFrames().size(), 2u);
    engine::Object* canvas = screen.GetObject().FindChild("BackGrdObj");
    ASSERT_NE(canvas, nullptr);
    struct Step
    {
        double at;
        int frame, mega;
        std::u16string text;
    };
    // Without voice-over word times each frame shows its own phrase.
    const std::vector<Step> steps{
        {1.0, 0, 0, u"Noah builds"}, {3.0, 1, 0, u"a boat."}, {5.0, 2, 1, u"The animals come."}};
    double now = 0.0;
    float lastScale = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.at);
        Run(step.at - now);
        now = step.at;
        EXPECT_EQ(screen.CurFrameIdx(), step.frame);
        EXPECT_EQ(screen.CurMegaFrameIdx(), step.mega);
        EXPECT_EQ(screen.PhrText(), step.text);
        EXPECT_FALSE(screen.EndPlay());
        // Each frame halves the viewport over its time: mid-frame the canvas is zoomed in.
        const float scale = canvas->LocalScale().x;
        EXPECT_GT(scale, 1280.0f / 1600.0f);
        EXPECT_LT(scale, 1280.0f / 800.0f);
        lastScale = scale;
    }
    EXPECT_GT(lastScale, 0.0f);
    Run(1.5);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_NE(screen.currStatus, TaskResult::Status::Done) << "the end waits one second";
    Run(1.0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// Through a long pause between two frames the old caption stays readable; it fades only over the
// pause's last moments, and the next one then shows in full.
TEST_F(TaskAnimatedStoryScriptTest, ACaptionStaysReadableThroughALongPause)
{
    story.FramesData = {Frame(0, 1, u"Noah builds"), Frame(4, 5, u"a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.TitleBubble(), nullptr);
    Run(2.5);
    EXPECT_EQ(screen.PhrText(), u"a boat.") << "the next caption is asked for at the pause's start";
    EXPECT_GT(screen.TitleBubble()->TextColor().a, 0.99f) << "the old caption, mid-pause";
    Run(2.0);
    EXPECT_GT(screen.TitleBubble()->TextColor().a, 0.99f) << "the new caption";
}

// A story that stops soon after a caption change waits with that caption whole from the stop: a
// frame end within the caption's 0.3 s fade-in (a short frame, or frames rushed through) began
// the wait on a faint caption or a blank band. A caption that changes in play still fades in.
TEST_F(TaskAnimatedStoryScriptTest, AStoryThatStopsMidFadeWaitsWithItsCaptionWhole)
{
    story.FramesData = {Frame(0, 1, u"Noah builds"), Frame(1, 1.12f, u"a boat.")};
    story.FramesData[1].pauseAtEnd = true;
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.TitleBubble(), nullptr);
    float faintest = 1.0f;
    for (int step = 0; step < 150 && !screen.IsPausedMoving(); ++step)
    {
        Run(0.02);
        if (screen.PhrText() == u"a boat.")
            faintest = std::min(faintest, screen.TitleBubble()->TextColor().a);
    }
    ASSERT_TRUE(screen.IsPausedMoving());
    EXPECT_LT(faintest, 0.5f) << "in play the caption fades in";
    EXPECT_EQ(screen.TitleBubble()->GetTitleText(), u"a boat.");
    EXPECT_GT(screen.TitleBubble()->TextColor().a, 0.99f) << "at the stop";
    Run(1.0);
    EXPECT_TRUE(screen.IsPausedMoving());
    EXPECT_GT(screen.TitleBubble()->TextColor().a, 0.99f) << "through the wait";
    EXPECT_EQ(screen.TitleBubble()->GetTitleText(), u"a boat.");
}

// A frame without a phrase hides the caption band with its text (an empty band read as a broken
// panel); the next phrase brings it back.
TEST_F(TaskAnimatedStoryScriptTest, AFrameWithNothingToSayHidesTheCaptionBand)
{
    story.FramesData = {Frame(0, 1, u"Noah builds"), Frame(1, 2, u""), Frame(2, 3, u"a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.TitleBubble(), nullptr);
    const auto bandShown = [&screen]
    {
        const auto bands =
            screen.TitleBubble()->GetObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
        EXPECT_FALSE(bands.empty());
        return std::all_of(bands.begin(), bands.end(),
                           [](const engine::SpriteRenderer* b) { return b->Enabled(); });
    };
    struct Step
    {
        double at;
        std::u16string text;
        bool band;
    };
    double now = 0.0;
    for (const Step& step :
         {Step{0.6, u"Noah builds", true}, Step{1.6, u"", false}, Step{2.6, u"a boat.", true}})
    {
        SCOPED_TRACE(step.at);
        Run(step.at - now);
        now = step.at;
        EXPECT_EQ(screen.TitleBubble()->GetTitleText(), step.text);
        EXPECT_EQ(bandShown(), step.band);
    }
}

// A story text with a bubble colour stands on a plate of that colour over its whole box, behind
// its letters; a clear bubble colour (the default) leaves the text bare on the scene.
TEST_F(TaskAnimatedStoryScriptTest, AStoryTextStandsOnAPlateOfItsBubbleColour)
{
    struct Case
    {
        const char* bubble;
        bool plate;
    };
    for (const Case& c : {Case{"#FFFFFFCC", true}, Case{"#ffffff00", false}})
    {
        SCOPED_TRACE(c.bubble);
        storyImage words = StoryText({400.0f, 100.0f}, c.bubble);
        words.textColorHex = "#1A237EFF";
        story.storyImages.resize(1);
        story.storyImages.push_back(words);
        story.FramesData = {Frame(0, 4, u"Look at the sky.")};
        TaskAnimatedStoryScript& screen = Start();
        Run(0.5);
        engine::Object* quad = screen.GetObject().FindDeep("img_1");
        ASSERT_NE(quad, nullptr);
        engine::Object* text = quad->FindChild("TextField");
        ASSERT_NE(text, nullptr);
        engine::Object* plate = quad->FindChild("TextPlate");
        ASSERT_EQ(plate != nullptr, c.plate);
        if (plate)
        {
            const auto* sprite = plate->GetComponent<PelSprite>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->Color(), ColorUtils::HexToColor(c.bubble, "test"));
            EXPECT_NEAR(sprite->Size().x, words.size.x, 1e-3f);
            EXPECT_NEAR(sprite->Size().y, words.size.y, 1e-3f);
            EXPECT_GT(plate->LocalPosition().z, text->LocalPosition().z) << "behind the letters";
            EXPECT_LT(plate->LocalPosition().z, 0.0f) << "in front of the quad";
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A story text's letters as drawn stay on its plate, which has the lesson's box size on a wide
// window; on a tall window, where the camera fits the viewport to its width, plate and letters
// grow about their middle by the window's aspect, as far as nine tenths of the narrowest
// viewport allow.
TEST_F(TaskAnimatedStoryScriptTest, AStoryTextIsDrawnOnItsPlateAndGrowsOnATallWindow)
{
    struct Case
    {
        float width, height;
        float boxWidth;
        float grow;
    };
    // The narrowest viewport is the frame's end, 800 canvas units wide.
    for (const Case c : {Case{1280.0f, 720.0f, 400.0f, 1.0f}, Case{720.0f, 1280.0f, 200.0f, 1280.0f / 720.0f},
                         Case{720.0f, 1280.0f, 600.0f, 0.9f * 800.0f / 600.0f}})
    {
        SCOPED_TRACE(c.height);
        SCOPED_TRACE(c.boxWidth);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        storyImage words = StoryText({c.boxWidth, 100.0f}, "#FFFFFFCC");
        story.storyImages.resize(1);
        story.storyImages.push_back(words);
        story.FramesData = {Frame(0, 4, u"Look at the sky.")};
        TaskAnimatedStoryScript& screen = Start();
        Run(0.5);
        engine::Object* quad = screen.GetObject().FindDeep("img_1");
        ASSERT_NE(quad, nullptr);
        const engine::Object* plate = quad->FindChild("TextPlate");
        const engine::Object* letters = quad->FindChild("TextField");
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(letters, nullptr);
        const auto* sprite = plate->GetComponent<PelSprite>();
        auto* drawn = letters->GetComponent<engine::Text>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(drawn, nullptr);
        const engine::Vec2 plateSize{sprite->Size().x * plate->LocalScale().x,
                                     sprite->Size().y * plate->LocalScale().y};
        EXPECT_NEAR(plateSize.x, c.boxWidth * c.grow, 1e-2f);
        EXPECT_NEAR(plateSize.y, 100.0f * c.grow, 1e-2f);
        for (const engine::Object* part : {plate, letters})
            EXPECT_NEAR(part->LocalPosition().x, 0.0f, 1e-3f) << "about the text's middle";

        // The letters' ink in the engine text's units, then in the quad's by the text's scale.
        engine::Vec2 inkMin{1e9f}, inkMax{-1e9f};
        for (const auto& character : drawn->Layout().characters)
        {
            if (character.bounds.width <= 0.0f) continue;
            inkMin = glm::min(inkMin, engine::Vec2{character.bounds.x, character.bounds.y});
            inkMax = glm::max(inkMax, engine::Vec2{character.bounds.XMax(), character.bounds.YMax()});
        }
        ASSERT_LT(inkMin.x, inkMax.x);
        const engine::Vec2 inkSize{(inkMax.x - inkMin.x) * letters->LocalScale().x,
                                   (inkMax.y - inkMin.y) * letters->LocalScale().y};
        EXPECT_LE(inkSize.x, plateSize.x);
        EXPECT_LE(inkSize.y, plateSize.y);
        EXPECT_GT(inkSize.y, 0.4f * plateSize.y) << "the letters fill their plate";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A story's caption is white on a dark band and a deep warm brown on a light one (the kit's own
// band, with no colour given, is light): white on the light grey band could not be read.
TEST_F(TaskAnimatedStoryScriptTest, TheCaptionTakesTheColourThatReadsOnItsBand)
{
    struct Case
    {
        engine::Color band;
        bool white;
    };
    const Case cases[] = {
        {{60.0f / 255.0f, 45.0f / 255.0f, 30.0f / 255.0f, 200.0f / 255.0f}, true},
        {{0.13f, 0.55f, 0.2f, 1.0f}, true},
        {{0.0f, 0.0f, 0.0f, 0.0f}, false},
        {{0.75f, 0.75f, 0.72f, 1.0f}, false},
        {{1.0f, 1.0f, 1.0f, 0.8f}, false},
        // A faint band shows the scene behind it more than its own colour.
        {{1.0f, 1.0f, 1.0f, 0.3f}, true},
    };
    // A faint band, which shows the scene behind it (the kit's grey one over a pale page read
    // at 1.5:1), becomes the stories' warm dark band; the others stay as they are.
    struct Band
    {
        engine::Color band;
        bool replaced;
    };
    const Band bands[] = {{{0.5f, 0.5f, 0.5f, 0.5f}, true},
                          {{1.0f, 1.0f, 1.0f, 0.3f}, true},
                          {{60.0f / 255.0f, 45.0f / 255.0f, 30.0f / 255.0f, 200.0f / 255.0f}, false},
                          {{0.75f, 0.75f, 0.72f, 1.0f}, false},
                          {{0.0f, 0.0f, 0.0f, 0.0f}, false}};
    for (const Band& b : bands)
    {
        const engine::Color shown = TaskAnimatedStoryScript::BandFor(b.band);
        EXPECT_TRUE(shown == (b.replaced ? TaskAnimatedStoryScript::storyBandColor : b.band))
            << b.band.r << " " << b.band.a;
        if (b.replaced)
        {
            EXPECT_GE(ColorUtils::ContrastRatio(TaskAnimatedStoryScript::CaptionColorOn(shown),
                                                engine::Color{shown.r, shown.g, shown.b, 1.0f}),
                      4.5f);
        }
    }
    for (const Case& c : cases)
    {
        const engine::Color caption = TaskAnimatedStoryScript::CaptionColorOn(c.band);
        EXPECT_EQ(caption.r == 1.0f && caption.g == 1.0f && caption.b == 1.0f, c.white)
            << c.band.r << " " << c.band.g << " " << c.band.b << " " << c.band.a;
    }
}

// A frame starting a little (0.1 s) after the previous one ends is moved to 0.3 s after that
// end and entered by a cut; a longer gap and frames that touch are panned across.
TEST_F(TaskAnimatedStoryScriptTest, AShortGapBeforeAFrameBecomesACut)
{
    story.FramesData = {Frame(0, 1, u"a"), Frame(1.1f, 2, u"b"), Frame(2.5f, 3, u"c"), Frame(3, 4, u"d")};
    TaskAnimatedStoryScript& screen = Start();
    Run(0.5);
    ASSERT_EQ(screen.EffectiveStarts().size(), 4u);
    const std::vector<float> starts{0.0f, 1.3f, 2.5f, 3.0f};
    for (std::size_t k = 0; k < starts.size(); ++k)
        EXPECT_NEAR(screen.EffectiveStarts()[k], starts[k], 1e-4f) << k;
    EXPECT_EQ(screen.SpecialTransitions(), (std::vector<bool>{false, true, false, false}));
}

// A wide story on a tall window shows its viewport across the middle and, above and below it,
// the rest of its canvas: two depth masks hide only what lies beyond the canvas's edge, in front
// of the canvas's pictures and behind the story's own controls, so a picture reaching below
// the viewport is not cut flat. On a window of the viewport's shape there is nothing to hide.
TEST_F(TaskAnimatedStoryScriptTest, ATallWindowShowsTheCanvasAroundTheViewportAndHidesWhatLiesBeyond)
{
    struct Case
    {
        const char* name;
        float width, height;
        engine::Vec2 viewportSize, viewportAt;
        float top, bottom; // the masks' inner edges, window units from the middle
    };
    // 720 wide: a 1600 x 900 viewport is drawn at 0.45 (405 high), a 1200 x 675 one at 0.6,
    // which leaves 225 canvas units below it, 135 window units.
    const std::vector<Case> cases{
        {"whole canvas, tall", 720.0f, 1280.0f, {1600.0f, 900.0f}, {0.0f, 0.0f}, 202.5f, -202.5f},
        {"upper part, tall", 720.0f, 1280.0f, {1200.0f, 675.0f}, {400.0f, 0.0f}, 202.5f, -337.5f},
        {"upper part, wide", 1280.0f, 720.0f, {1200.0f, 675.0f}, {400.0f, 0.0f}, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        storyFrame still = Frame(0, 4, u"Noah builds");
        still.start_size = still.end_size = c.viewportSize;
        still.start_position = still.end_position = c.viewportAt;
        story.FramesData = {still};
        TaskAnimatedStoryScript& screen = Start();
        Run(1.0);
        std::vector<const engine::Object*> masks;
        for (const auto& child : screen.GetObject().Children())
            if (child->ActiveInHierarchy() && child->GetComponent<engine::DepthMask>())
                masks.push_back(child.get());
        const engine::Object* canvas = screen.GetObject().FindChild("BackGrdObj");
        ASSERT_NE(canvas, nullptr);
        if (c.height < c.width)
        {
            EXPECT_TRUE(masks.empty());
            driver.world.Destroy(screen.GetObject());
            Run(0.1);
            continue;
        }
        ASSERT_EQ(masks.size(), 2u);
        for (const engine::Object* mask : masks)
        {
            const auto& depthMask = *mask->GetComponent<engine::DepthMask>();
            const float y = mask->LocalPosition().y;
            const float inner = y > 0.0f ? y - depthMask.size.y / 2.0f : y + depthMask.size.y / 2.0f;
            EXPECT_NEAR(inner, y > 0.0f ? c.top : c.bottom, 0.5f) << "it ends at the canvas's edge";
            EXPECT_GE(std::fabs(y) + depthMask.size.y / 2.0f, c.height / 2.0f)
                << "it reaches the window's edge";
            EXPECT_GE(depthMask.size.x, c.width);
            EXPECT_LT(mask->LocalPosition().z, canvas->LocalPosition().z - 10.0f)
                << "in front of the pictures";
            EXPECT_GT(mask->LocalPosition().z, 0.0f) << "behind the story's controls";
        }
        EXPECT_NE(masks[0]->LocalPosition().y > 0.0f, masks[1]->LocalPosition().y > 0.0f)
            << "one above, one below";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A tall window shows a wide viewport as a band across its middle, the figures small in empty
// sky and grass: the camera comes closer there, as far as the figures stay whole between the
// header, the window's sides and the bars. A wide window keeps the viewport fitted whole.
TEST_F(TaskAnimatedStoryScriptTest, ATallWindowComesCloserToTheFiguresAndKeepsThemWhole)
{
    UseBoatInAStillFrame(700.0f);
    struct Case
    {
        float width, height;
        float least, most; // the canvas's scale
    };
    // The whole 1600 x 900 canvas fits a 1280 wide window at 0.8 and a 720 wide one at 0.45.
    for (const Case& c : {Case{1280.0f, 720.0f, 0.8f, 0.8f}, Case{720.0f, 1280.0f, 0.45f * 1.5f, 1.8f}})
    {
        SCOPED_TRACE(c.height);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        TaskAnimatedStoryScript& screen = Start();
        Run(1.0);
        const engine::Object* canvas = screen.GetObject().FindChild("BackGrdObj");
        ASSERT_NE(canvas, nullptr);
        const float scale = canvas->LocalScale().x;
        EXPECT_GE(scale, c.least - 1e-4f);
        EXPECT_LE(scale, c.most + 1e-4f);
        const float p = PelluviaController::padding;
        const float left = canvas->LocalPosition().x + scale * (700.0f - 800.0f);
        const float right = left + scale * 400.0f;
        const float top = canvas->LocalPosition().y + scale * (450.0f - 300.0f);
        const float bottom = top - scale * 300.0f;
        EXPECT_GE(left, -c.width / 2.0f + p - 0.5f);
        EXPECT_LE(right, c.width / 2.0f - p + 0.5f);
        EXPECT_LE(top, screen.HeaderLowerEdge() - p + 0.5f) << "under the header";
        EXPECT_GE(bottom, screen.BarsTopY() + p - 0.5f) << "above the bars";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    // A caption plate reaching into a close viewport from above it is drawn grown on the tall
    // window; the camera comes no closer than keeps it whole on the window.
    story.storyImages.push_back(StoryText({400.0f, 100.0f}, "#FFFFFFCC"));
    story.FramesData.front().start_size = story.FramesData.front().end_size = {512.0f, 256.0f};
    story.FramesData.front().start_position = story.FramesData.front().end_position = {256.0f, 128.0f};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    const engine::Object* words = screen.Images().back().Get();
    ASSERT_NE(words, nullptr);
    const engine::Object* plate = words->FindChild("TextPlate");
    ASSERT_NE(plate, nullptr);
    const auto* sprite = plate->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    const float half = sprite->Size().x * plate->LossyScale().x / 2.0f;
    EXPECT_GE(plate->Position().x - half, -360.0f - 0.5f) << "inside the window's left side";
    EXPECT_LE(plate->Position().x + half, 360.0f + 0.5f) << "inside the window's right side";
}

// A tall window comes closer to a scene with a caption card in the middle of its viewport and a
// figure to one side only as far as the viewport's middle stays in the window's middle: pulled
// sideways, the card stood off centre.
TEST_F(TaskAnimatedStoryScriptTest, OnATallWindowACaptionCardsSceneKeepsTheViewportsMiddle)
{
    storyImage card = StoryText({400.0f, 100.0f}, "#FFFFFFCC");
    card.position = {600.0f, 50.0f, 1.0f};
    story.storyImages.push_back(card);
    UseBoatInAStillFrame(1000.0f);
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    const engine::Object* canvas = screen.GetObject().FindChild("BackGrdObj");
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->LocalScale().x;
    // Closer than the whole canvas across the window (0.45), the canvas's middle (the
    // viewport's, the card's) in the window's middle, the boat whole inside the window's side.
    EXPECT_GT(scale, 0.45f + 1e-3f);
    EXPECT_NEAR(canvas->LocalPosition().x, 0.0f, 0.5f);
    const engine::Object* boat = screen.Images().front().Get();
    ASSERT_NE(boat, nullptr);
    const float right = boat->Position().x + boat->LossyScale().x * 400.0f / 2.0f;
    EXPECT_LE(right, 360.0f - PelluviaController::padding + 0.5f);
}

// On a tall window the pictures and figures grow where they stand, their feet kept, as far as
// they meet nothing they did not meet before; on a wide one they keep their boxes.
TEST_F(TaskAnimatedStoryScriptTest, OnATallWindowFiguresGrowWhereTheyStandTillTheyWouldMeet)
{
    const storyImage boat = SmallBoat();
    storyImage house = boat;
    house.id = "2";
    house.position.x = 560.0f; // middles 260 apart: both grow 1.3 times at most
    story.storyImages = {boat, house};
    story.FramesData = {Frame(0, 4, u"Noah builds")};
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.y);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        TaskAnimatedStoryScript& screen = Start();
        Run(0.5);
        const float grow = window.y > window.x ? 1.3f : 1.0f;
        for (std::size_t i = 0; i < 2; ++i)
        {
            const engine::Object* picture = screen.Images()[i].Get();
            ASSERT_NE(picture, nullptr);
            EXPECT_NEAR(picture->LocalScale().x, grow, 1e-3f);
            EXPECT_NEAR(picture->LocalScale().y, grow, 1e-3f);
            // The canvas is 900 high, its middle at 0: the feet stand at 700 from its top.
            EXPECT_NEAR(picture->LocalPosition().y - grow * 100.0f, 450.0f - 700.0f, 0.01f) << "feet kept";
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A picture beside a caption card grows on a tall window no further than the card as it is drawn
// there (grown about its middle): it grew up to half again over the card's plate.
TEST_F(TaskAnimatedStoryScriptTest, OnATallWindowAFigureGrowsNoFurtherThanTheCaptionCardBesideIt)
{
    SmallBoat();
    // The card's middle stands 210 units right of the picture's; 100 wide, it is drawn 1280 / 720
    // times as large on the tall window, which leaves the picture room to grow 1.21 times.
    storyImage card = StoryText({100.0f, 50.0f}, "#FFFFFFCC");
    card.position = {560.0f, 560.0f, 1.0f};
    story.storyImages.push_back(card);
    story.FramesData = {Frame(0, 4, u"Noah builds")};
    struct Case
    {
        float width, height;
        float grow;
    };
    for (const Case c :
         {Case{1280.0f, 720.0f, 1.0f}, Case{720.0f, 1280.0f, (210.0f - 50.0f * 1280.0f / 720.0f) / 100.0f}})
    {
        SCOPED_TRACE(c.height);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        TaskAnimatedStoryScript& screen = Start();
        Run(0.5);
        const engine::Object* picture = screen.Images().front().Get();
        const engine::Object* words = screen.Images().back().Get();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(words, nullptr);
        const engine::Object* plate = words->FindChild("TextPlate");
        ASSERT_NE(plate, nullptr);
        const auto* sprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NEAR(picture->LocalScale().x, c.grow, 1e-3f);
        const float pictureRight = picture->LocalPosition().x + picture->LocalScale().x * 100.0f;
        const float plateLeft = words->LocalPosition().x - sprite->Size().x * plate->LocalScale().x / 2.0f;
        EXPECT_LE(pictureRight, plateLeft + 0.01f) << "the picture reaches into the card";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A picture near a viewport's side grows on a tall window no further than that viewport, which
// the camera fits to the window's width: it grew up to the canvas's side and was cut at the
// window's. A viewport that shows only part of it does not hold it back.
TEST_F(TaskAnimatedStoryScriptTest, OnATallWindowAFigureGrowsNoFurtherThanAViewportShowingItWhole)
{
    storyImage& tree = SmallBoat();
    tree.position.x = 1300.0f; // its middle 1400, 200 from the canvas's right side
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    struct Case
    {
        float viewportRight;
        float grow;
    };
    for (const Case c : {Case{1520.0f, 1.2f}, Case{1450.0f, 1.5f}})
    {
        SCOPED_TRACE(c.viewportRight);
        storyFrame view = Frame(0, 4, u"The lost sheep");
        view.start_size = {1600.0f, 900.0f};
        view.start_position = {0.0f, 0.0f};
        view.end_position = {250.0f, 100.0f};
        view.end_size = {c.viewportRight - 250.0f, (c.viewportRight - 250.0f) * 9.0f / 16.0f};
        story.FramesData = {view};
        TaskAnimatedStoryScript& screen = Start();
        Run(0.5);
        const engine::Object* picture = screen.Images().front().Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->LocalScale().x, c.grow, 1e-3f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A turn of the window grows the pictures again for its new shape, their feet kept: grown on a
// tall window, they stayed grown on a wide one, and a story begun wide never grew.
TEST_F(TaskAnimatedStoryScriptTest, ATurnOfTheWindowGrowsTheFiguresAgainForItsShape)
{
    SmallBoat();
    story.FramesData = {Frame(0, 9, u"Noah builds")};
    const engine::Vec2 tall{720.0f, 1280.0f};
    const engine::Vec2 wide{1280.0f, 720.0f};
    PelluviaController::ScreenWidth = tall.x;
    PelluviaController::ScreenHeight = tall.y;
    TaskAnimatedStoryScript& screen = Start();
    struct Step
    {
        engine::Vec2 window;
        float grow;
    };
    for (const Step step : {Step{tall, 1.5f}, Step{wide, 1.0f}, Step{tall, 1.5f}})
    {
        SCOPED_TRACE(step.window.y);
        PelluviaController::ScreenWidth = step.window.x;
        PelluviaController::ScreenHeight = step.window.y;
        Run(0.5);
        const engine::Object* picture = screen.Images().front().Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->LocalScale().x, step.grow, 1e-3f);
        EXPECT_NEAR(picture->LocalScale().y, step.grow, 1e-3f);
        EXPECT_NEAR(picture->LocalPosition().y - step.grow * 100.0f, 450.0f - 700.0f, 0.01f) << "feet kept";
    }
}

// Outside movie mode the end of a story gives the way forward back: the navigation bar is
// asked for, the timeline is raised above it and filled, and the forward button's ring is
// finished with its ping-pong.
TEST_F(TaskAnimatedStoryScriptTest, TheEndBringsBackTheNavigationBarAndRaisesTheTimeline)
{
    story.FramesData = {Frame(0, 1, u"Noah builds a boat.")};
    engine::Object& bar = driver.world.CreateObject("NaviBar");
    std::vector<bool> naviShown;
    AnswerNaviBar(bar, naviShown);
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_FALSE(naviShown.empty());
    EXPECT_FALSE(naviShown.back()) << "the story plays without the bar";
    Run(1.5);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_FALSE(scene->Has("forwardTimer(0,1)")) << "the end waits one second";
    Run(1.0);
    ASSERT_FALSE(naviShown.empty());
    EXPECT_TRUE(naviShown.back());
    ASSERT_NE(screen.Progress(), nullptr);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::up);
    EXPECT_TRUE(scene->Has("forwardTimer(0,1)"));
}

// However its author set it up, a story gives the way forward back at its end: a preroll or a
// jump that does not get the bar back by the end's own rule, and that is only viewed (so the
// hand does not point the child on), still leaves the navigation bar shown.
TEST_F(TaskAnimatedStoryScriptTest, AnEndedStoryNeverLeavesTheChildWithoutTheBar)
{
    struct Case
    {
        Task::Flow flow;
        int gotoTaskId;
    };
    for (const Case c : {Case{Task::Flow::Preroll, -1}, Case{Task::Flow::Normal, 7}})
    {
        SCOPED_TRACE(c.gotoTaskId);
        story.flow = c.flow;
        story.gotoTaskId = c.gotoTaskId;
        story.isSetDoneOnEndCamera = false;
        story.FramesData = {Frame(0, 1, u"Noah builds a boat.")};
        engine::Object& bar = driver.world.CreateObject("NaviBar");
        std::vector<bool> naviShown;
        AnswerNaviBar(bar, naviShown);
        TaskAnimatedStoryScript& screen = Start();
        Run(4.0);
        ASSERT_TRUE(screen.EndPlay());
        ASSERT_FALSE(naviShown.empty());
        EXPECT_TRUE(naviShown.back()) << "the bar is back";
        driver.world.Destroy(screen.GetObject());
        driver.world.Destroy(bar);
        Run(0.1);
    }
}

// While a story plays without its bar, a tap anywhere on its picture brings the bar back for a
// few seconds, so that a child can always leave: on the backdrop, on a figure, near a corner.
TEST_F(TaskAnimatedStoryScriptTest, ATapOnThePictureBringsBackTheBarForAWhile)
{
    story.flow = Task::Flow::Preroll;
    storyImage backdrop;
    backdrop.id = "bg";
    backdrop.size = {1600.0f, 900.0f};
    backdrop.position = {0.0f, 0.0f, 0.0f};
    story.storyImages.insert(story.storyImages.begin(), backdrop);
    storyFrame whole = Frame(0, 30, u"Look at the sky.");
    whole.start_position = whole.end_position = {0.0f, 0.0f};
    whole.end_size = whole.start_size;
    story.FramesData = {whole};
    engine::Object& bar = driver.world.CreateObject("NaviBar");
    std::vector<bool> naviShown;
    AnswerNaviBar(bar, naviShown);
    Start();
    Run(1.0);
    ASSERT_FALSE(naviShown.empty());
    ASSERT_FALSE(naviShown.back()) << "the story plays without the bar";
    // The test camera's pixels are world units about the window's middle: the picture fills the
    // window, the timeline takes its lowest strip.
    for (const engine::Vec2 at :
         {engine::Vec2{0.0f, 0.0f}, engine::Vec2{-560.0f, -250.0f}, engine::Vec2{450.0f, 200.0f}})
    {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        InputS::SetSimulationMode(true);
        InputS::SetMousePosition(at);
        InputS::SetMouseButtonDown(0, true);
        InputS::SetMouseButton(0, true);
        Run(0.02);
        InputS::SetMouseButtonDown(0, false);
        InputS::SetMouseButton(0, false);
        InputS::SetMouseButtonUp(0, true);
        Run(0.02);
        InputS::SetMouseButtonUp(0, false);
        EXPECT_TRUE(naviShown.back()) << "the tap brings the bar";
        Run(4.0);
        EXPECT_FALSE(naviShown.back()) << "and it goes again while the story plays";
    }
}

// A picture that cannot be tapped, lying in front of one that can, leaves the tap to the one
// behind it.
TEST_F(TaskAnimatedStoryScriptTest, APictureInFrontLeavesTheTapToTheClickablePictureBehindIt)
{
    story.flow = Task::Flow::Preroll;
    story.storyImages.front().isClickable = true;
    storyImage cloud = story.storyImages.front();
    cloud.id = "cloud";
    cloud.isClickable = false;
    cloud.position.z = 3.0f;
    story.storyImages.push_back(cloud);
    storyFrame whole = Frame(0, 30, u"Look at the boat.");
    whole.start_position = whole.end_position = {0.0f, 0.0f};
    whole.end_size = whole.start_size;
    story.FramesData = {whole};
    engine::PointerDispatch::Install(driver.world);
    engine::Object& listener = driver.world.CreateObject("Listener");
    std::vector<int> tapped;
    Visibility::OnClickVisibility.Subscribe(listener, [&tapped](int idx) { tapped.push_back(idx); });
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    const engine::Object* boat = screen.GetObject().FindChild("BackGrdObj")->FindChild("img_0");
    ASSERT_NE(boat, nullptr);
    const engine::Vec3 at = PelluviaController::mainCamera.Get()->WorldToScreenPoint(boat->Position());
    driver.world.GetInput().InjectMouseMove({at.x, at.y});
    driver.world.GetInput().InjectMouseButton(0, true);
    Run(0.02);
    driver.world.GetInput().InjectMouseButton(0, false);
    Run(0.02);
    EXPECT_EQ(tapped, std::vector<int>{0}) << "the boat behind the cloud takes the tap";
}

// Watching to the end: 10 diamonds below six mega frames, two per mega frame from six.
TEST(TaskAnimatedStoryDiamondsTest, WatchingGivesTenOrTwoPerMegaFrameFromSix)
{
    const std::pair<std::size_t, int> cases[] = {{1, 10}, {4, 10}, {5, 10}, {6, 12}, {8, 16}};
    for (const auto& [megaFrames, diamonds] : cases)
        EXPECT_EQ(TaskAnimatedStoryScript::WatchingDiamonds(megaFrames), diamonds) << megaFrames;
}

// A preroll story moves on by itself: without a delay of its own it gets 0.01 s.
TEST_F(TaskAnimatedStoryScriptTest, APrerollStoryGetsAShortAutoForwardDelay)
{
    story.flow = Task::Flow::Preroll;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat.")};
    Start();
    Run(3.0);
    EXPECT_FLOAT_EQ(story.autoForwardDelay, 0.01f);
}

// A wizard story ends with falling stars and goes home.
TEST_F(TaskAnimatedStoryScriptTest, AWizardStoryEndsWithStarsAndGoesHome)
{
    story.isWizard = true;
    story.FramesData = {Frame(0, 1, u"Welcome!")};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.5);
    ASSERT_TRUE(screen.EndPlay());
    EXPECT_NE(screen.GetObject().FindChild("ParticleEmitter"), nullptr);
    EXPECT_FALSE(scene->Has("goHome"));
    Run(2.0);
    EXPECT_TRUE(scene->Has("goHome"));
}

// A wizard map is answered after its camera's end: it goes home only once it is done.
TEST_F(TaskAnimatedStoryScriptTest, AWizardMapGoesHomeOnlyOnceAnswered)
{
    story.isWizard = true;
    story.view = TaskAnimatedStory::View::TaskMap;
    story.isSetDoneOnEndCamera = false;
    story.FramesData = {Frame(0, 1, u"Find the lamb.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(5.0);
    ASSERT_TRUE(screen.EndPlay());
    EXPECT_LT(screen.currStatus, TaskResult::Status::Done);
    EXPECT_FALSE(scene->Has("goHome")) << "the map is not answered yet";
    screen.currStatus = TaskResult::Status::Done;
    Run(2.0);
    EXPECT_TRUE(scene->Has("goHome"));
}

// A story that does not finish at its camera's end is only viewed.
TEST_F(TaskAnimatedStoryScriptTest, AStoryThatDoesNotFinishAtItsEndIsOnlyViewed)
{
    story.isSetDoneOnEndCamera = false;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(3.0);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed);
}

// A story without frames quits at load instead of waiting for ever.
TEST_F(TaskAnimatedStoryScriptTest, AStoryWithoutFramesQuits)
{
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(screen.MegaFrames().empty());
    EXPECT_FALSE(screen.EndPlay());
}

// A story that pauses at every frame end waits on its pause crystal: a pause from outside
// does not end that wait, the crystal's tap does and is worth 10 diamonds, and its score is
// not shown on the tap.
TEST_F(TaskAnimatedStoryScriptTest, AFrameEndPausesOnACrystalThatOnlyItsTapEnds)
{
    story.pauseAtFrameEnds = true;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat."), Frame(1, 2, u"The animals come.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.3);
    ASSERT_TRUE(screen.IsPausedMoving());
    EXPECT_TRUE(screen.IsInternalPause());
    CrystalScrt* crystal = screen.PauseCrystal();
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->GetObject().Name(), "pausealmaz");
    EXPECT_FALSE(crystal->isShowScoreOnClick);
    EXPECT_EQ(crystal->CrystalScore(), TaskAnimatedStoryScript::crystalScore);

    screen.SetPause(true);
    screen.SetPause(false);
    Run(0.5);
    EXPECT_TRUE(screen.IsPausedMoving()) << "the pause menu closing does not end the story's own pause";
    EXPECT_EQ(screen.CurFrameIdx(), 0);

    screen.OnClickScCrystal(crystal->CrystalScore(), 0.0f, 0);
    EXPECT_FALSE(screen.IsPausedMoving());
    EXPECT_EQ(screen.AdditionalScoreStock(), 10);
    EXPECT_EQ(screen.TaskAdditionalScore(), 10);
    Run(0.5);
    EXPECT_EQ(screen.CurFrameIdx(), 1);
}

// A figure that names one of its boxes makes the story tappable and carries a pulsing marker
// on that box, but no diamond: a pause at the last frame's end waits for a tap on the figure,
// which ends it, and the story ends Done.
TEST_F(TaskAnimatedStoryScriptTest, APauseWithoutADiamondEndsOnATapOnTheMarkedFigure)
{
    GiveTheBoatAFigure({Entry("0_idle", 20, 21, "", 0)});
    story.storyImages.front().bboxName = "area_body";
    story.storyImages.front().bboxSpineId = 1;
    story.FramesData = {Frame(0, 2, u"Noah builds a boat.")};
    story.FramesData.back().pauseAtEnd = true;
    TaskAnimatedStoryScript& screen = Start();
    Run(3.0);
    ASSERT_TRUE(screen.IsCamClickable());
    ASSERT_TRUE(screen.IsInternalPause());
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    const auto markers = screen.SkeletonObjs().front().Get()->GetComponentsInChildren<CrystalScrt>(true);
    ASSERT_FALSE(markers.empty());
    EXPECT_TRUE(markers.front()->isClickAnim);
    EXPECT_TRUE(markers.front()->isVisible()) << "the pause shows the marker";
    EXPECT_EQ(screen.PauseCrystal(), nullptr) << "the figure itself is the way on";

    Visibility::OnClickVisibility.Raise(0);
    EXPECT_FALSE(screen.IsPausedMoving());
    Run(2.0);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// A tappable story with nothing on it to tap at a frame end (its one picture is clickable, no
// figure carries a diamond or a marker) pauses on the pause crystal, like a plain story.
TEST_F(TaskAnimatedStoryScriptTest, ATappableStoryWithNothingToTapPausesOnThePauseCrystal)
{
    story.storyImages.front().isClickable = true;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat."), Frame(1, 2, u"The animals come.")};
    story.FramesData.front().pauseAtEnd = true;
    TaskAnimatedStoryScript& screen = Start();
    Run(1.3);
    ASSERT_TRUE(screen.IsCamClickable());
    ASSERT_TRUE(screen.IsInternalPause());
    CrystalScrt* crystal = screen.PauseCrystal();
    ASSERT_NE(crystal, nullptr);
    Visibility::OnClickVisibility.Raise(0);
    EXPECT_TRUE(screen.IsPausedMoving()) << "the crystal is the way on, not the picture";
    screen.OnClickScCrystal(crystal->CrystalScore(), 0.0f, 0);
    Run(0.5);
    EXPECT_EQ(screen.CurFrameIdx(), 1);
}

// Moving on from the last frame is the end of the story: a story left while it waits at its
// last frame's end is Done, one left from an earlier frame stays Opened.
TEST_F(TaskAnimatedStoryScriptTest, LeavingFromTheLastFrameCountsAsTheEndOfTheStory)
{
    story.FramesData = {Frame(0, 1, u"Noah builds a boat."), Frame(1, 2, u"The animals come.")};
    {
        TaskAnimatedStoryScript& early = Start();
        Run(0.5);
        ASSERT_EQ(early.CurMegaFrameIdx(), 0);
        EXPECT_FALSE(early.NextSlide());
        EXPECT_EQ(early.currStatus, TaskResult::Status::Opened);
        driver.world.DestroyImmediate(early.GetObject());
        Run(0.1);
    }
    story.FramesData.back().pauseAtEnd = true;
    TaskAnimatedStoryScript& screen = Start();
    Run(2.5);
    ASSERT_TRUE(screen.IsInternalPause());
    ASSERT_EQ(screen.CurMegaFrameIdx(), 1);
    ASSERT_FALSE(screen.EndPlay());
    EXPECT_FALSE(screen.NextSlide()) << "no mega frame after the last: the lesson moves on";
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// The diamonds a story grants show as a white number over a pale diamond on the sky: it stands
// on a dark outline that fades out with it.
TEST_F(TaskAnimatedStoryScriptTest, TheGrantedDiamondsNumberStandsOnAnOutlineThatFadesWithIt)
{
    story.FramesData = {Frame(0, 30, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    screen.AddAdditionalPointsScore(10, true);
    Run(0.1);
    engine::Object* number = screen.GetObject().FindChild("scoreText");
    ASSERT_NE(number, nullptr);
    const IPelText* text = number->GetComponent<IPelText>();
    const auto* drawn = number->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->settings.outline.enabled);
    EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), drawn->settings.outline.color), 4.5f);
    Run(1.0);
    EXPECT_FLOAT_EQ(text->Color().a, 0.0f);
    EXPECT_FLOAT_EQ(drawn->settings.outline.color.a, 0.0f) << "no dark ghost stays behind";
}

// The forward button counts down a quarter of the story (7 s of 30) and stands while the
// story waits at a frame end, so the wait does not use it up; a pause from outside during the
// wait moves only the countdown, and the crystal's tap lets it run on to its end.
TEST_F(TaskAnimatedStoryScriptTest, TheForwardCountdownStandsWhileTheStoryWaitsAtAFrameEnd)
{
    story.pauseAtFrameEnds = true;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat."), Frame(1, 30, u"The animals come.")};
    engine::Object& bar = driver.world.CreateObject("NaviBar");
    std::vector<float> shown;
    TaskScreenEvents::forwardTimerChanged.Subscribe(bar,
                                                    [&](float seconds, bool) { shown.push_back(seconds); });
    std::vector<bool> ring;
    TaskScreenEvents::forwardTimerPauseRequested.Subscribe(bar, [&](bool paused) { ring.push_back(paused); });
    TaskAnimatedStoryScript& screen = Start();
    EXPECT_EQ(shown, std::vector<float>{7.0f});
    Run(1.3);
    ASSERT_TRUE(screen.IsInternalPause());
    ASSERT_FALSE(ring.empty());
    EXPECT_TRUE(ring.back());
    Run(20.0);
    EXPECT_EQ(shown, std::vector<float>{7.0f}) << "the countdown stands at the frame end";

    screen.SetPause(true);
    EXPECT_TRUE(ring.back());
    screen.SetPause(false);
    EXPECT_FALSE(ring.back());
    EXPECT_TRUE(screen.IsPausedMoving()) << "the story's own pause stays";
    screen.SetPause(true);
    EXPECT_TRUE(ring.back());
    screen.SetPause(false);

    screen.OnClickScCrystal(screen.PauseCrystal()->CrystalScore(), 0.0f, 0);
    EXPECT_FALSE(ring.back());
    Run(5.0);
    EXPECT_EQ(shown.size(), 1u) << "about 6 s were left";
    Run(2.0);
    EXPECT_EQ(shown, (std::vector<float>{7.0f, 0.0f}));
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Opened)
        << "the countdown of a plain story does not view it";
}

// Stepping between mega frames: refused without pausing frames or taps, allowed with them;
// past the last mega frame it is refused.
TEST_F(TaskAnimatedStoryScriptTest, SteppingNeedsAPausingStoryAndStopsAtItsEnds)
{
    story.FramesData = {Frame(0, 2, u"Noah builds a boat."), Frame(2, 4, u"The animals come.")};
    {
        TaskAnimatedStoryScript& plain = Start();
        Run(0.5);
        EXPECT_FALSE(plain.NextSlide());
        EXPECT_FALSE(plain.PrevSlide());
        driver.world.DestroyImmediate(plain.GetObject());
        Run(0.1);
    }
    story.pauseAtFrameEnds = true;
    TaskAnimatedStoryScript& screen = Start();
    Run(0.5);
    EXPECT_FALSE(screen.PrevSlide()) << "no mega frame before the first";
    EXPECT_TRUE(screen.NextSlide());
    Run(0.3);
    EXPECT_EQ(screen.CurMegaFrameIdx(), 1);
    EXPECT_NEAR(screen.Timeline()->time(), 2.3f, 0.1f);
    EXPECT_FALSE(screen.NextSlide()) << "no mega frame after the last";
}

// A voice-over player without a source: 0.7 s after the camera starts the story is given
// silence of the timeline's length plus 3 s and starts again from its beginning, once.
TEST_F(TaskAnimatedStoryScriptTest, AVoiceOverThatDoesNotPlayIsReplacedBySilence)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    PelluviaController::voiceOverAudio = &voice;
    story.FramesData = {Frame(0, 2, u"Noah builds a boat."), Frame(2, 4, u"The animals come.")};
    TaskAnimatedStoryScript& screen = Start();
    EXPECT_TRUE(screen.IsWatchDogArmed() || screen.Timeline()->time() < 0.1f);
    Run(0.6);
    EXPECT_EQ(voice.audioSource(), nullptr);
    Run(0.3);
    ASSERT_NE(voice.audioSource(), nullptr);
    EXPECT_NEAR(voice.audioSource()->duration(), 4.1 + 3.0, 0.01);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "voiceOverAudio audioSource null"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "WatchDog RestartCamera!"), 1);
    EXPECT_LT(screen.Timeline()->time(), 0.5f) << "the story starts again";
    Run(1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "WatchDog RestartCamera!"), 1) << "the silence plays on";
    PelluviaController::voiceOverAudio = {};
}

// The story's own start plays the task's voice-over once the lesson has given the player its
// source; the watchdog then leaves it alone.
TEST_F(TaskAnimatedStoryScriptTest, TheCameraStartPlaysTheTaskVoiceOver)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    voice.audioKind = AudioControlBase::AudioKind::Voiceover;
    PelluviaController::voiceOverAudio = &voice;
    story.voiceoverAudioPath = "/lessons/audios/12/story.ogg";
    story.FramesData = {Frame(0.5f, 2, u"Noah builds a boat."), Frame(2, 4, u"The animals come.")};
    auto source = std::make_shared<StreamingAudioSourceInterop>("story.ogg", voice.GetObject(), false);
    source->SetClip(engine::AudioClip::FromSamples("story", std::vector<float>(5 * 8000, 0.1f), 1, 8000));
    voice.SetAudioSource(source);
    Start();
    Run(0.3);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_GE(source->time(), 0.5) << "the voice-over starts at the first frame";
    Run(1.0);
    EXPECT_EQ(voice.audioSource(), source) << "a voice-over that plays is not replaced by silence";
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "voiceOverAudio audioSource null"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "WatchDog RestartCamera!"), 0);
    PelluviaController::voiceOverAudio = {};
}

// The settings' "Timeline" box is stored the other way round as "hideTimelineByTimeout".
TEST_F(TaskAnimatedStoryScriptTest, TheTimelineCheckBoxStoresItsHidingFlag)
{
    story.FramesData = {Frame(0, 2, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    screen.OnToggleAnimStoryCheckBox(false, "Timeline");
    EXPECT_TRUE(Settings::HasFlag("hideTimelineByTimeout"));
    screen.OnToggleAnimStoryCheckBox(true, "Timeline");
    EXPECT_FALSE(Settings::HasFlag("hideTimelineByTimeout"));
}

// A timeline that hides itself: 4 s after the start (its countdown of 5 s down to 1 s) the
// navigation bar is asked to hide, and at 5 s the timeline bar goes below the screen.
TEST_F(TaskAnimatedStoryScriptTest, TheStartCountdownHidesTheNavigationBarThenTheTimeline)
{
    Settings::SetFlag("hideTimelineByTimeout", true);
    story.FramesData = {Frame(0, 20, u"Noah builds a boat.")};
    engine::Object& listener = driver.world.CreateObject("NaviBar");
    std::vector<bool> asked;
    bool visible = true;
    TaskScreenEvents::sceneAsked.Subscribe(listener, [&](TaskScreenEvents::Scene& state)
                                           { state.naviBarVisible = visible; });
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(listener,
                                                        [&](bool value)
                                                        {
                                                            asked.push_back(value);
                                                            visible = value;
                                                        });
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.Progress(), nullptr);
    EXPECT_EQ(asked, std::vector<bool>{false}) << "the story starts with the bar hidden";
    // Shown again from outside, the bar is hidden by the start countdown.
    asked.clear();
    visible = true;
    Run(3.8);
    EXPECT_TRUE(asked.empty());
    Run(0.4);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_NE(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    Run(1.0);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    Settings::SetFlag("hideTimelineByTimeout", false);
}

// A story keeps the navigation bar hidden while it plays: a button above the timeline, in the
// lower left corner, shows the child the way back and on is there, and a tap on it brings the bar, which
// hides the button.
TEST_F(TaskAnimatedStoryScriptTest, WhileTheBarIsHiddenAButtonAboveTheTimelineBringsItBack)
{
    story.FramesData = {Frame(0, 20, u"Noah builds a boat.")};
    engine::Object& listener = driver.world.CreateObject("NaviBar");
    std::vector<bool> asked;
    AnswerNaviBar(listener, asked);
    TaskAnimatedStoryScript& screen = Start();
    Run(0.5);
    ASSERT_EQ(asked, std::vector<bool>{false}) << "the story starts with the bar hidden";
    engine::Object* tab = screen.GetObject().FindChild("BarTab");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->ActiveInHierarchy());
    const float p = PelluviaController::padding;
    const float timelineTop = screen.Progress()->RestingY(AnimStoryProgress::ShowMode::def);
    const auto* box = tab->GetComponentInChildren<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->size.x * tab->LossyScale().x, 80.0f) << "a fingertip's target";
    EXPECT_GE(tab->LocalPosition().y - box->size.y * tab->LocalScale().y / 2.0f, timelineTop + p - 0.5f)
        << "above the timeline";
    const float halfWidth = box->size.x * tab->LocalScale().x / 2.0f;
    EXPECT_NEAR(tab->LocalPosition().x - halfWidth, -PelluviaController::ScreenWidth / 2.0f + p, 0.5f)
        << "in the corner where the bar's first button comes, not over the story's middle";
    // On a plate of the bar's white, standing on the timeline from the window's edge, it reads
    // as a piece of the hidden bar rather than a loose button over the picture.
    const engine::Object* plateObject = tab->FindChild("BarTabPlate");
    ASSERT_NE(plateObject, nullptr);
    const auto* plate = plateObject->GetComponent<PelSprite>();
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->Color().a, 0.99f);
    EXPECT_GT(std::min({plate->Color().r, plate->Color().g, plate->Color().b}), 0.95f);
    EXPECT_GT(plateObject->Position().z, tab->Position().z) << "behind the button";
    const float plateHalf = plate->Size().y * plateObject->LossyScale().y / 2.0f;
    EXPECT_NEAR(plateObject->Position().y - plateHalf, screen.GetObject().Position().y + timelineTop, 0.5f)
        << "standing on the timeline";
    EXPECT_NEAR(plateObject->Position().x - plate->Size().x * plateObject->LossyScale().x / 2.0f,
                screen.GetObject().Position().x - PelluviaController::ScreenWidth / 2.0f, 0.5f)
        << "from the window's edge";
    ButtonS* button = tab->GetComponent<ButtonS>();
    ASSERT_NE(button, nullptr);
    button->OnMouseDownS();
    button->OnMouseUpS();
    button->OnMouseUpAsButtonS();
    Run(0.1);
    EXPECT_EQ(asked.back(), true) << "the bar is asked for";
    EXPECT_FALSE(tab->ActiveInHierarchy()) << "the bar shows: no button";
    Run(4.0);
    EXPECT_EQ(asked.back(), false) << "the tap countdown hides the bar again";
    EXPECT_TRUE(tab->ActiveInHierarchy());
}

// The timeline keeps clear of the navigation bar however that comes or goes (the lesson's own
// pointer at the forward button shows it directly, without asking): raised while it shows,
// back down once it has gone.
TEST_F(TaskAnimatedStoryScriptTest, TheTimelineStandsAboveTheNavigationBarWhileThatShows)
{
    story.FramesData = {Frame(0, 20, u"Noah builds a boat.")};
    engine::Object& listener = driver.world.CreateObject("NaviBar");
    bool visible = false;
    TaskScreenEvents::sceneAsked.Subscribe(listener, [&](TaskScreenEvents::Scene& state)
                                           { state.naviBarVisible = visible; });
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.Progress(), nullptr);
    Run(0.5);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::def);
    const float low = screen.Progress()->GetObject().Position().y;
    visible = true;
    Run(0.5);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::up);
    EXPECT_GT(screen.Progress()->GetObject().Position().y, low);
    visible = false;
    Run(0.5);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::def);
    EXPECT_NEAR(screen.Progress()->GetObject().Position().y, low, 0.5f);
}

// A resume while the pull-down task panel is out is ignored: the story stays paused.
TEST_F(TaskAnimatedStoryScriptTest, AResumeWhileTheTaskPanelIsOutIsIgnored)
{
    story.FramesData = {Frame(0, 4, u"Noah builds a boat.")};
    engine::Object& listener = driver.world.CreateObject("NaviPanel");
    bool panelShown = true;
    TaskScreenEvents::sceneAsked.Subscribe(listener, [&](TaskScreenEvents::Scene& state)
                                           { state.naviPanelShown = panelShown; });
    TaskAnimatedStoryScript& screen = Start();
    Run(0.5);
    screen.SetPause(true);
    screen.SetPause(false);
    EXPECT_TRUE(screen.IsPaused());
    EXPECT_TRUE(screen.IsPausedMoving());
    const float at = screen.Timeline()->time();
    Run(0.5);
    EXPECT_FLOAT_EQ(screen.Timeline()->time(), at);
    panelShown = false;
    screen.SetPause(false);
    EXPECT_FALSE(screen.IsPausedMoving());
    Run(0.5);
    EXPECT_GT(screen.Timeline()->time(), at);
}

// "ccClicks" counts the caption button's switches, not the state the bar tells at the start;
// a switch hides or shows the subtitle.
TEST_F(TaskAnimatedStoryScriptTest, CaptionClicksCountOnlyTheSwitches)
{
    story.FramesData = {Frame(0, 4, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.Progress(), nullptr);
    EXPECT_EQ(story.ccBtnPushCount, 0);
    screen.Progress()->SetCCBtnBright(false);
    EXPECT_EQ(story.ccBtnPushCount, 1);
    EXPECT_TRUE(screen.IsSubtitlesHidden());
    screen.Progress()->SetCCBtnBright(true);
    EXPECT_EQ(story.ccBtnPushCount, 2);
    EXPECT_FALSE(screen.IsSubtitlesHidden());
}

// A caption switch slides the header above the screen in 0.2 s and back; a story without a
// header counts no caption clicks.
TEST_F(TaskAnimatedStoryScriptTest, CaptionSwitchesSlideTheHeaderThatCountsThem)
{
    story.FramesData = {Frame(0, 8, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(0.3);
    engine::Object* header = screen.GetObject().FindChild("bubbleArea ");
    ASSERT_NE(header, nullptr);
    const float shown = header->LocalPosition().y;
    screen.Progress()->SetCCBtnBright(false);
    Run(0.1);
    const float midway = header->LocalPosition().y;
    EXPECT_GT(midway, shown);
    Run(0.15);
    const float hidden = header->LocalPosition().y;
    EXPECT_GT(hidden, midway);
    EXPECT_EQ(story.ccBtnPushCount, 1);
    screen.Progress()->SetCCBtnBright(true);
    Run(0.25);
    EXPECT_FLOAT_EQ(header->LocalPosition().y, shown);
    EXPECT_EQ(story.ccBtnPushCount, 2);
}

TEST_F(TaskAnimatedStoryScriptTest, WithoutAHeaderTheCaptionButtonOnlyStoresItsState)
{
    story.isHeaderArea = false;
    story.FramesData = {Frame(0, 8, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.Progress(), nullptr);
    screen.Progress()->SetCCBtnBright(false);
    EXPECT_TRUE(Settings::HasFlag("hideHeaderText"));
    EXPECT_EQ(story.ccBtnPushCount, 0);
}

// A frame without a phrase empties the subtitle but leaves the bubble's fitting to the frames
// that have one.
TEST_F(TaskAnimatedStoryScriptTest, AFrameWithoutAPhraseKeepsTheBubblesFitting)
{
    story.FramesData = {Frame(0, 2, u"Noah builds.\nA boat."), Frame(2, 4, u""), Frame(4, 6, u"It rains.")};
    story.FramesData[0].fitMode = PelTextBase::TextFitMode::FitEachLine;
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_NE(screen.TitleBubble(), nullptr);
    Run(1.0);
    EXPECT_EQ(screen.TitleBubble()->fitMode, PelTextBase::TextFitMode::FitEachLine);
    Run(2.0);
    EXPECT_EQ(screen.PhrText(), u"");
    EXPECT_EQ(screen.TitleBubble()->fitMode, PelTextBase::TextFitMode::FitEachLine);
    Run(2.0);
    EXPECT_EQ(screen.PhrText(), u"It rains.");
    EXPECT_EQ(screen.TitleBubble()->fitMode, PelTextBase::TextFitMode::Default);
}

// At a frame end whose narration goes on (the next frame carries the tag as its second) the
// camera stops at once and the voice-over only when the narration ends.
TEST_F(TaskAnimatedStoryScriptTest, TheNarrationRunsOnPastAPausingFrameEnd)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    voice.audioKind = AudioControlBase::AudioKind::Voiceover;
    PelluviaController::voiceOverAudio = &voice;
    story.voiceoverAudioPath = "/lessons/audios/12/story.ogg";
    story.pauseAtFrameEnds = true;
    story.FramesData = {Frame(0, 2, u"Noah builds a boat.", {"ark"}),
                        Frame(2, 4, u"It rains.", {"rain", "ark"})};
    auto source = std::make_shared<StreamingAudioSourceInterop>("story.ogg", voice.GetObject(), false);
    source->SetClip(engine::AudioClip::FromSamples("story", std::vector<float>(6 * 8000, 0.1f), 1, 8000));
    voice.SetAudioSource(source);
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_EQ(screen.MegaFrames().size(), 2u);
    Run(2.5);
    ASSERT_TRUE(screen.IsPausedMoving());
    EXPECT_EQ(screen.CurFrameIdx(), 0);
    EXPECT_TRUE(voice.IsPlaying()) << "the sentence goes on";
    Run(1.0);
    EXPECT_TRUE(voice.IsPlaying());
    Run(1.0);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(voice.IsPausing());
    EXPECT_NEAR(source->time(), 4.0, 0.1);
    PelluviaController::voiceOverAudio = {};
}

// A figure's timed animations: a "fit" one is stretched over its span, a "loop" one loops
// until the timeline passes its end and is then stopped.
TEST_F(TaskAnimatedStoryScriptTest, AFigurePlaysItsTimedAnimationsOverTheirSpans)
{
    GiveTheBoatAFigure({Entry("1_jump", 2, 5, "fit", 0), Entry("4_ask", 5.5f, 7, "loop", 1)});
    story.FramesData = {Frame(0, 9, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    const engine::Object* figure = screen.SkeletonObjs().front().Get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Parent(), screen.Images().front().Get()) << "the figure stands in for the picture";
    const auto* animation = figure->GetComponent<engine::SkeletonAnimation>();
    const std::vector<AnimTS>& entries = story.storyImages.front().storySpine->animTS;
    EXPECT_EQ(entries[0].isPlayed, 0) << "nothing before its start";
    Run(2.0);
    EXPECT_EQ(entries[0].isPlayed, 1);
    EXPECT_EQ(Playing(*figure, 0), "1_jump");
    EXPECT_NEAR(animation->timeScale, 1.0f / 3.0f, 1e-3f) << "one second of jumping over three";
    Run(3.5);
    EXPECT_EQ(entries[0].isPlayed, 2);
    const auto ask = animation->GetState()->GetCurrent(1);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetAnimation().name, "4_ask");
    EXPECT_TRUE(ask->loop);
    Run(1.5);
    EXPECT_EQ(entries[1].isPlayed, 2);
    EXPECT_EQ(Playing(*figure, 1), "") << "the loop ends with its span";
}

// A figure drawn for a background of a given height keeps its share of the canvas in a tall
// window, where the camera draws the canvas smaller: sized by that window's height as well, it
// outgrew its box and was cut at the canvas's lower edge.
TEST_F(TaskAnimatedStoryScriptTest, AFigureKeepsItsShareOfTheCanvasInATallWindow)
{
    GiveTheBoatAFigure({});
    story.storyImages.front().storySpine->referenceHeight = 900;
    story.FramesData = {Frame(0, 9, u"Noah builds a boat.")};
    // The girl is 220 units high: 720 / 900 of that, as a wide window has it, in either window.
    const float height = 220.0f * 720.0f / 900.0f;
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.y);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        TaskAnimatedStoryScript& screen = Start();
        Run(1.0);
        ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
        const engine::Object* figure = screen.SkeletonObjs().front().Get();
        ASSERT_NE(figure, nullptr);
        const auto* animation = figure->GetComponent<engine::SkeletonAnimation>();
        EXPECT_NEAR(animation->GetSkeleton()->Data().height, height, 0.5f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A restart stops what the figure was doing on its own: a sequence a tap began does not go on
// in the restarted story, which begins from the figure's first animation.
TEST_F(TaskAnimatedStoryScriptTest, ARestartStopsTheFiguresOwnSequences)
{
    GiveTheBoatAFigure({Entry("4_ask", 6, 7, "", 0)});
    story.FramesData = {Frame(0, 3, u"Noah builds a boat."), Frame(3, 9, u"It rains.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    engine::Object* figure = screen.SkeletonObjs().front().Get();
    ASSERT_NE(figure, nullptr);
    figure->GetComponent<SpineAnimControl>()->PlayReverseSequence(0, {"2_thumb", "1_jump"});
    Run(0.1);
    ASSERT_EQ(Playing(*figure, 0), "1_jump");
    screen.RestartCamera(1);
    Run(2.0);
    EXPECT_EQ(screen.CurMegaFrameIdx(), 1);
    EXPECT_NE(Playing(*figure, 0), "2_thumb") << "the old sequence went on after the restart";
}

// A tapped story object pulses and its figure plays the object's select animation; a tap
// with no object behind it does nothing.
TEST_F(TaskAnimatedStoryScriptTest, ATappedObjectPulsesAndPlaysItsSelectAnimation)
{
    GiveTheBoatAFigure({Entry("0_idle", 20, 21, "", 0)});
    story.storyImages.front().animSpineId = 1;
    story.storyImages.front().animName = "2_thumb";
    story.FramesData = {Frame(0, 30, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    const engine::Object* picture = screen.Images().front().Get();
    ASSERT_NE(picture, nullptr);
    auto* control = screen.SkeletonObjs().front().Get()->GetComponent<SpineAnimControl>();
    ASSERT_NE(control, nullptr);
    const float rest = picture->LocalScale().x;
    Visibility::OnClickVisibility.Raise(-1);
    Run(0.1);
    EXPECT_FLOAT_EQ(picture->LocalScale().x, rest);
    EXPECT_FALSE(control->IsPlaying("2_thumb"));
    Visibility::OnClickVisibility.Raise(0);
    Run(0.1);
    EXPECT_GT(picture->LocalScale().x, rest) << "the picture grows towards 1.25 times";
    EXPECT_TRUE(control->IsPlaying("2_thumb"));
    Run(0.5);
    EXPECT_NEAR(picture->LocalScale().x, rest, 1e-4f) << "and comes back";
}

} // namespace
} // namespace pelluvia::test
