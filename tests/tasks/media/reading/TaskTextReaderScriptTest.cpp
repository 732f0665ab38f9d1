#include "tests/tasks/media/VideoTaskFixture.h"

#include "app/ColorUtils.h"
#include "app/Depths.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/LessonResult.h"
#include "content/TaskFillBlanksResult.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/media/reading/TaskTextReaderScript.h"
#include "tasks/reading/TextViewer.h"
#include "tests/support/SourceDir.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A reading task of `text` ("\n" between paragraphs) with the voice-over timestamps `stamps`
// ("word", start, end), built and run as the lesson player does.
class TaskTextReaderTest : public VideoTaskTest
{
protected:
    struct Stamp
    {
        const char* word;
        float start;
        float end;
    };

    void TearDown() override
    {
        Settings::SetAutoTest(false);
        TextViewer::ResetShared();
        VideoTaskTest::TearDown();
    }

    TaskTextReaderScript& Start(const std::string& text, const std::vector<Stamp>& stamps = {},
                                bool withVoice = false, const std::string& title = {}, float fontScale = 0.0f,
                                const engine::Json& areas = nullptr)
    {
        engine::Json data = {{"text", text}};
        if (!areas.is_null()) data["areas"] = areas;
        if (!title.empty()) data["title"] = title;
        if (fontScale > 0.0f) data["font_size_scale"] = fontScale;
        engine::Json words = engine::Json::array();
        for (const Stamp& s : stamps)
            words.push_back({{"word", s.word}, {"start_time", s.start}, {"end_time", s.end}});
        if (!stamps.empty()) data["vo_timestamps"] = words;
        if (withVoice) data["audio"] = {{"voiceover", {{"ogg", "reader.ogg"}}}};
        engine::Json taskJson = {{"id", 1},
                                 {"type", "fill_blanks"},
                                 {"points", 1},
                                 {"additional_data", {{"view", "text_reader"}}},
                                 {"data", data}};
        UseTask(taskJson.dump());
        engine::Object& obj = driver.world.CreateObject("TaskTextReader", taskObject);
        screenObject = &obj;
        auto& screen = obj.AddComponent<TaskTextReaderScript>();
        Run(1.0);
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    static std::vector<TextViewer::Paragraph>& Paragraphs(TaskTextReaderScript& screen)
    {
        return screen.textViewer->ParagraphsList();
    }

    // "p:w" of every word in the temporary selection (the voice-over trail).
    static std::string Lit(TaskTextReaderScript& screen)
    {
        std::string out;
        const auto& paragraphs = Paragraphs(screen);
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            for (std::size_t w = 0; w < paragraphs[i].words.size(); ++w)
                if (paragraphs[i].words[w].tmpSel)
                    out += (out.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(w);
        return out;
    }

    static std::vector<bool> Selected(const TextViewer::Paragraph& paragraph)
    {
        std::vector<bool> out;
        for (const auto& word : paragraph.words)
            out.push_back(word.selected);
        return out;
    }

    TaskResult::Status Saved(TaskTextReaderScript& screen)
    {
        screen.SaveResult();
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        return stored ? stored->status() : TaskResult::Status::Opened;
    }

    engine::Object* screenObject = nullptr;
};

// The page, and so its first lines, hang below the title's area instead of running over the
// title; it still reaches the bottom of the screen.
TEST_F(TaskTextReaderTest, ThePageStartsBelowTheTitle)
{
    TaskTextReaderScript& screen =
        Start("Noah and his family went into the ark.", {}, false, "Read the story");
    ASSERT_NE(screen.textViewer, nullptr);
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const float headerBottom = header->Position().y - engine::BoxCollider::SizeXY(header).y / 2.0f;
    const engine::Object& page = screen.textViewer->GetObject();
    const float half = screen.textViewer->ViewSize().y / 2.0f;
    EXPECT_NEAR(page.Position().y + half, headerBottom, 0.5f);
    EXPECT_LT(headerBottom, PelluviaController::ScreenHeight / 2.0f - 1.0f);
    EXPECT_NEAR(page.Position().y - half, -PelluviaController::ScreenHeight / 2.0f, 0.5f);
    const engine::Object* line = Paragraphs(screen).front().obj.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->Position().y, headerBottom);
    // The work area is the page's room, not only the upper of the two default halves.
    const engine::Object* work = screen.GetObject().FindDeep("workArea");
    ASSERT_NE(work, nullptr);
    EXPECT_LT(work->Position().y - engine::BoxCollider::SizeXY(work).y / 2.0f,
              -PelluviaController::ScreenHeight / 4.0f);
    const engine::Object* second = screen.GetObject().FindDeep("workArea2");
    EXPECT_TRUE(!second || !second->ActiveInHierarchy());
}

// The app's theme writes text in a light brown: on the cream page, where the lesson leaves the
// text's colour unset, every line, header or body, is deepened to read as a book's body text
// does; a colour the lesson gives stays as it is.
TEST_F(TaskTextReaderTest, TheTextReadsAsBodyTextOnThePageUnlessTheLessonColoursIt)
{
    ColorUtils::pelluviaColors[PelluviaColors::TextDefault] =
        ColorUtils::pelluviaColors[PelluviaColors::Brown];
    const engine::Color page = TextViewer::PageColor({});
    const engine::Color given = ColorUtils::HexToColor("7A3D8C");
    const struct Case
    {
        engine::Json areas;
        bool asGiven;
    } cases[] = {{nullptr, false},
                 {engine::Json::array({{{"name", "work"}, {"font_color", "122,61,140,255"}}}), true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asGiven);
        TaskTextReaderScript& screen = Start("# Psalm 150\nPraise the Lord! Praise God in his holy place.",
                                             {}, false, {}, 0.0f, c.areas);
        ASSERT_NE(screen.textViewer, nullptr);
        // The header and the paragraph.
        const std::vector<IPelText*> lines =
            screen.textViewer->GetObject().GetComponentsInChildren<IPelText>();
        ASSERT_EQ(lines.size(), 2u);
        for (const IPelText* line : lines)
        {
            if (c.asGiven)
            {
                EXPECT_NEAR(line->Color().r, given.r, 0.01f);
                EXPECT_NEAR(line->Color().g, given.g, 0.01f);
                EXPECT_NEAR(line->Color().b, given.b, 0.01f);
            }
            else
            {
                EXPECT_GE(ColorUtils::ContrastRatio(line->Color(), page),
                          TaskTextReaderScript::bodyTextContrast);
                EXPECT_GT(line->Color().r, line->Color().b) << "still a warm brown";
            }
        }
        driver.world.DestroyImmediate(*screenObject);
        driver.Step(frame);
    }
}

// A short text is set larger than the lesson asks, up to the viewer's largest size, as long as
// it stays within three quarters of the room above the bottom band (it never needs scrolling);
// a text that fills the page keeps the lesson's size.
TEST_F(TaskTextReaderTest, AShortTextGrowsIntoThePageAndALongOneKeepsItsSize)
{
    // The app's own padding and aspect at 1280 x 720, which give the reading column its width.
    PelluviaController::padding = 9.0f;
    PelluviaController::safeAspect = 1280.0f / 720.0f;
    std::string tall = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        tall += "\nAnd the dry land, and all that lives on it.";
    struct Case
    {
        const char* name;
        std::string text;
        float scale;
        bool grows;
    };
    const Case cases[] = {
        {"three lines",
         "Noah and his family went into the ark.\nThe animals came two by two.\nGod kept them safe.", 0.0f,
         true},
        {"one small line", "God put a rainbow in the sky as a promise.", 0.8f, true},
        {"a full page", tall, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TaskTextReaderScript& screen = Start(c.text, {}, false, "Read the story", c.scale);
        ASSERT_NE(screen.textViewer, nullptr);
        const float asked = 26.0f * (c.scale > 0.0f ? c.scale : 1.0f);
        IPelText* first = IPelText::Of(Paragraphs(screen).front().obj.Get());
        ASSERT_NE(first, nullptr);
        const float room = screen.textViewer->ViewSize().y - screen.contentBottomExtend;
        const float textHeight = screen.textViewer->ContenSize().y - screen.contentBottomExtend;
        if (c.grows)
        {
            EXPECT_GE(first->GetFontSize(), 1.25f * 26.0f);
            EXPECT_LE(first->GetFontSize(), 2.0f * 26.0f);
            EXPECT_LE(textHeight, 0.75f * room) << "it still fits the page";
            // It stands a little above the middle of the room, not at its top over an empty half.
            float inkTop = -1e9f;
            float inkBottom = 1e9f;
            for (const TextViewer::Paragraph& paragraph : Paragraphs(screen))
            {
                const engine::Object* obj = paragraph.obj.Get();
                if (!obj || !obj->Parent()) continue;
                for (const TextViewer::ParagraphWord& word : paragraph.words)
                    for (const engine::Bounds& box : word.boundsList)
                    {
                        inkTop = std::max(inkTop, obj->Parent()->TransformPoint({0.0f, box.Max().y, 0.0f}).y);
                        inkBottom =
                            std::min(inkBottom, obj->Parent()->TransformPoint({0.0f, box.Min().y, 0.0f}).y);
                    }
            }
            const engine::Object& page = screen.textViewer->GetObject();
            const float roomTop = page.Position().y + screen.textViewer->ViewSize().y / 2.0f;
            const float roomBottom = roomTop - room;
            ASSERT_LT(inkBottom, inkTop);
            const float above = roomTop - inkTop;
            const float below = inkBottom - roomBottom;
            EXPECT_GT(above, 0.3f * (above + below)) << above << " above, " << below << " below";
            EXPECT_LT(above, below);
        }
        else
        {
            EXPECT_FLOAT_EQ(first->GetFontSize(), asked);
        }
        // One viewer only: the smaller tries are gone.
        int viewers = 0;
        for (const auto& child : screen.GetObject().Children())
            if (child->GetComponent<TextViewer>()) ++viewers;
        EXPECT_EQ(viewers, 1);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A line break the lesson writes escaped starts a paragraph, as a real one does, and never
// shows as a backslash.
TEST_F(TaskTextReaderTest, AnEscapedLineBreakStartsAParagraph)
{
    TaskTextReaderScript& screen = Start("Noah went into the ark.\\nThe animals came two by two.");
    ASSERT_NE(screen.textViewer, nullptr);
    const auto& paragraphs = Paragraphs(screen);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].words.size(), 5u);
    EXPECT_EQ(paragraphs[1].words.size(), 6u);
}

TEST_F(TaskTextReaderTest, TheSpokenWordIsLitWithATrailThatFollowsTheVoice)
{
    // Words: 0 "God" 1 "made" 2 "the" 3 "sea" 4 "and" 5 "the" 6 "land." | 0 "God" 1 "saw" 2 "it."
    TaskTextReaderScript& screen =
        Start("God made the sea and the land.\nGod saw it.", {{"God", 0.0f, 0.3f},
                                                              {"made", 0.3f, 0.6f},
                                                              {"the", 0.6f, 0.8f},
                                                              {"sea", 0.8f, 1.1f},
                                                              {"and", 1.1f, 1.3f},
                                                              {"the", 1.3f, 1.5f},
                                                              {"land", 1.5f, 2.0f},
                                                              {"God", 2.0f, 2.3f},
                                                              {"saw", 2.3f, 2.6f}});
    ASSERT_NE(screen.textViewer, nullptr);
    ASSERT_EQ(Paragraphs(screen).size(), 2u);
    struct Step
    {
        float voiceTime;
        // Engine seconds run before the step.
        double wait;
        const char* lit;
    };
    const Step steps[] = {
        {0.1f, 0.0, "0:0"},
        // Within 0.55 s the earlier words stay lit.
        {0.4f, 0.2, "0:0 0:1"},
        {0.7f, 0.2, "0:0 0:1 0:2"},
        // Past 0.55 s the oldest word fades.
        {0.9f, 0.3, "0:1 0:2 0:3"},
        // "the" spoken again is looked for after the last lit word, not again at the first.
        {1.4f, 0.6, "0:5"},
        // "land" matches "land." with its full stop.
        {1.6f, 0.1, "0:5 0:6"},
        // The voice moves on: the last paragraph's trail goes at once.
        {2.1f, 0.1, "1:0"},
    };
    for (const Step& step : steps)
    {
        if (step.wait > 0.0) Run(step.wait);
        screen.HighlightTimestampWord(step.voiceTime);
        EXPECT_EQ(Lit(screen), step.lit) << "at " << step.voiceTime;
    }
    // Silence: the trail fades to the last word alone.
    Run(0.7);
    screen.HighlightTimestampWord(2.2f);
    EXPECT_EQ(Lit(screen), "1:0");
}

TEST_F(TaskTextReaderTest, AWordSpokenTwiceInARowIsLitAtItsSecondPlace)
{
    TaskTextReaderScript& screen =
        Start("Holy, holy, holy Lord.", {{"holy", 0.0f, 0.3f}, {"holy", 0.3f, 0.6f}, {"holy", 0.6f, 0.9f}});
    ASSERT_NE(screen.textViewer, nullptr);
    const char* expected[] = {"0:0", "0:0 0:1", "0:0 0:1 0:2"};
    for (int i = 0; i < 3; ++i)
    {
        screen.HighlightTimestampWord(0.15f + 0.3f * static_cast<float>(i));
        EXPECT_EQ(Lit(screen), expected[i]) << i;
        Run(0.1);
    }
}

TEST_F(TaskTextReaderTest, TimestampWordsAreMatchedAsTextNeverAsPatterns)
{
    struct Case
    {
        const char* word;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"amen", "amen.", true},    {"amen", "(amen)", true},
        {"amen", "amen", true},     {"amen", "amend", false},
        {"a.b", "axb", false},      {"a.b", "a.b,", true},
        {"(why?)", "(why?)", true}, {"c++", "c++", true},
        {"[x]", "[x]", true},       {"good day", "good\u00A0day", true},
        {"Lord", "lord", true},
    };
    for (const Case& c : cases)
    {
        const engine::Regex pattern(TaskTextReaderScript::WordPattern(engine::Utf::ToUtf16(c.word)));
        ASSERT_TRUE(pattern.IsValid()) << c.word;
        EXPECT_EQ(pattern.IsMatch(engine::Utf::ToUtf16(c.text)), c.matches) << c.word << " in " << c.text;
    }
}

TEST_F(TaskTextReaderTest, MarksAreStoredPerParagraphAndComeBackWithTheScrollPosition)
{
    TaskTextReaderScript& screen = Start("In the beginning God created the heavens and the earth.\nAmen.");
    ASSERT_NE(screen.textViewer, nullptr);
    auto& paragraphs = Paragraphs(screen);
    screen.textViewer->SelectWords(paragraphs[0], 0, 3);
    screen.textViewer->SelectWords(paragraphs[0], 7, 7);
    const std::vector<std::u16string> marks = TaskTextReaderScript::MarksOf(*screen.textViewer);
    // One entry for the paragraph; the viewer may cut a run of words into several marks.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(engine::Regex(u"^0:(\\(\\d+-\\d+\\))+$").IsMatch(marks[0])) << engine::Utf::ToUtf8(marks[0]);
    const std::vector<bool> marked = Selected(paragraphs[0]);
    EXPECT_EQ(marked, (std::vector<bool>{true, true, true, true, false, false, false, true, false, false}));
    for (TextViewer::Paragraph& paragraph : paragraphs)
        screen.textViewer->ClearParapgraphSelection(paragraph);
    TaskFillBlanksResult again(task->taskId);
    again.fills = marks;
    screen.ApplyResult(again);
    EXPECT_EQ(Selected(paragraphs[0]), marked) << "the entries give the same marks back";

    struct Case
    {
        std::vector<std::u16string> fills;
        std::vector<bool> first;
    };
    const Case cases[] = {
        {{u"0:(2-4)(9-9)"}, {false, false, true, true, true, false, false, false, false, true}},
        // Entries that do not parse are skipped; so are pieces without exactly one "-".
        {{u"x:(1-1)", u"7:(1-1)", u"0:(1-2-3)(5-5)"},
         {false, false, false, false, false, true, false, false, false, false}},
        {{u"0:(a-2)"}, {true, true, true, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        for (TextViewer::Paragraph& paragraph : paragraphs)
            screen.textViewer->ClearParapgraphSelection(paragraph);
        TaskFillBlanksResult stored(task->taskId);
        stored.fills = c.fills;
        screen.ApplyResult(stored);
        EXPECT_EQ(Selected(paragraphs[0]), c.first) << engine::Utf::ToUtf8(c.fills[0]);
    }
}

TEST_F(TaskTextReaderTest, ReadingToTheEndWithoutTheVoiceDoesTheTask)
{
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "Praise the Lord, all the earth, and sing to him a new song.\n";
    TaskTextReaderScript& screen = Start(longText);
    ASSERT_NE(screen.textViewer, nullptr);
    Run(0.5);
    EXPECT_NE(screen.currStatus, TaskResult::Status::Done) << "the top of a long text is not its end";
    EXPECT_EQ(Saved(screen), TaskResult::Status::Opened);
    screen.textViewer->SetScrollPos(screen.textViewer->ContenSize().y);
    Run(0.2);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
    const auto* stored = dynamic_cast<const TaskFillBlanksResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_GT(stored->scrollPos, 0.0f);
}

// A voice-over whose file is missing leaves no pause button that does nothing and no page
// closed to marks: once the task gives up waiting for it, the page is the child's, as after
// the voice's end, and reading to the end does the task.
TEST_F(TaskTextReaderTest, AVoiceOverThatCannotPlayLeavesThePageToTheChild)
{
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    TaskTextReaderScript& screen = Start(text, {{"God", 0.0f, 1.0f}}, true);
    ASSERT_NE(screen.textViewer, nullptr);
    // The task waits up to 3 s for the voice-over's player.
    Run(3.0);
    EXPECT_FALSE(screen.textViewer->HasFlag(TextViewer::DisableSelection));
    EXPECT_EQ(screen.voBtn.Get(), nullptr);
    EXPECT_EQ(screen.GetObject().FindChild("voButtonStrip"), nullptr);
    screen.textViewer->SetScrollPos(screen.textViewer->ContenSize().y);
    Run(0.2);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// The automatic test's hand reads a page that no voice-over reads (none, or its file missing)
// to its end, as a child does: the task is done and the run goes on.
TEST_F(TaskTextReaderTest, TheAutomaticTestsHandReadsAPageWithoutItsVoiceToTheEnd)
{
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    for (const bool withVoice : {false, true})
    {
        SCOPED_TRACE(withVoice ? "voice-over missing" : "no voice-over");
        TaskTextReaderScript& screen = Start(text, {{"God", 0.0f, 1.0f}}, withVoice);
        ASSERT_NE(screen.textViewer, nullptr);
        Settings::SetAutoTest(true);
        screen.StartAutoTestByHelper();
        // The task waits up to 3 s for the voice-over's player before the page is the child's.
        Run(4.0);
        EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
        EXPECT_GT(screen.textViewer->ScrollPosition(), 0.0f);
        Settings::SetAutoTest(false);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// The play/pause button stands on a strip of the page's colour, drawn above the text and
// below the button, so that no line of a long text runs behind the button; the strip starts at
// the navigation bar's top, since it draws over whatever lies under it, the bar included.
TEST_F(TaskTextReaderTest, TheVoiceButtonStandsOnAStripAboveTheText)
{
    AddVoice();
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    TaskTextReaderScript& screen = Start(text, {{"God", 0.0f, 1.0f}}, true);
    ASSERT_NE(screen.voBtn.Get(), nullptr);
    engine::Object* strip = screen.GetObject().FindChild("voButtonStrip");
    ASSERT_NE(strip, nullptr);
    const auto* stripBox = strip->GetComponent<engine::BoxCollider>();
    ASSERT_NE(stripBox, nullptr);
    const auto* stripCanvas = strip->GetComponent<engine::Canvas>();
    const auto* buttonCanvas = screen.voBtn->GetObject().GetComponent<engine::Canvas>();
    ASSERT_NE(stripCanvas, nullptr);
    ASSERT_NE(buttonCanvas, nullptr);
    EXPECT_TRUE(stripCanvas->overrideSorting);
    EXPECT_GT(stripCanvas->sortingOrder, 0) << "above the text viewer";
    EXPECT_GT(buttonCanvas->sortingOrder, stripCanvas->sortingOrder) << "the button above its strip";
    const float stripTop = strip->Position().y + stripBox->size.y / 2.0f;
    const float buttonTop = screen.voBtn->GetObject().Position().y + 25.0f;
    EXPECT_NEAR(strip->Position().y - stripBox->size.y / 2.0f, PelluviaController::NaviBarTopYPos(), 0.5f)
        << "from the navigation bar's top, leaving the bar in sight";
    EXPECT_GE(stripTop, buttonTop) << "up past the button's top";
    EXPECT_LE(stripTop, buttonTop + PelluviaController::padding) << "and no further";
}

// The bar is narrower than a landscape window and the clip ends the page at its top: the page
// runs on behind the bar in its own colour, so no strip of the lesson's picture shows beside the
// bar's rounded ends.
TEST_F(TaskTextReaderTest, ThePageRunsOnBehindTheNavigationBar)
{
    TaskTextReaderScript& screen = Start("Noah and his family went into the ark.", {}, false);
    const engine::Object* under = screen.GetObject().FindChild("pageUnderNaviBar");
    ASSERT_NE(under, nullptr);
    const auto* box = under->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float H = PelluviaController::ScreenHeight;
    EXPECT_GE(box->size.x, PelluviaController::ScreenWidth);
    EXPECT_LE(under->Position().y - box->size.y / 2.0f, -H / 2.0f + 0.5f) << "from the window's bottom";
    EXPECT_GE(under->Position().y + box->size.y / 2.0f, PelluviaController::NaviBarTopYPos())
        << "up to the page's clipped end";
    EXPECT_GT(under->Position().z, Depths::naviBarPosZ) << "behind the bar";
    EXPECT_EQ(under->GetComponent<engine::Canvas>(), nullptr) << "drawn with the bar, below the page's group";
    const auto* renderer = under->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
    const engine::Object* page = screen.textViewer->GetObject().FindDeep("tr_background");
    ASSERT_NE(page, nullptr);
    const engine::Color pageColour = page->GetComponent<PelSprite>()->Color();
    const engine::Color shown = renderer->material->mainTexture->GetPixel(0, 0);
    EXPECT_NEAR(shown.r, pageColour.r, 0.01f);
    EXPECT_NEAR(shown.g, pageColour.g, 0.01f);
    EXPECT_NEAR(shown.b, pageColour.b, 0.01f);
    EXPECT_FLOAT_EQ(shown.a, 1.0f);
}

// While the text goes on below the voice button's strip an arrow on the strip, at the text's
// right edge, says so; it goes once the page is read to its end, and a page that ends on the
// screen never shows it.
TEST_F(TaskTextReaderTest, AnArrowOnTheStripShowsWhileTheTextGoesOnBelow)
{
    AddVoice();
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    for (const bool tall : {true, false})
    {
        SCOPED_TRACE(tall ? "tall text" : "short text");
        TaskTextReaderScript& screen = Start(tall ? text : "God made the sea.", {{"God", 0.0f, 1.0f}}, true);
        Run(0.3);
        const engine::Object* strip = screen.GetObject().FindChild("voButtonStrip");
        const engine::Object* cue = screen.GetObject().FindChild("moreTextCue");
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(cue->ActiveInHierarchy(), tall);
        if (tall)
        {
            const float half = strip->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
            EXPECT_NEAR(cue->Position().y, strip->Position().y, 0.5f) << "on the strip";
            // The voice button is 50 units across.
            EXPECT_GT(cue->Position().x, screen.voBtn->GetObject().Position().x + 25.0f)
                << "right of the button";
            EXPECT_LE(cue->Position().x, PelluviaController::ScreenWidth / 2.0f - half);
            screen.textViewer->SetScrollPos(screen.textViewer->ContenSize().y);
            Run(0.2);
            EXPECT_FALSE(cue->ActiveInHierarchy()) << "read to the end";
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

TEST_F(TaskTextReaderTest, TheVoiceOverPausesToTheChildsMarksAndDoesTheTaskWhenHeardToItsEnd)
{
    AddVoice();
    // A stored mark of the child's, shown whenever the voice-over is not playing.
    auto saved = std::make_unique<TaskFillBlanksResult>(1);
    saved->fills = {u"0:(1-1)"};
    saved->SetStatus(TaskResult::Status::Opened);
    LessonResult::AddTaskResult(task, std::move(saved), true);
    // Long enough that its top is not its end: only the voice does the task.
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    TaskTextReaderScript& screen =
        Start(text, {{"God", 0.0f, 1.0f}, {"made", 1.0f, 2.0f}, {"the", 2.0f, 3.0f}}, true);
    ASSERT_NE(screen.textViewer, nullptr);
    AudioControlBase& voice = *PelluviaController::voiceOverAudio;
    ASSERT_TRUE(voice.IsPlaying());
    ASSERT_NE(screen.voBtn.Get(), nullptr);
    EXPECT_EQ(screen.voBtn->ButtonType(), ButtonTypes::Pause);
    EXPECT_TRUE(screen.textViewer->HasFlag(TextViewer::DisableSelection))
        << "no marking while the voice reads";
    EXPECT_FALSE(Paragraphs(screen)[0].words[1].selected) << "the child's marks are hidden while it reads";

    screen.OnVOBtnClick();
    // The button's icon turns over 0.2 s.
    Run(0.4);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(screen.voBtn->ButtonType(), ButtonTypes::Play);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_FALSE(screen.textViewer->HasFlag(TextViewer::DisableSelection));
    EXPECT_TRUE(Paragraphs(screen)[0].words[1].selected) << "the child's marks come back on a pause";

    screen.OnVOBtnClick();
    Run(0.1);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(screen.wIdx, 0) << "the word search starts again from the first word";
    EXPECT_FALSE(Paragraphs(screen)[0].words[1].selected);
    ASSERT_TRUE(driver.StepUntil([&] { return !voice.IsPlaying(); }, frame, std::chrono::microseconds(500),
                                 std::chrono::seconds(10)));
    Run(0.4);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
    EXPECT_FALSE(screen.hasVoiceover);
    EXPECT_EQ(screen.voBtn->ButtonType(), ButtonTypes::Play);
    EXPECT_TRUE(Paragraphs(screen)[0].words[1].selected);
}

// Marks made during a pause are the child's own: playing the voice again hides them, and what
// comes back after it is what was stored before it played.
TEST_F(TaskTextReaderTest, MarksMadeDuringAPauseSurvivePlayingTheVoiceAgain)
{
    AddVoice();
    std::string text = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        text += "\nAnd the dry land, and all that lives on it.";
    TaskTextReaderScript& screen = Start(text, {{"God", 0.0f, 1.0f}}, true);
    ASSERT_NE(screen.textViewer, nullptr);
    AudioControlBase& voice = *PelluviaController::voiceOverAudio;
    ASSERT_TRUE(voice.IsPlaying());
    screen.OnVOBtnClick();
    Run(0.4);
    ASSERT_FALSE(voice.IsPlaying());
    screen.textViewer->SelectWords(Paragraphs(screen)[0], 2, 3);
    screen.OnVOBtnClick();
    Run(0.1);
    ASSERT_TRUE(voice.IsPlaying());
    const auto* stored = dynamic_cast<const TaskFillBlanksResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fills, std::vector<std::u16string>{u"0:(2-3)"});
    screen.OnVOBtnClick();
    Run(0.4);
    EXPECT_EQ(Selected(Paragraphs(screen)[0]), (std::vector<bool>{false, false, true, true}));
}

// The page follows the voice down a text taller than the view; a text that about fits the
// view stays where it is.
TEST_F(TaskTextReaderTest, TheViewFollowsTheVoiceOnlyOnATallText)
{
    std::string tall = "God made the sea.";
    for (int i = 0; i < 40; ++i)
        tall += "\nAnd the dry land, and all that lives on it.";
    tall += "\nAmen.";
    struct Case
    {
        std::string text;
        bool follows;
    };
    const Case cases[] = {{tall, true}, {"God made the sea.\nAmen.", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.follows ? "tall text" : "short text");
        TaskTextReaderScript& screen = Start(c.text, {{"Amen", 0.0f, 1.0f}});
        ASSERT_NE(screen.textViewer, nullptr);
        const float before = screen.textViewer->ScrollPosition();
        screen.HighlightTimestampWord(0.5f);
        ASSERT_FALSE(Lit(screen).empty());
        Run(0.4);
        if (c.follows)
            EXPECT_GT(screen.textViewer->ScrollPosition(), before + PelluviaController::ScreenHeight);
        else
            EXPECT_FLOAT_EQ(screen.textViewer->ScrollPosition(), before);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// Chinese writes no spaces between words: a mark there ends at its word, elsewhere it takes in
// the space after it.
TEST_F(TaskTextReaderTest, AMarkTakesInTheSpaceAfterItsWordExceptInChinese)
{
    // The app's languages and language come back whatever the outcome.
    struct Restore
    {
        std::vector<std::string> codes = Localization::availableLangShortCodes;
        std::string language = Settings::Language();
        ~Restore()
        {
            Localization::availableLangShortCodes = {language};
            Settings::SetLanguage(language);
            Localization::availableLangShortCodes = codes;
        }
    } restore;
    Localization::availableLangShortCodes = {"en", "zh"};
    float width[2] = {0.0f, 0.0f};
    const char* languages[] = {"en", "zh"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(languages[i]);
        Settings::SetLanguage(languages[i]);
        TaskTextReaderScript& screen = Start("God made the sea.");
        ASSERT_NE(screen.textViewer, nullptr);
        TextViewer::Paragraph& first = Paragraphs(screen)[0];
        screen.textViewer->SelectWords(first, 0, 0);
        ASSERT_EQ(first.markSelections.size(), 1u);
        const engine::Object* mark = first.markSelections[0].markSprite.Get();
        ASSERT_NE(mark, nullptr);
        const auto* panel = mark->GetComponent<PelSprite>();
        ASSERT_NE(panel, nullptr);
        width[i] = panel->Size().x;
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    EXPECT_GT(width[0], width[1] + 1.0f);
}

// A picture stands whole on the screen with room for text, whatever asset resolution the screen
// loaded: the 1536 set's 624 x 768 dove at 1280 x 720 would otherwise be taller than the screen
// and show only its wing tips above the bar. A picture is shrunk, never grown, and keeps its shape.
TEST_F(TaskTextReaderTest, APictureFitsTheTextWidthAndPartOfTheScreenHeight)
{
    struct Case
    {
        float screenW, screenH, textureW, textureH;
    };
    const Case cases[] = {
        {1280.0f, 720.0f, 624.0f, 768.0f},  {1280.0f, 720.0f, 312.0f, 384.0f},
        {1280.0f, 720.0f, 1600.0f, 400.0f}, {1280.0f, 720.0f, 200.0f, 100.0f},
        {720.0f, 1280.0f, 624.0f, 768.0f},  {720.0f, 1280.0f, 1600.0f, 400.0f},
        {720.0f, 1280.0f, 300.0f, 1500.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.textureW) + "x" + std::to_string(c.textureH) + " on " +
                     std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        PelluviaController::ScreenWidth = c.screenW;
        PelluviaController::ScreenHeight = c.screenH;
        PelluviaController::safeAspect = c.screenW / c.screenH;
        PelluviaController::padding = c.screenH * 0.5f * 0.025f;
        const engine::Vec2 size = TaskTextReaderScript::PictureSize(c.textureW, c.textureH);
        EXPECT_LE(size.x, TaskTextReaderScript::ContentWidth() + 0.01f);
        EXPECT_LE(size.y, c.screenH * TaskTextReaderScript::pictureHeightShare + 0.01f);
        EXPECT_LE(size.x, c.textureW + 0.01f) << "never grown";
        EXPECT_NEAR(size.x / size.y, c.textureW / c.textureH, 0.01f);
        EXPECT_TRUE(size.x >= TaskTextReaderScript::ContentWidth() - 0.5f ||
                    size.y >= c.screenH * TaskTextReaderScript::pictureHeightShare - 0.5f ||
                    size.x >= c.textureW - 0.01f)
            << "shrunk no more than it must";
    }
    // The two asset sets of one picture show alike on a landscape screen.
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::safeAspect = 1280.0f / 720.0f;
    EXPECT_NEAR(TaskTextReaderScript::PictureSize(624.0f, 768.0f).y,
                TaskTextReaderScript::PictureSize(312.0f, 384.0f).y, 0.5f);
}

// The page follows the voice and centres each spoken word, so its lines stop anywhere against
// the bottom clip (the voice button's strip, or the navigation bar): a line the clip's edge
// would cut in half is covered whole in the page's colour instead, and the lines above it stay
// in sight.
TEST_F(TaskTextReaderTest, NoLineShowsCutByTheBottomClip)
{
    // The app's window is safe to its edges; the bottom clip reaches the screen's bottom.
    const float unsafe = PelluviaController::ScreenHeightUnSafe;
    PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
    for (const bool withVoice : {true, false})
    {
        SCOPED_TRACE(withVoice ? "voice button strip" : "navigation bar");
        if (withVoice) AddVoice();
        std::string text = "God made the sea.";
        for (int i = 0; i < 40; ++i)
            text += "\nAnd the dry land, and all the animals that live on it, great and small.";
        TaskTextReaderScript& screen = Start(text, {{"God", 0.0f, 1.0f}}, withVoice);
        ASSERT_NE(screen.textViewer, nullptr);
        ScrollingHelper* helper = screen.textViewer->Scroller();
        ASSERT_NE(helper, nullptr);
        const engine::DepthMask* mask = helper->BottomMask();
        ASSERT_NE(mask, nullptr);
        // The clip hangs from its top edge.
        const float clipTop = mask->GetObject().Position().y;
        bool covered = false;
        for (int step = 0; step < 24; ++step)
        {
            const float at = 100.0f + 9.0f * static_cast<float>(step);
            screen.textViewer->SetScrollPos(at);
            Run(0.05);
            // Where the text stops showing: the clip's top, or the top of the cover above it.
            float edge = clipTop;
            if (const engine::Object* cover = screen.GetObject().FindChild("cutLineCover");
                cover && cover->ActiveInHierarchy())
            {
                EXPECT_NEAR(cover->Position().y - cover->LocalScale().y / 2.0f, clipTop, 0.5f)
                    << "the cover stands on the clip";
                edge = cover->Position().y + cover->LocalScale().y / 2.0f;
                covered = true;
            }
            float lineHeight = 0.0f;
            for (const TextViewer::Paragraph& paragraph : Paragraphs(screen))
            {
                const engine::Object* obj = paragraph.obj.Get();
                if (paragraph.type != TextViewer::ParagraphType::Text || !obj || !obj->Parent()) continue;
                for (const TextViewer::ParagraphWord& word : paragraph.words)
                    for (const engine::Bounds& box : word.boundsList)
                    {
                        const float top = obj->Parent()->TransformPoint({0.0f, box.Max().y, 0.0f}).y;
                        const float bottom = obj->Parent()->TransformPoint({0.0f, box.Min().y, 0.0f}).y;
                        lineHeight = std::max(lineHeight, top - bottom);
                        EXPECT_FALSE(bottom < edge - 1.0f && top > edge + 1.0f)
                            << "a line from " << bottom << " to " << top << " cut at " << edge
                            << " at scroll position " << at;
                    }
            }
            EXPECT_LE(edge, clipTop + lineHeight + 1.0f) << "only the cut line is covered";
        }
        EXPECT_TRUE(covered) << "some scroll position stops a line at the clip";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    PelluviaController::ScreenHeightUnSafe = unsafe;
}

} // namespace
} // namespace pelluvia::test
