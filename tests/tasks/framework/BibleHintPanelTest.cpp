#include "tasks/framework/BibleHintPanel.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/BibleVerse.h"
#include "scores/AchievementsHandler.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/reading/TextViewer.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLinkObjsController.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Part = BibleHintPanel::BiblePart;
using StateOfShow = DraggingHandler::StateOfShow;

BibleVerse Verse(int id, std::u16string reference, std::u16string text, std::string audioPath = "")
{
    BibleVerse verse;
    verse.id = id;
    verse.reference = std::move(reference);
    verse.text = std::move(text);
    verse.audioPath = std::move(audioPath);
    return verse;
}

HintsPanel::HintProp BibleHint(std::u16string text, std::u16string reference, float voStart = 0.0f,
                               float voEnd = 0.0f)
{
    HintsPanel::HintProp hint;
    hint.name = HintsPanel::HintButtonName::BibleHint;
    hint.text = std::move(text);
    hint.bibleReference = std::move(reference);
    hint.voStart = voStart;
    hint.voEnd = voEnd;
    return hint;
}

// The lost sheep in two verses, each with a reference.
const std::vector<BibleVerse>& Story()
{
    static const std::vector<BibleVerse> story = {
        Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep and loses one of them."),
        Verse(2, u"Luke 15:5-6",
              u"And when he finds it, he joyfully puts it on his shoulders and goes home."),
    };
    return story;
}

// Verses enough to make the text much taller than a compact panel.
std::vector<BibleVerse> LongStory()
{
    std::vector<BibleVerse> verses;
    for (int i = 1; i <= 14; ++i)
        verses.push_back(Verse(i, u"Psalm 119:" + engine::Utf::ToUtf16(std::to_string(i)),
                               u"Blessed are those whose ways are blameless, who walk according to the law "
                               u"of the Lord. Blessed are those who keep his statutes and seek him with all "
                               u"their heart."));
    return verses;
}

class BibleHintPanelTest : public FrameworkTest
{
protected:
    static constexpr float height = 300.0f;

    void SetUp() override
    {
        FrameworkTest::SetUp();
        lesson->keyVerses.clear();
        lesson->bibleTexts.clear();
        lesson->_forceShowBibleTextId = -1;
        lesson->audiosPath = "/lessons/audios/12/";
        task->hintsProp.clear();
    }

    BibleHintPanel& Build(int flags, std::string iconPath, std::u16string title = u"The lost sheep")
    {
        lesson->title = std::move(title);
        lesson->iconPath = std::move(iconPath);
        BibleHintPanel* panel = BibleHintPanel::Instance();
        EXPECT_NE(panel, nullptr);
        panel->currTask = task;
        panel->CreateObj(taskObject, 0.0f, height, engine::Color{1, 1, 1, 1}, flags, 100.0f);
        return *panel;
    }

    // Sets one verse, which builds the text view.
    static TextViewer& ShowVerse(BibleHintPanel& panel)
    {
        BibleVerse verse;
        verse.id = 1;
        verse.reference = u"Luke 15:4";
        verse.text = u"Suppose one of you has a hundred sheep and loses one of them.";
        panel.SetBibleTexts({verse}, {}, u"", u"");
        TextViewer* viewer = panel.GetTextViewer();
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    static IPelText* TextNamed(BibleHintPanel& panel, std::string_view name)
    {
        engine::Object* object = panel.GetObject().FindDeep(name);
        return object ? object->GetComponent<IPelText>() : nullptr;
    }

    // The title's box and the close button's left side across the title row (centred on the
    // panel), in the row's units.
    struct TitleRow
    {
        float boxLeft;
        float boxRight;
        float closeLeft;
    };
    static TitleRow TitleRowOf(BibleHintPanel& panel, const IPelText& title)
    {
        ButtonS_UI* close = panel.CloseButton();
        EXPECT_NE(close, nullptr);
        const float x = title.Object().LocalPosition().x;
        const float half = title.TextContainerSize().x / 2;
        const float closeLeft =
            close ? close->GetObject().LocalPosition().x - close->ButtonWidth() / 2 : 0.0f;
        return {x - half, x + half, closeLeft};
    }

    // Slides the panel in and waits for the end of the slide.
    void Open(BibleHintPanel& panel)
    {
        panel.ShowPanel(0.3f);
        Run(0.5);
        ASSERT_EQ(panel.State(), StateOfShow::Shown);
    }

    void Close(BibleHintPanel& panel)
    {
        panel.HidePanel(0.3f);
        Run(0.5);
        ASSERT_EQ(panel.State(), StateOfShow::Hidden);
    }

    // The sound control and the task's and the Bible's voice-over players, as start-up builds
    // them.
    void BuildPlayers()
    {
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        PelluviaController::soundControl = audio.AddComponent<AudioSoundControl>();
        for (auto* channel :
             {&PelluviaController::voiceOverAudio, &PelluviaController::voiceOverAudio4BibleHint})
        {
            auto& player = audio.AddComponent<AudioControlBase>();
            player.audioKind = AudioControlBase::AudioKind::Voiceover;
            *channel = player;
        }
    }

    // Stores an audio fixture as a recording of the lesson ("tone" 0.5 s, "stream" 4 s).
    void WriteAudio(std::string_view name, std::string_view fixture)
    {
        const std::string file = fixture == "tone" ? "tone-22050-mono.ogg" : "stream-4s.ogg";
        std::ifstream in(::test::FixturePath("audio", file), std::ios::binary);
        WriteData("/lessons/audios/12/" + std::string(name),
                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    static AudioControlBase& BibleVoice() { return *PelluviaController::voiceOverAudio4BibleHint; }
    static StreamingAudioSourceInterop* BibleSource() { return BibleVoice().audioSource().get(); }

    // Steps frames until done, giving the loading workers real time; false after 10 s.
    bool Until(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, frame, std::chrono::microseconds(300), std::chrono::seconds(10));
    }

    // Waits until the recording of `path` (relative to the lesson's audio folder) is the player's.
    bool WaitForAudio(BibleHintPanel& panel, const std::string& path)
    {
        return Until(
            [&]
            {
                const StreamingAudioSourceInterop* source = BibleSource();
                return panel.AudioPath() == lesson->audiosPath + path && source && source->duration() > 0.0;
            });
    }

    static std::vector<const AnalyticsClient::Event*> Events(std::string_view name)
    {
        std::vector<const AnalyticsClient::Event*> found;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == name) found.push_back(&event);
        return found;
    }

    static std::optional<AnalyticsClient::Value> Property(const AnalyticsClient::Event& event,
                                                          std::string_view key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key) return value;
        return std::nullopt;
    }

    // The "warning" events of this key, by their texts.
    static std::vector<std::string> Warnings(std::string_view text)
    {
        std::vector<std::string> found;
        for (const AnalyticsClient::Event* event : Events("warning"))
            if (EventProperty(*event, "text") == text)
                found.push_back(EventProperty(*event, "key") + ": " + EventProperty(*event, "addText"));
        return found;
    }

    static std::u16string Heading(std::string_view key)
    {
        return engine::Utf::ToUtf16(Localization::Translate(key)) + u":\n";
    }

    void TearDown() override
    {
        BibleHintPanel::DestroyInstance();
        FrameworkTest::TearDown();
    }
};

TEST_F(BibleHintPanelTest, TheLessonTitleRowTakesSeventyUnitsOffTheText)
{
    BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, "");
    const float p = PelluviaController::padding;
    EXPECT_FLOAT_EQ(ShowVerse(panel).ViewSize().y, height - p - BibleHintPanel::BottomStrip() - 70.0f);
    engine::Object* row = panel.GetObject().FindDeep("Title");
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->LocalPosition().y, (height - 70.0f) / 2);
    IPelText* title = TextNamed(panel, "TitleText");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), u"The lost sheep");
}

TEST_F(BibleHintPanelTest, WithoutTheFlagThereIsNoTitleRow)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    EXPECT_FLOAT_EQ(ShowVerse(panel).ViewSize().y,
                    height - PelluviaController::padding - BibleHintPanel::BottomStrip());
    EXPECT_EQ(panel.GetObject().FindDeep("Title"), nullptr);
}

// The title stands centred alone and beside the icon, left aligned, in the room the icon leaves.
TEST_F(BibleHintPanelTest, TheTitleMakesRoomForTheLessonIcon)
{
    struct Case
    {
        std::string iconPath;
        int alignment;
        float leftEdge; // from the panel's left edge
    };
    const float p = PelluviaController::padding;
    for (const Case& c : {Case{"", 4, 0.0f}, Case{"/lessons/icons/12.png", 3, p + 63.0f + 4 * p}})
    {
        SCOPED_TRACE(c.iconPath);
        BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, c.iconPath);
        IPelText* title = TextNamed(panel, "TitleText");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Alignment(), c.alignment);
        // In the title row's frame (centred on the panel): the title's box ends before the close
        // button in the top right corner, so a right-aligned title never runs into it; a centred
        // one stays centred on the panel.
        ASSERT_NE(panel.CloseButton(), nullptr);
        const auto [boxLeft, boxRight, closeLeft] = TitleRowOf(panel, *title);
        EXPECT_LT(boxRight, closeLeft);
        if (c.leftEdge > 0.0f)
            EXPECT_NEAR(boxLeft, c.leftEdge - panel.Size().x / 2, 0.01f);
        else
            EXPECT_NEAR(boxLeft + boxRight, 0.0f, 0.01f);
        BibleHintPanel::DestroyInstance();
        driver.Step(frame);
    }
}

// A right-to-left title starts at the right: its icon stands left of the close button, as far
// from it as a left-to-right title's icon stands from the panel's left edge, the title's box keeps
// a padding clear of the icon, and the title's box takes the panel's left side up to where a
// left-to-right title's icon starts.
TEST_F(BibleHintPanelTest, ARightToLeftTitleLeavesItsIconsRoomBesideTheCloseButton)
{
    const float p = PelluviaController::padding;
    const std::string iconPath = "/lessons/icons/12.png";
    engine::Texture picture(63, 63);
    picture.Fill(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_TRUE(Storage::WriteBytes(iconPath, engine::ImageCodec::EncodePng(picture)));
    // The icon's left and right edges across the title row, once its picture has arrived.
    const auto iconEdges = [&](BibleHintPanel& panel) -> std::pair<float, float>
    {
        engine::Object* icon = nullptr;
        engine::Object* row = panel.GetObject().FindDeep("Title");
        EXPECT_TRUE(row && Until([&] { return (icon = row->FindChild("icon")) != nullptr; }));
        if (!icon || !icon->GetComponent<PelSprite>()) return {0.0f, 0.0f};
        const float x = icon->LocalPosition().x;
        const float half = icon->GetComponent<PelSprite>()->Size().x / 2;
        return {x - half, x + half};
    };

    const float leftToRightMargin = iconEdges(Build(BibleHintPanel::LessonTitle, iconPath)).first +
                                    BibleHintPanel::Instance()->Size().x / 2;
    BibleHintPanel::DestroyInstance();
    driver.Step(frame);

    BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, iconPath,
                                  u"\u0627\u0644\u0643\u0644\u0645\u0627\u062a "
                                  u"\u0627\u0644\u0645\u062a\u0642\u0627\u0637\u0639\u0629");
    IPelText* title = TextNamed(panel, "TitleText");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->IsRightToLeftAt(0));
    ASSERT_NE(panel.CloseButton(), nullptr);
    const auto [boxLeft, boxRight, closeLeft] = TitleRowOf(panel, *title);
    const auto [iconLeft, iconRight] = iconEdges(panel);
    EXPECT_GE(closeLeft - iconRight, leftToRightMargin - 0.01f) << "the icon stands clear of the button";
    EXPECT_LE(boxRight, iconLeft - p) << "the title stands clear of the icon";
    EXPECT_LE(boxLeft, -panel.Size().x / 2 + leftToRightMargin + 0.01f)
        << "the left side is the title's, as far as a left-to-right icon reaches";
}

// The heading colour tags "***~RRGGBBAA~" with their colour left out ("***~~"); every tag must be
// eight upper-case hex digits, opaque (FF), so the heading reads on the white panel.
std::u16string WithoutHeadingColour(std::u16string text)
{
    for (std::size_t at = text.find(u"***~"); at != std::u16string::npos; at = text.find(u"***~", at + 1))
    {
        const std::u16string hex = text.substr(at + 4, 8);
        EXPECT_EQ(text.substr(at + 12, 1), u"~") << engine::Utf::ToUtf8(text);
        for (char16_t c : hex)
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << engine::Utf::ToUtf8(hex);
        EXPECT_EQ(hex.substr(6), u"FF");
        text.erase(at + 4, 8);
    }
    return text;
}

// Key verses come first under their heading; the story gets its heading only after key verses;
// blank verses add nothing; a verse without reference has no reference line; the parts count the
// text lines before them, headings and reference lines left out.
TEST_F(BibleHintPanelTest, TheTextIsBuiltFromKeyVersesAndVerses)
{
    struct Case
    {
        const char* what;
        std::vector<BibleVerse> keyVerses;
        std::vector<BibleVerse> verses;
        std::u16string text;
        std::vector<Part> parts;
    };
    const std::u16string key = u"***~~" + Heading("KeyVerse");
    const std::u16string story = u"***~~" + Heading("BibleStory2");
    const Case cases[] = {
        {"verses only: no headings",
         {},
         {Verse(1, u"Luke 15:4", u"One sheep.", "a.ogg"), Verse(2, u"Luke 15:5", u"Found it.\nHome.")},
         u">##Luke 15:4\nOne sheep.\n>##Luke 15:5\nFound it.\nHome.\n",
         {{1, 0, "a.ogg", u"Luke 15:4"}, {2, 1, "", u"Luke 15:5"}}},
        {"key verses and story",
         {Verse(7, u"Luke 15:7", u"More joy in heaven.")},
         {Verse(1, u"Luke 15:4", u"One sheep.")},
         key + u">##Luke 15:7\nMore joy in heaven.\n" + story + u">##Luke 15:4\nOne sheep.\n",
         {{7, 0, "", u"Luke 15:7"}, {1, 1, "", u"Luke 15:4"}}},
        {"key verses and a blank story: no story heading",
         {Verse(7, u"Luke 15:7", u"More joy in heaven.")},
         {Verse(1, u"Luke 15:4", u"  \n ")},
         key + u">##Luke 15:7\nMore joy in heaven.\n",
         {{7, 0, "", u"Luke 15:7"}}},
        {"blank verses and a verse without reference",
         {},
         {Verse(1, u"Luke 15:3", u""), Verse(2, u"", u"Jesus told them.\n\nA parable."),
          Verse(3, u"Luke 15:4", u"One sheep.")},
         u"Jesus told them.\n\nA parable.\n>##Luke 15:4\nOne sheep.\n",
         {{2, 0, "", u""}, {3, 2, "", u"Luke 15:4"}}},
        {"nothing", {}, {}, u"", {}},
    };
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        panel.SetBibleTexts(c.verses, c.keyVerses, u"", u"");
        EXPECT_EQ(engine::Utf::ToUtf8(WithoutHeadingColour(panel.Text())), engine::Utf::ToUtf8(c.text));
        EXPECT_EQ(panel.Parts(), c.parts);
        EXPECT_NE(panel.GetTextViewer(), nullptr);
    }
}

// The verse count is checked against the lesson's only on a screen without task.
TEST_F(BibleHintPanelTest, AVerseCountThatDiffersFromTheLessonsIsReportedWithoutTask)
{
    struct Case
    {
        const char* what;
        bool withTask;
        int lessonCount;
        bool reported;
    };
    for (const Case& c :
         {Case{"no task, two of three", false, 3, true}, Case{"no task, two of two", false, 2, false},
          Case{"a task, two of three", true, 3, false}})
    {
        SCOPED_TRACE(c.what);
        AnalyticsClient::Instance().ResetForTests();
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        panel.currTask = c.withTask ? task : nullptr;
        lesson->biblVersesCount = c.lessonCount;
        panel.SetBibleTexts(Story(), {Verse(7, u"Luke 15:7", u"   ")}, u"", u"");
        EXPECT_EQ(Warnings("Bible texts number not match"),
                  c.reported ? std::vector<std::string>{"12: Bible texts number not match source lang"}
                             : std::vector<std::string>{});
        BibleHintPanel::DestroyInstance();
    }
}

// The passage of a Bible hint or link is marked where it stands; when most of its words are
// missing or the text has no part of the hint's book, it is appended as an extra part, and a
// passage the view cannot mark completely is a developer warning with the task id.
TEST_F(BibleHintPanelTest, AHintsPassageIsMarkedOrAppendedAsAnExtraPart)
{
    struct Case
    {
        const char* what;
        std::vector<HintsPanel::HintProp> hints;
        std::u16string search;
        std::u16string reference;
        std::u16string highlight;
        std::u16string extraPart;
        std::optional<Part> extra;
        int markedPart;
        std::string warning;
    };
    const Case cases[] = {
        {"the hint's passage stands in its verse",
         {BibleHint(u"he joyfully puts it on his shoulders {Luke 15:5-6}", u"Luke 15:5-6")},
         u"",
         u"Luke 15:5-6",
         u"he joyfully puts it on his shoulders",
         u"",
         std::nullopt,
         1,
         ""},
        {"a word of the passage is missing: marked, and the word is named",
         {BibleHint(u"he joyfully puts it on his shoulders and goes homeward {Luke 15:5-6}", u"Luke 15:5-6")},
         u"",
         u"Luke 15:5-6",
         u"he joyfully puts it on his shoulders and goes homeward",
         u"",
         std::nullopt,
         1,
         "1: Bible hint panel: Word not found = 'homeward;' taskId = 1"},
        {"seven of ten words found is enough: marked, no extra part",
         {BibleHint(u"he joyfully puts it on his shoulders quietly zebras xylophones {Luke 15:5-6}",
                    u"Luke 15:5-6")},
         u"",
         u"Luke 15:5-6",
         u"he joyfully puts it on his shoulders quietly zebras xylophones",
         u"",
         std::nullopt,
         1,
         "1: Bible hint panel: Word not found = 'quietly;zebras;xylophones;' taskId = 1"},
        {"the passage is not in the text",
         {BibleHint(u"The Lord is my shepherd, I shall not want.\n{Psalm 23:1}", u"Psalm 23:1")},
         u"",
         u"Psalm 23:1",
         u"The Lord is my shepherd, I shall not want.",
         u"##Psalm 23:1\nThe Lord is my shepherd, I shall not want.\n",
         Part{0, 2, "", u"Psalm 23:1"},
         2,
         ""},
        {"the words stand in the text, but under another book",
         {BibleHint(u"he joyfully puts it on his shoulders {Matthew 18:13}", u"Matthew 18:13")},
         u"",
         u"Matthew 18:13",
         u"he joyfully puts it on his shoulders",
         u"##Matthew 18:13\nhe joyfully puts it on his shoulders\n",
         Part{0, 2, "", u"Matthew 18:13"},
         1,
         ""},
        {"a link that matches no hint: an empty extra part, and nothing to mark",
         {BibleHint(u"he joyfully puts it on his shoulders {Luke 15:5-6}", u"Luke 15:5-6")},
         u"The Lord is my shepherd",
         u"Psalm 23:1",
         u"The Lord is my shepherd",
         u"##\n\n",
         Part{0, 2, "", u""},
         -1,
         "1: Bible hint panel: Not a single word not found! taskId = 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnalyticsClient::Instance().ResetForTests();
        task->hintsProp = c.hints;
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        panel.SetBibleTexts(Story(), {}, c.search, c.reference);
        EXPECT_EQ(engine::Utf::ToUtf8(panel.TextForHighlight()), engine::Utf::ToUtf8(c.highlight));
        const std::u16string story =
            u">##Luke 15:4\n" + Story()[0].text + u"\n>##Luke 15:5-6\n" + Story()[1].text + u"\n";
        EXPECT_EQ(engine::Utf::ToUtf8(panel.Text()), engine::Utf::ToUtf8(story + c.extraPart));
        ASSERT_EQ(panel.Parts().size(), c.extra ? 3u : 2u);
        if (c.extra)
        {
            EXPECT_EQ(panel.Parts()[2], *c.extra);
        }
        EXPECT_EQ(panel.GetBiblePartIdxFromSelection(), c.markedPart);
        EXPECT_EQ(panel.BiblePartIdx(), c.markedPart);
        EXPECT_EQ(Warnings("NoMatchInBibleText"),
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        BibleHintPanel::DestroyInstance();
    }
}

// A hint matches by kind and by its reference, read with plain spaces and hyphens; the last
// match sets the voice-over span, and a fill without match keeps the span it had.
TEST_F(BibleHintPanelTest, TheLastBibleHintOfTheReferenceSetsTheSpan)
{
    HintsPanel::HintProp text =
        BibleHint(u"he joyfully puts it on his shoulders {Luke 15:5-6}", u"Luke 15:5-6", 9, 9);
    text.name = HintsPanel::HintButtonName::HelpText;
    task->hintsProp = {
        text,
        BibleHint(u"he finds it {Luke 15:5-6}", u"Luke\u00A015:5\u20106", 1.0f, 2.0f),
        BibleHint(u"", u"Luke 15:5-6", 7, 7),
        BibleHint(u"he joyfully puts it on his shoulders {Luke 15:5-6}", u"Luke 15:5\u20106", 1.5f, 3.0f),
        BibleHint(u"one of you has a hundred sheep {Luke 15:4}", u"Luke 15:4", 5, 6),
    };
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(Story(), {}, u"", u"Luke 15:5-6");
    EXPECT_EQ(engine::Utf::ToUtf8(panel.TextForHighlight()), "he joyfully puts it on his shoulders");
    EXPECT_FLOAT_EQ(panel.VoStart(), 1.5f);
    EXPECT_FLOAT_EQ(panel.VoEnd(), 3.0f);

    panel.SetBibleTexts(Story(), {}, u"a hundred sheep", u"Mark 2:1");
    EXPECT_EQ(engine::Utf::ToUtf8(panel.TextForHighlight()), "a hundred sheep");
    EXPECT_FLOAT_EQ(panel.VoStart(), 1.5f);
    EXPECT_FLOAT_EQ(panel.VoEnd(), 3.0f);
}

// Filled for the task, the panel marks the display text of the task's first Bible hint: the text
// before the first brace, without the line break before it, trimmed.
TEST_F(BibleHintPanelTest, TheTasksFirstBibleHintGivesThePassage)
{
    struct Case
    {
        std::u16string hintText;
        std::u16string highlight;
    };
    const Case cases[] = {
        {u"he finds it {Luke 15:5-6}", u"he finds it"},
        {u"  he finds it\n{Luke 15:5-6}", u"he finds it"},
        {u"{Luke 15:5-6} he finds it", u""},
        {u"he finds it", u"he finds it"},
        {u"", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.hintText));
        HintsPanel::HintProp first = BibleHint(c.hintText, u"");
        HintsPanel::HintProp second = BibleHint(u"a hundred sheep {Luke 15:4}", u"");
        HintsPanel::HintProp help = BibleHint(u"one of them {Luke 15:4}", u"");
        help.name = HintsPanel::HintButtonName::HelpText;
        task->hintsProp = {help, first, second};
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        panel.SetBibleTexts(Story());
        EXPECT_EQ(engine::Utf::ToUtf8(panel.TextForHighlight()), engine::Utf::ToUtf8(c.highlight));
        BibleHintPanel::DestroyInstance();
    }
}

// The words of a passage in another script count as found, so a Russian passage that stands in
// the text needs no extra part.
TEST_F(BibleHintPanelTest, APassageInCyrillicIsFoundInTheText)
{
    task->hintsProp = {BibleHint(u"радостно возьмёт её на плечи свои {Лк 15:5}", u"Лк 15:5")};
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts({Verse(1, u"Лк 15:5", u"А найдя, радостно возьмёт её на плечи свои и придёт домой.")},
                        {}, u"", u"Лк 15:5");
    EXPECT_EQ(panel.Parts().size(), 1u);
    EXPECT_EQ(panel.BiblePartIdx(), 0);
    EXPECT_TRUE(Warnings("NoMatchInBibleText").empty());
}

// A part is scrolled to the top of the view (2 padding units below its edge) only when the text
// is taller than the view; parts outside the list change nothing.
TEST_F(BibleHintPanelTest, ScrollingToAPartBringsItsFirstLineToTheTop)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(LongStory(), {}, u"", u"");
    Open(panel);
    TextViewer* viewer = panel.GetTextViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_LT(viewer->ViewSize().y, 0.95f * viewer->ContenSize().y);
    const auto topOf = [&](int part)
    {
        const auto& paragraph =
            viewer->ParagraphsList()[static_cast<std::size_t>(panel.Parts()[part].paragraphIdx)];
        return paragraph.words.front().boundsList.front().Max().y;
    };
    const float p = PelluviaController::padding;
    panel.ScrollToBiblePart(5);
    Run(0.5);
    EXPECT_NEAR(viewer->ScrollPosition(), -2 * p - topOf(5), 0.5f);
    for (int outside : {-1, 14})
    {
        panel.ScrollToBiblePart(outside);
        Run(0.5);
        EXPECT_NEAR(viewer->ScrollPosition(), -2 * p - topOf(5), 0.5f) << outside;
    }

    BibleHintPanel::DestroyInstance();
    BibleHintPanel& shortPanel = Build(BibleHintPanel::None, "");
    shortPanel.SetBibleTexts({Story()[1]}, {}, u"", u"");
    Open(shortPanel);
    viewer = shortPanel.GetTextViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_GE(viewer->ViewSize().y, 0.95f * viewer->ContenSize().y);
    shortPanel.ScrollToBiblePart(0);
    Run(0.5);
    EXPECT_FLOAT_EQ(viewer->ScrollPosition(), 0.0f);
}

// Shown after having been hidden, a panel asked to scroll to the lesson's forced part brings the
// first part of that id to the top.
TEST_F(BibleHintPanelTest, TheLessonsForcedPartIsScrolledToWhenShown)
{
    for (const int flags : {int(BibleHintPanel::ScrollToPart), int(BibleHintPanel::None)})
    {
        SCOPED_TRACE(flags);
        lesson->_forceShowBibleTextId = 9;
        BibleHintPanel& panel = Build(flags, "");
        panel.SetBibleTexts(LongStory(), {}, u"", u"");
        TextViewer* viewer = panel.GetTextViewer();
        ASSERT_NE(viewer, nullptr);
        const auto& paragraph =
            viewer->ParagraphsList()[static_cast<std::size_t>(panel.Parts()[8].paragraphIdx)];
        const float target =
            -2 * PelluviaController::padding - paragraph.words.front().boundsList.front().Max().y;
        Open(panel);
        Run(0.5);
        if (flags == BibleHintPanel::ScrollToPart)
            EXPECT_NEAR(viewer->ScrollPosition(), target, 0.5f);
        else
            EXPECT_LT(viewer->ScrollPosition(), target / 2);
        BibleHintPanel::DestroyInstance();
    }
}

class BibleHintPanelVoiceTest : public BibleHintPanelTest
{
protected:
    void SetUp() override
    {
        BibleHintPanelTest::SetUp();
        BuildPlayers();
    }

    // Parts 0..3: a, b, none, c; each recording lasts 0.5 s.
    static std::vector<BibleVerse> VoicedStory()
    {
        return {
            Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep.", "a.ogg"),
            Verse(2, u"Luke 15:5", u"And when he finds it, he joyfully puts it on his shoulders.", "b.ogg"),
            Verse(3, u"Luke 15:6", u"And goes home."),
            Verse(4, u"Luke 15:7", u"There will be more joy in heaven.", "c.ogg")};
    }

    void WriteTones()
    {
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
            WriteAudio(name, "tone");
    }
};

// The first part's recording is loaded without playing; the play button comes in once it is
// there, and a part without recording keeps the one loaded.
TEST_F(BibleHintPanelVoiceTest, APartsVoiceOverIsLoadedAndEnablesThePlayButton)
{
    WriteTones();
    BibleHintPanel& panel = Build(BibleHintPanel::PlayAllParts, "");
    panel.SetBibleTexts(VoicedStory(), {}, u"", u"");
    ASSERT_NE(panel.PlayButton(), nullptr);
    EXPECT_FALSE(panel.PlayButton()->Enabled());
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    EXPECT_TRUE(panel.PlayButton()->Enabled());
    EXPECT_TRUE(panel.HasVoiceover());
    EXPECT_FALSE(BibleVoice().IsPlaying());
    EXPECT_EQ(panel.BiblePartIdx(), 0);

    StreamingAudioSourceInterop* loaded = BibleSource();
    panel.LoadVoicoverForBiblePart(2, false, false);
    Run(0.2);
    EXPECT_EQ(panel.AudioPath(), lesson->audiosPath + "a.ogg");
    EXPECT_EQ(BibleSource(), loaded);
    EXPECT_TRUE(panel.PlayButton()->Enabled());

    Open(panel);
    Run(0.5);
    EXPECT_NEAR(panel.PlayButton()->GetObject().LocalScale().x, 1.0f, 1e-3f);
}

// A recording that cannot be loaded leaves the player without source and the button disabled.
TEST_F(BibleHintPanelVoiceTest, AMissingRecordingLeavesThePlayButtonDisabled)
{
    WriteData("/lessons/audios/12/a.ogg", "not a recording");
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    bool answered = false;
    panel.SetBibleTexts(VoicedStory(), {}, u"", u"");
    Storage::GetAudioSource("/lessons/audios/12/a.ogg",
                            [&](std::unique_ptr<engine::AudioClip>) { answered = true; });
    ASSERT_TRUE(Until([&] { return answered; }));
    Run(0.2);
    EXPECT_EQ(BibleSource(), nullptr);
    EXPECT_FALSE(panel.PlayButton()->Enabled());
    EXPECT_FALSE(panel.HasVoiceover());
    panel.OnClickPlayBtn(0);
    EXPECT_FALSE(panel.IsPlayingBv());
}

// Play, pause and play again: the pause fades out and rewinds by the fade; the listening time
// counts what played, and the Bible voice-over pauses the task's own.
TEST_F(BibleHintPanelVoiceTest, PlayAndPauseRewindByTheFade)
{
    WriteAudio("a.ogg", "stream");
    WriteAudio("task.ogg", "stream");
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts({Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep.", "a.ogg")}, {},
                        u"", u"");
    // Without a marked passage no part is current yet.
    EXPECT_EQ(panel.BiblePartIdx(), -1);
    panel.LoadVoicoverForBiblePart(0, false, false);
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    AudioControlBase& taskVoice = *PelluviaController::voiceOverAudio;
    bool taskVoiceLoaded = false;
    Storage::GetAudioSource("/lessons/audios/12/task.ogg",
                            [&](std::unique_ptr<engine::AudioClip> clip)
                            {
                                auto source = std::make_shared<StreamingAudioSourceInterop>(
                                    "task.ogg", taskVoice.GetObject(), false);
                                source->SetClip(std::move(clip));
                                taskVoice.SetAudioSource(std::move(source));
                                taskVoice.PlayAudio(false);
                                taskVoiceLoaded = true;
                            });
    ASSERT_TRUE(Until([&] { return taskVoiceLoaded; }));
    ASSERT_TRUE(taskVoice.IsPlaying());
    Open(panel);

    panel.OnClickPlayBtn(0);
    EXPECT_TRUE(panel.IsPlayingBv());
    EXPECT_FALSE(taskVoice.IsPlaying());
    Run(1.0);
    // The button changes its icon in an animation of its own.
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Pause);
    const double before = BibleSource()->time();
    panel.OnClickPlayBtn(0);
    EXPECT_NEAR(panel.VoListenTime(), 1.0f, 0.05f);
    Run(1.0);
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Play);
    EXPECT_FALSE(BibleSource()->isPlaying());
    EXPECT_FALSE(panel.IsPlayingBv());
    // The fade plays on for 0.3 s, and the rewind takes them back.
    EXPECT_NEAR(BibleSource()->time(), before, 0.05);

    panel.OnClickPlayBtn(0);
    EXPECT_TRUE(panel.IsPlayingBv());
    Run(0.5);
    EXPECT_TRUE(BibleSource()->isPlaying());
    EXPECT_NEAR(BibleSource()->time(), before + 0.5, 0.05);
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Pause);
}

// Quick taps follow the player, not the button's icon animation: a pause right after play
// pauses, a tap during its fade waits, and the next tap plays again.
TEST_F(BibleHintPanelVoiceTest, QuickTapsKeepTheButtonInStepWithThePlayer)
{
    WriteAudio("a.ogg", "stream");
    BibleHintPanel& panel = Build(BibleHintPanel::PlayAllParts, "");
    panel.SetBibleTexts({Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep.", "a.ogg")}, {},
                        u"", u"");
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    Open(panel);
    panel.OnClickPlayBtn(0);
    Run(0.1);
    panel.OnClickPlayBtn(0);
    Run(0.1);
    panel.OnClickPlayBtn(0);
    Run(1.0);
    EXPECT_FALSE(BibleSource()->isPlaying());
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Play);
    panel.OnClickPlayBtn(0);
    Run(1.0);
    EXPECT_TRUE(BibleSource()->isPlaying());
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Pause);
}

// The hint's span limits the player: play starts at its beginning, and near its end the player
// pauses and rewinds to the beginning; a pause by the child in the last 0.3 s does the same.
TEST_F(BibleHintPanelVoiceTest, TheHintsSpanLimitsThePlayer)
{
    WriteAudio("a.ogg", "stream");
    task->hintsProp = {BibleHint(u"one of you has a hundred sheep {Luke 15:4}", u"Luke 15:4", 1.0f, 2.0f)};
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts({Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep.", "a.ogg")}, {},
                        u"", u"Luke 15:4");
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    Open(panel);
    panel.OnClickPlayBtn(0);
    EXPECT_NEAR(BibleSource()->time(), 1.0, 0.02);
    Run(0.5);
    EXPECT_TRUE(BibleSource()->isPlaying());
    Run(1.0);
    EXPECT_FALSE(BibleSource()->isPlaying());
    EXPECT_NEAR(BibleSource()->time(), 1.0, 0.02);
    EXPECT_EQ(panel.PlayButton()->ButtonType(), ButtonTypes::Play);

    struct Case
    {
        double pauseAt;
        double rewoundTo;
    };
    // The fade ends 0.3 s after the press: before the span's last 0.3 s it rewinds by the fade.
    for (const Case& c : {Case{1.2, 1.2}, Case{1.6, 1.0}})
    {
        SCOPED_TRACE(c.pauseAt);
        panel.OnClickPlayBtn(0);
        Run(c.pauseAt - BibleSource()->time());
        ASSERT_TRUE(BibleSource()->isPlaying());
        panel.OnClickPlayBtn(0);
        Run(1.0);
        EXPECT_FALSE(BibleSource()->isPlaying());
        EXPECT_NEAR(BibleSource()->time(), c.rewoundTo, 0.05);
    }
}

// Playing all parts goes on from part to part with a recording and stops after the last one:
// part 0 is loaded again without playing.
TEST_F(BibleHintPanelVoiceTest, PlayAllPartsStopsAfterTheLastVoicedPart)
{
    WriteTones();
    BibleHintPanel& panel = Build(BibleHintPanel::PlayAllParts, "");
    panel.SetBibleTexts(VoicedStory(), {}, u"", u"");
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    Open(panel);
    panel.OnClickPlayBtn(0);
    std::vector<int> played;
    ASSERT_TRUE(Until(
        [&]
        {
            if (panel.IsPlayingBv() && (played.empty() || played.back() != panel.BiblePartIdx()))
                played.push_back(panel.BiblePartIdx());
            return played.size() >= 3 && panel.BiblePartIdx() == 0;
        }));
    EXPECT_EQ(played, (std::vector<int>{0, 1, 3}));
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    Run(1.0);
    EXPECT_FALSE(panel.IsPlayingBv());
    EXPECT_FALSE(BibleVoice().IsPlaying());
    EXPECT_EQ(panel.BiblePartIdx(), 0);
    EXPECT_GT(panel.VoListenTime(), 1.2f);
}

// The previous and next voice-over parts skip parts without recording; the next part of the
// last one is part 0, and the buttons follow: no previous at the first, no next at the last.
TEST_F(BibleHintPanelVoiceTest, PreviousAndNextSkipPartsWithoutVoiceOver)
{
    for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
        WriteAudio(name, "stream");
    BibleHintPanel& panel = Build(BibleHintPanel::PlayAllParts, "");
    panel.SetBibleTexts(VoicedStory(), {}, u"", u"");
    struct Case
    {
        int part;
        int previous;
        int next;
    };
    for (const Case& c : {Case{0, -1, 1}, Case{1, 0, 3}, Case{2, 1, 3}, Case{3, 1, 0}})
    {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(panel.PrevVoiceoverPart(c.part), c.previous);
        EXPECT_EQ(panel.NextVoiceoverPart(c.part), c.next);
        panel.LoadVoicoverForBiblePart(c.part, false, false);
        EXPECT_EQ(panel.PrevButton()->Enabled(), c.previous >= 0);
        EXPECT_EQ(panel.NextButton()->Enabled(), c.next > 0);
    }

    // The buttons move part by part from the current one, playing what they reach.
    ASSERT_TRUE(WaitForAudio(panel, "c.ogg"));
    Open(panel);
    struct Press
    {
        int button;
        int part;
        const char* file;
    };
    for (const Press& press : {Press{1, 1, "b.ogg"}, Press{1, 3, "c.ogg"}, Press{-1, 1, "b.ogg"}})
    {
        SCOPED_TRACE(press.part);
        panel.OnClickPlayBtn(press.button);
        EXPECT_EQ(panel.BiblePartIdx(), press.part);
        ASSERT_TRUE(WaitForAudio(panel, press.file));
        ASSERT_TRUE(Until([&] { return panel.IsPlayingBv(); }));
    }
}

// While the panel is hidden (paused) the player's buttons do nothing; hiding the panel shrinks
// the play button away.
TEST_F(BibleHintPanelVoiceTest, ThePlayerIgnoresItsButtonsWhileHidden)
{
    WriteTones();
    BibleHintPanel& panel = Build(BibleHintPanel::PlayAllParts, "");
    panel.SetBibleTexts(VoicedStory(), {}, u"", u"");
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    ASSERT_TRUE(panel.IsPaused());
    panel.OnClickPlayBtn(0);
    panel.OnClickPlayBtn(1);
    EXPECT_FALSE(panel.IsPlayingBv());
    EXPECT_EQ(panel.BiblePartIdx(), 0);

    Open(panel);
    Close(panel);
    EXPECT_LT(panel.PlayButton()->GetObject().LocalScale().x, 0.01f);
}

// The event carries what the listening showed: "voPlaying" while the Bible voice-over plays and
// the listening time with one decimal once the panel has had voice-over.
TEST_F(BibleHintPanelVoiceTest, TheEventCarriesTheListeningTime)
{
    WriteAudio("a.ogg", "stream");
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts({Verse(1, u"Luke 15:4", u"Suppose one of you has a hundred sheep.", "a.ogg")}, {},
                        u"", u"");
    panel.LoadVoicoverForBiblePart(0, false, false);
    ASSERT_TRUE(WaitForAudio(panel, "a.ogg"));
    Open(panel);
    panel.OnClickPlayBtn(0);
    Run(1.5);
    panel.OnCloseClick();
    const auto events = Events("biblePanel");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(EventProperty(*events[0], "voPlaying"), "true");
    EXPECT_EQ(EventProperty(*events[0], "voListenTime"), "1.5");
}

// Each showing reports one "biblePanel" event, sent by the first of the close button, the
// slide-out and a navigation-bar button; a second ending of the same showing sends nothing.
TEST_F(BibleHintPanelTest, EachShowingSendsOneEventWithItsExitReason)
{
    struct Case
    {
        std::string exitReason;
        std::function<void(BibleHintPanel&)> end;
    };
    const Case cases[] = {
        {"panelClose", [](BibleHintPanel& panel) { panel.OnCloseClick(); }},
        {"panelSwipeOut", [](BibleHintPanel& panel) { panel.HidePanel(0.3f); }},
        {"navigation:Home",
         [](BibleHintPanel& panel)
         {
             panel.OnNaviButton("Home");
             panel.HidePanel(0.3f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.exitReason);
        AnalyticsClient::Instance().ResetForTests();
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        panel.SetBibleTexts(Story(), {}, u"", u"");
        panel.openReasonTag = "hint";
        Open(panel);
        Run(2.0);
        c.end(panel);
        Run(1.0);
        ASSERT_EQ(panel.State(), StateOfShow::Hidden);
        EXPECT_EQ(panel.openReasonTag, "");
        const auto events = Events("biblePanel");
        ASSERT_EQ(events.size(), 1u);
        const AnalyticsClient::Event& event = *events[0];
        EXPECT_EQ(EventProperty(event, "lessonID"), "12");
        EXPECT_EQ(EventProperty(event, "themeTag"), Lesson::catalogue.currentTag);
        EXPECT_EQ(Property(event, "wordsCount"), std::optional<AnalyticsClient::Value>(28));
        EXPECT_EQ(EventProperty(event, "openReason"), "hint");
        EXPECT_EQ(EventProperty(event, "exitReason"), c.exitReason);
        const auto shown = Property(event, "displayTime");
        ASSERT_TRUE(shown && std::holds_alternative<double>(*shown));
        EXPECT_GE(std::get<double>(*shown), 2.0);
        EXPECT_LE(std::get<double>(*shown), 2.6);
        for (const char* absent : {"mrLessonID", "biblePartID", "voPlaying", "voListenTime"})
            EXPECT_FALSE(Property(event, absent)) << absent;

        Open(panel);
        Close(panel);
        EXPECT_EQ(Events("biblePanel").size(), 2u);
        BibleHintPanel::DestroyInstance();
    }
}

// The optional keys appear with their values when the lesson has them; an open reason left
// empty is left out.
TEST_F(BibleHintPanelTest, TheEventNamesTheLessonsSeriesAndForcedPart)
{
    lesson->mrCourse = "mr3";
    lesson->mrLesson = "7";
    lesson->_forceShowBibleTextId = 2;
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(Story(), {}, u"", u"");
    Open(panel);
    panel.OnCloseClick();
    const auto events = Events("biblePanel");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(EventProperty(*events[0], "mrLessonID"), "mr3-7");
    EXPECT_EQ(Property(*events[0], "biblePartID"), std::optional<AnalyticsClient::Value>(2));
    EXPECT_FALSE(Property(*events[0], "openReason"));
}

// Without a lesson in play nothing is sent, and the showing's event is not sent later either.
TEST_F(BibleHintPanelTest, WithoutALessonTheEventIsDroppedForTheShowing)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(Story(), {}, u"", u"");
    Open(panel);
    panel.currTask = nullptr;
    LessonInPlay::Set(nullptr);
    panel.OnCloseClick();
    LessonInPlay::Set(lesson);
    Run(1.0);
    ASSERT_EQ(panel.State(), StateOfShow::Hidden);
    EXPECT_TRUE(Events("biblePanel").empty());
}

// The navigation bar is asked once, at the first showing, to report its buttons, and told to
// stop when the panel goes.
TEST_F(BibleHintPanelTest, TheNavigationBarIsSubscribedFromTheFirstShowingUntilDestroyed)
{
    int subscribed = 0;
    int unsubscribed = 0;
    BibleHintPanel::naviButtonsSubscribeRequested.Subscribe(*scene, [&](BibleHintPanel&) { ++subscribed; });
    BibleHintPanel::naviButtonsUnsubscribeRequested.Subscribe(*scene,
                                                              [&](BibleHintPanel&) { ++unsubscribed; });
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(Story(), {}, u"", u"");
    for (int showing = 0; showing < 2; ++showing)
    {
        Open(panel);
        Close(panel);
    }
    EXPECT_EQ(subscribed, 1);
    EXPECT_EQ(unsubscribed, 0);
    BibleHintPanel::DestroyInstance();
    EXPECT_EQ(unsubscribed, 1);
}

// The first multiplier comes from the stored preference, else from the child's age; it is used
// within 0.62..1.5.
TEST_F(BibleHintPanelTest, TheFontMultiplierComesFromThePreferenceOrTheAge)
{
    struct Case
    {
        const char* age;
        std::optional<float> stored;
        float used;
    };
    const Case cases[] = {
        {"6", std::nullopt, 0.92f},  {"7", std::nullopt, 0.83f}, {"12", std::nullopt, 0.83f},
        {"13", std::nullopt, 0.75f}, {"6", 1.1f, 1.1f},          {"6", 2.0f, 1.5f},
        {"6", 0.3f, 0.62f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.age) + " " + (c.stored ? std::to_string(*c.stored) : "none"));
        Settings::SetUserAgeString(c.age);
        if (c.stored)
            Settings::Store()->SetFloat(BibleHintPanel::fontSizePreference, *c.stored);
        else
            Settings::Store()->DeleteKey(BibleHintPanel::fontSizePreference);
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        ShowVerse(panel);
        EXPECT_FLOAT_EQ(panel.FontSizeMultiplyer(), c.used);
        BibleHintPanel::DestroyInstance();
    }
}

// Plus and minus change the multiplier by 0.05 within its limits, rebuild the text at the new
// size and store the multiplier; a stored value beyond the limit is stored back within it.
TEST_F(BibleHintPanelTest, PlusAndMinusChangeTheFontWithinItsLimitsAndStoreIt)
{
    Settings::Store()->SetFloat(BibleHintPanel::fontSizePreference, 2.0f);
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(LongStory(), {}, u"", u"");
    Open(panel);
    const auto stored = [] { return Settings::Store()->GetFloat(BibleHintPanel::fontSizePreference, -1.0f); };
    panel.OnClickFontBtn(1);
    EXPECT_FLOAT_EQ(panel.FontSizeMultiplyer(), 1.5f);
    EXPECT_FLOAT_EQ(stored(), 1.5f);

    const float height1 = panel.GetTextViewer()->ContenSize().y;
    panel.OnClickFontBtn(-1);
    panel.OnClickFontBtn(-1);
    EXPECT_NEAR(panel.FontSizeMultiplyer(), 1.4f, 1e-5f);
    EXPECT_NEAR(stored(), 1.4f, 1e-5f);
    EXPECT_LT(panel.GetTextViewer()->ContenSize().y, height1);
    panel.OnClickFontBtn(1);
    EXPECT_NEAR(panel.FontSizeMultiplyer(), 1.45f, 1e-5f);

    for (int press = 0; press < 30; ++press)
        panel.OnClickFontBtn(-1);
    EXPECT_FLOAT_EQ(panel.FontSizeMultiplyer(), BibleHintPanel::fontSizeMulMin);
    EXPECT_FLOAT_EQ(stored(), BibleHintPanel::fontSizeMulMin);
}

// A rebuild for a new font keeps the child's place in the text: the old scroll position moves by
// three quarters of the change in height.
TEST_F(BibleHintPanelTest, AFontChangeKeepsTheReadingPlace)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(LongStory(), {}, u"", u"");
    Open(panel);
    panel.ScrollToBiblePart(5);
    Run(0.5);
    const float scroll = panel.GetTextViewer()->ScrollPosition();
    const float height0 = panel.GetTextViewer()->ContenSize().y;
    ASSERT_GT(scroll, 0.0f);
    panel.OnClickFontBtn(1);
    const TextViewer* viewer = panel.GetTextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_GT(viewer->ContenSize().y, height0);
    EXPECT_NEAR(viewer->ScrollPosition(), scroll + (viewer->ContenSize().y - height0) * 0.75f, 0.5f);
}

// The font button opens the zoom buttons (it becomes the plus button beside the minus button);
// they close 2 s after the last press.
TEST_F(BibleHintPanelTest, TheZoomButtonsCloseTwoSecondsAfterTheLastPress)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    ShowVerse(panel);
    Open(panel);
    ButtonS_UI* font = panel.FontButton();
    ButtonS_UI* minus = panel.MinusButton();
    ASSERT_TRUE(font && minus);
    const float p = PelluviaController::padding;
    const float c = 2.5f * p;

    panel.OnClickFontBtn(0);
    Run(0.4);
    EXPECT_TRUE(panel.FontZoomOpen());
    EXPECT_EQ(font->ButtonType(), ButtonTypes::PlusBold);
    EXPECT_EQ(font->Id(), 1);
    // Beside the minus button, clear of it by at least the half padding unit, no further than
    // a close button unit and a padding unit when that leaves room enough.
    const float beside = font->ButtonWidth() / 2 + minus->ButtonWidth() / 2 + p / 2;
    EXPECT_GE(font->GetObject().LocalPosition().x, beside - 1e-3f);
    EXPECT_NEAR(font->GetObject().LocalPosition().x, std::max(c + p, beside), 1e-3f);
    EXPECT_NEAR(minus->GetObject().LocalScale().x, 1.0f, 1e-3f);

    Run(1.0);
    panel.OnClickFontBtn(1);
    Run(1.8);
    EXPECT_TRUE(panel.FontZoomOpen());
    Run(0.4);
    EXPECT_FALSE(panel.FontZoomOpen());
    EXPECT_EQ(font->Id(), 0);
    Run(0.4);
    EXPECT_EQ(font->ButtonType(), ButtonTypes::FontSize);
    EXPECT_NEAR(font->GetObject().LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_LT(minus->GetObject().LocalScale().x, 0.01f);
}

// Pictures are sized for the panel (square ones to half its width at most, others to its width
// less 3 padding units) and placed where their keys stand; a rebuild places the same pictures
// again, and a text without their keys gives them back to the panel under their keys.
TEST_F(BibleHintPanelTest, InlinePicturesAreKeptAcrossRebuilds)
{
    for (const auto& [path, side] :
         {std::pair{"/lessons/images/12/square.png", 64}, {"/lessons/images/12/wide.png", 0}})
    {
        engine::Texture texture(side > 0 ? side : 2000, side > 0 ? side : 500);
        texture.Fill(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
        ASSERT_TRUE(Storage::WriteBytes(path, engine::ImageCodec::EncodePng(texture)));
    }
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.AddImagesToText(
        {{"/lessons/images/12/square.png", "SQUARE"}, {"/lessons/images/12/wide.png", "WIDE"}});
    ASSERT_TRUE(
        Until([&] { return panel.GetObject().FindChild("WIDE") && panel.GetObject().FindChild("SQUARE"); }));
    engine::Object* square = panel.GetObject().FindChild("SQUARE");
    engine::Object* wide = panel.GetObject().FindChild("WIDE");
    const float target = panel.Size().x - 3 * PelluviaController::padding;
    EXPECT_EQ(square->GetComponent<PelSprite>()->Size(), engine::Vec2(64, 64));
    EXPECT_NEAR(wide->GetComponent<PelSprite>()->Size().x, target, 1e-3f);
    EXPECT_NEAR(wide->GetComponent<PelSprite>()->Size().y, 500 * target / 2000, 1e-3f);

    const std::vector<BibleVerse> verses = {Verse(1, u"Luke 15:4", u"One sheep.\n[SQUARE]\nIs found."),
                                            Verse(2, u"Luke 15:5", u"[WIDE]\nHome.")};
    panel.SetBibleTexts(verses, {}, u"", u"");
    EXPECT_EQ(panel.Parts()[1].paragraphIdx, 3);
    const auto placed = [&]
    {
        std::vector<engine::Object*> objects;
        for (const TextViewer::Paragraph& paragraph : panel.GetTextViewer()->ParagraphsList())
            if (paragraph.type == TextViewer::ParagraphType::Image) objects.push_back(paragraph.obj.Get());
        return objects;
    };
    EXPECT_EQ(placed(), (std::vector<engine::Object*>{square, wide}));
    EXPECT_EQ(panel.GetTextViewer()->ParagraphsList()[3].obj.Get(), wide);

    panel.OnClickFontBtn(1);
    Run(0.1);
    EXPECT_EQ(placed(), (std::vector<engine::Object*>{square, wide}));

    panel.SetBibleTexts(Story(), {}, u"", u"");
    Run(0.1);
    EXPECT_EQ(panel.GetObject().FindChild("SQUARE"), square);
    EXPECT_EQ(panel.GetObject().FindChild("WIDE"), wide);
}

// Hidden, the panel waits beyond the right edge, paused, with its icon out of its left edge at
// mid height; shown, the icon moves to the panel's top; hiding makes the panel compact again.
TEST_F(BibleHintPanelTest, ShowingAndHidingSwitchTheContentAndMoveTheIcon)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    ShowVerse(panel);
    int shown = 0;
    panel.onPanelShown.Subscribe(*scene, [&] { ++shown; });
    const float w = panel.Size().x;
    const float p = PelluviaController::padding;
    const float s = 4.5f * p;
    engine::Object* body = panel.GetObject().FindChild("biblePanelSpr");
    engine::Object* icon = panel.GetObject().FindChild("buttonBibleSpr");
    ASSERT_TRUE(body && icon);
    EXPECT_TRUE(panel.IsPaused());
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().x, PelluviaController::ScreenWidth / 2 + w / 2);
    // The whole tab out of the panel's left edge and inside the window's right edge.
    EXPECT_EQ(icon->LocalPosition().y, 0.0f);
    EXPECT_EQ(icon->LocalPosition().z, -5.0f);
    EXPECT_LE(icon->LocalPosition().x + s / 2, -w / 2 + 1e-3f);
    EXPECT_LE(panel.GetObject().LocalPosition().x + icon->LocalPosition().x + s / 2,
              PelluviaController::ScreenWidth / 2);

    Open(panel);
    EXPECT_FALSE(panel.IsPaused());
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().x, 0.0f);
    // On the panel's left edge, unless that would put part of the (turned) icon off the window.
    const float inside = 0.65f * s - PelluviaController::ScreenWidth / 2;
    EXPECT_EQ(icon->LocalPosition(), engine::Vec3(std::max(-w / 2, inside), height / 2 - s / 2 - p, -5));
    EXPECT_GE(icon->LocalPosition().x - 0.65f * s, -PelluviaController::ScreenWidth / 2 - 1e-3f);

    panel.ResizePanel(BibleHintPanel::SizeState::Extend);
    panel.openReasonTag = "auto";
    Close(panel);
    EXPECT_FALSE(panel.Extended());
    EXPECT_TRUE(panel.IsPaused());
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(panel.openReasonTag, "");
    EXPECT_NEAR(icon->LocalPosition().y, 0.0f, 1e-3f);

    Open(panel);
    EXPECT_EQ(shown, 2);
    ShowVerse(panel);
    EXPECT_FALSE(panel.IsPaused());
    Close(panel);
    ShowVerse(panel);
    EXPECT_TRUE(panel.IsPaused());
}

// The tab is the child's way to the panel: all of it lies inside the window's right edge, as far
// in from it as the navigation bar's outermost buttons, on a landscape and a portrait screen;
// speech bubbles keep clear of where it stands.
TEST_F(BibleHintPanelTest, TheTabStandsAsFarInFromTheEdgeAsTheBottomBarsButtons)
{
    for (const auto& c : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(c.name);
        ::test::TestScreen::UseOrientation(c);
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        ShowVerse(panel);
        const engine::Object* icon = panel.GetObject().FindChild("buttonBibleSpr");
        ASSERT_NE(icon, nullptr);
        const float s = 4.5f * PelluviaController::padding;
        const float right = panel.GetObject().LocalPosition().x + icon->LocalPosition().x + s / 2;
        const float margin = c.size.x / 2 - right;
        EXPECT_NEAR(margin, PelluviaController::NaviBarButtonEdgeMargin(), 0.01f);
        EXPECT_GE(margin, PelluviaController::padding / 2) << "not on the window's edge";
        EXPECT_NEAR(panel.GetBibleIconLeftEdgePos().x, right - s, 0.01f);
        BibleHintPanel::DestroyInstance();
    }
}

// The hidden panel's icon stands on a plate that runs from round it to the window's right
// edge, a finger's tap high, so the icon reads as the handle of the panel waiting there; a tap
// on the plate pulls the panel in, and the plate goes and comes back with the icon.
TEST_F(BibleHintPanelTest, TheHiddenIconStandsOnAPlateThatReachesTheWindowsEdge)
{
    for (const auto& c : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(c.name);
        ::test::TestScreen::UseOrientation(c);
        BibleHintPanel& panel = Build(BibleHintPanel::None, "");
        ShowVerse(panel);
        engine::Object* icon = panel.GetObject().FindChild("buttonBibleSpr");
        const engine::Object* rim = panel.GetObject().FindChild("bibleIconTabRim");
        ASSERT_TRUE(icon && rim);
        const engine::Object* plate = rim->FindChild("bibleIconTab");
        ASSERT_NE(plate, nullptr);
        const PelSprite* sprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        const float s = 4.5f * PelluviaController::padding;
        const engine::Vec3 at = plate->Position();
        EXPECT_NEAR(at.y, icon->Position().y, 0.01f);
        EXPECT_LT(at.z, 0.0f) << "in front of the task";
        EXPECT_GT(at.z, icon->Position().z) << "behind the icon";
        EXPECT_LE(at.x - sprite->Size().x / 2, icon->Position().x - s / 2);
        EXPECT_NEAR(at.x + sprite->Size().x / 2, c.size.x / 2, 0.01f) << "ending at the window's edge";
        const engine::Vec3 rimAt = rim->Position();
        EXPECT_LE(rimAt.x + rim->GetComponent<PelSprite>()->Size().x / 2, c.size.x / 2 + 0.01f);
        EXPECT_GE(sprite->Size().y, 80.0f);

        auto* button = plate->GetComponent<ButtonS>();
        ASSERT_NE(button, nullptr);
        button->OnMouseDownS();
        button->OnMouseUpAsButtonS();
        button->OnMouseUpS();
        EXPECT_EQ(panel.openReasonTag, "pullTab");
        EXPECT_FALSE(rim->ActiveInHierarchy()) << "gone with the icon";
        Run(1.0);
        ASSERT_EQ(panel.State(), StateOfShow::Shown);
        Close(panel);
        EXPECT_TRUE(rim->ActiveInHierarchy());
        BibleHintPanel::DestroyInstance();
    }
}

// A panel resting in the window's top band, as the older look's title row and a task in a tall
// window place it, keeps its icon alone there: a tab reaching the right edge would lie over the
// diamond counter's corner or the end of the task's title.
TEST_F(BibleHintPanelTest, APanelRestingInTheTopBandLeavesTitleAndCounterUncovered)
{
    for (const auto& c : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(c.name);
        ::test::TestScreen::UseOrientation(c);
        // The older look's title row, and a tall window's task (its title's band).
        for (const float fromTop : {52.0f, 147.0f})
        {
            SCOPED_TRACE(fromTop);
            BibleHintPanel* panel = BibleHintPanel::Instance();
            ASSERT_NE(panel, nullptr);
            panel->currTask = task;
            panel->CreateObj(taskObject, c.size.y / 2 - fromTop, height, engine::Color{1, 1, 1, 1},
                             BibleHintPanel::None, 100.0f);
            ShowVerse(*panel);
            EXPECT_NE(panel->GetObject().FindChild("buttonBibleSpr"), nullptr) << "the icon stays";
            EXPECT_EQ(panel->GetObject().FindChild("bibleIconTabRim"), nullptr) << "no tab in the top band";
            BibleHintPanel::DestroyInstance();
        }
    }
}

// The open panel's top corner belongs to the title row and the text's top mask, so the tab is
// gone from the moment the panel starts to slide in and is whole at its peeking place again as
// soon as the panel starts to slide out, each time it opens.
TEST_F(BibleHintPanelTest, TheBibleTabIsWhollyGoneWhileThePanelIsOpen)
{
    BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, "");
    ShowVerse(panel);
    engine::Object* icon = panel.GetObject().FindChild("buttonBibleSpr");
    ASSERT_NE(icon, nullptr);
    const engine::Vec3 peeking{panel.BibleIconHiddenPos(), 0, -5};
    EXPECT_TRUE(icon->ActiveInHierarchy());

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        panel.ShowPanel(0.3f);
        ASSERT_EQ(panel.State(), StateOfShow::Showing);
        EXPECT_FALSE(icon->ActiveInHierarchy());
        Run(0.5);
        ASSERT_EQ(panel.State(), StateOfShow::Shown);
        EXPECT_FALSE(icon->ActiveInHierarchy());

        panel.HidePanel(0.3f);
        ASSERT_EQ(panel.State(), StateOfShow::Hiding);
        EXPECT_TRUE(icon->ActiveInHierarchy());
        EXPECT_EQ(icon->LocalPosition(), peeking);
        Run(0.5);
        ASSERT_EQ(panel.State(), StateOfShow::Hidden);
        EXPECT_TRUE(icon->ActiveInHierarchy());
        EXPECT_EQ(icon->LocalPosition(), peeking);
    }
}

// The icon opens the panel for the reason "pullTab" and stops the task's idle help from pointing
// at it; until the panel is hidden again further clicks do nothing.
TEST_F(BibleHintPanelTest, TheBibleIconOpensThePanelOnceUntilItIsHiddenAgain)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    Run(0.1);
    BibleHintPanel* panel = BibleHintPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->currTask = task;
    panel->CreateObj(&probe.GetObject(), 0.0f, height, engine::Color{1, 1, 1, 1}, BibleHintPanel::None,
                     100.0f);
    ShowVerse(*panel);
    panel->OnBibleIconClick();
    EXPECT_EQ(panel->openReasonTag, "pullTab");
    EXPECT_EQ(probe.BibleHintHelpsCount(), 10);
    EXPECT_TRUE(panel->BibleIconButton()->IsPaused());
    Run(1.0);
    EXPECT_EQ(panel->State(), StateOfShow::Shown);

    panel->openReasonTag = "hint";
    panel->OnBibleIconClick();
    EXPECT_EQ(panel->openReasonTag, "hint");
    Close(*panel);
    EXPECT_FALSE(panel->BibleIconButton()->IsPaused());
}

// A tap on a Bible link in a text opens the panel for the reason "link" with the lesson's texts,
// the current task's hint of that reference marked; outside a lesson scene, or without a panel,
// the tap does nothing.
TEST_F(BibleHintPanelTest, ABibleLinkInATextOpensThePanelAtItsReferenceInALessonScene)
{
    lesson->bibleTexts = Story();
    task->hintsProp = {BibleHint(u"he joyfully puts it on his shoulders\n{Luke 15:5-6}", u"Luke 15:5-6")};
    const auto tapLink = [this]
    {
        IPelText* clue = UTextCreate::CreateUiTextGO(taskObject, "clue", true);
        ASSERT_NE(clue, nullptr);
        clue->SetTextContainerSize({900.0f, 200.0f});
        clue->SetText(u"Read {Luke 15:5-6} today");
        auto* links = clue->Object().GetComponent<TextLinkObjsController>();
        ASSERT_NE(links, nullptr);
        links->OnMouseDownS();
    };
    const struct Case
    {
        const char* what;
        bool panel;
        bool sceneOpen;
        bool opens;
    } cases[] = {
        {"a lesson scene and a panel", true, true, true},
        {"no lesson scene", true, false, false},
        {"no panel", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BibleHintPanel::DestroyInstance();
        scene->scene.exists = c.sceneOpen;
        BibleHintPanel* panel = c.panel ? &Build(BibleHintPanel::None, "") : nullptr;
        tapLink();
        EXPECT_EQ(BibleHintPanel::IsInstance(), c.panel) << "a tap makes no panel";
        if (!panel) continue;
        EXPECT_EQ(panel->openReasonTag, c.opens ? "link" : "");
        EXPECT_EQ(panel->State() == StateOfShow::Showing, c.opens);
        EXPECT_EQ(panel->TextForHighlight(), c.opens ? u"he joyfully puts it on his shoulders" : u"");
        EXPECT_EQ(panel->Text().find(u"goes home") != std::u16string::npos, c.opens);
        Run(0.6);
        EXPECT_EQ(panel->State(), c.opens ? StateOfShow::Shown : StateOfShow::Hidden);
    }
}

// Extended, the panel reaches from under the task's answer area down to the navigation bar;
// without a task screen the answer area counts as 200 units.
TEST_F(BibleHintPanelTest, TheExtendedPanelReachesDownToTheNavigationBar)
{
    struct Case
    {
        const char* what;
        float answerArea;
        float strip;
        float top;
    };
    const float p = PelluviaController::padding;
    const float H = PelluviaController::ScreenHeight;
    const Case cases[] = {
        {"an answer area", 100.0f, 100.0f, 100.0f + 0.1f * p},
        {"no answer area", 0.0f, 0.0f, 0.5f * p},
        {"no task screen", BibleHintPanel::noTaskScreen, 200.0f, 200.0f + 0.1f * p},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BibleHintPanel* panel = BibleHintPanel::Instance();
        ASSERT_NE(panel, nullptr);
        panel->CreateObj(taskObject, 0.0f, height, engine::Color{1, 1, 1, 1}, BibleHintPanel::None,
                         c.answerArea);
        ShowVerse(*panel);
        const float w = PelluviaController::ScreenWidth - 2 * p;
        panel->ResizePanel(BibleHintPanel::SizeState::Extend);
        EXPECT_TRUE(panel->Extended());
        const engine::Vec2 extended{w, H - PelluviaController::GetNaviBarHeight() - p - c.strip};
        EXPECT_EQ(panel->Size(), extended);
        EXPECT_FLOAT_EQ(panel->GetObject().LocalPosition().y, H / 2 - c.top - extended.y / 2);
        EXPECT_FLOAT_EQ(panel->ResizeButton()->GetObject().LocalEulerAngles().z, 90.0f);
        EXPECT_EQ(panel->GetTextViewer()->ViewSize(),
                  engine::Vec2(w, extended.y - p - BibleHintPanel::BottomStrip()));

        panel->ResizePanel(BibleHintPanel::SizeState::Compact);
        EXPECT_EQ(panel->Size(), engine::Vec2(w, height));
        EXPECT_FLOAT_EQ(panel->GetObject().LocalPosition().y, H / 2 - c.top - height / 2);
        EXPECT_FLOAT_EQ(panel->ResizeButton()->GetObject().LocalEulerAngles().z, -90.0f);
        BibleHintPanel::DestroyInstance();
        driver.Step(frame);
    }
}

// The resize handle lies rotated along the bottom bar: on the panel its collider is 44 units
// across and the panel's width less 4 padding units along it, whatever the handle's own scale,
// and the bottom strip of the panel is its.
TEST_F(BibleHintPanelTest, TheResizeHandleTakesTheBottomStrip)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    const float w = panel.Size().x;
    ButtonS* resize = panel.ResizeButton();
    ASSERT_NE(resize, nullptr);
    const auto* collider = resize->GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const engine::Vec3 scale = resize->GetObject().LocalScale();
    EXPECT_NEAR(collider->size.x * scale.x, 44.0f, 0.01f);
    EXPECT_NEAR(collider->size.y * scale.y, w - 4 * PelluviaController::padding, 0.01f);
    engine::Object* sprite = panel.GetObject().FindChild("biblePanelSpr");
    ASSERT_NE(sprite, nullptr);
    const engine::BoxCollider2D* body = sprite->GetComponent<PelSprite>()->Collider2d();
    ASSERT_NE(body, nullptr);
    const float strip = BibleHintPanel::BottomStrip();
    EXPECT_EQ(body->size, engine::Vec2(w, height - strip));
    EXPECT_EQ(body->offset, engine::Vec2(0, strip / 2));

    panel.EnableResizeBtn(false);
    EXPECT_FALSE(resize->Enabled());
    EXPECT_LT(resize->GetObject().LocalScale().x, 0.01f);
    panel.EnableResizeBtn(true);
    EXPECT_TRUE(resize->Enabled());
    EXPECT_EQ(resize->GetObject().LocalScale(), engine::Vec3(1.0f));
}

// A rectangle in world units.
struct Area
{
    float x0, y0, x1, y1;

    static Area Around(engine::Vec3 centre, engine::Vec2 extent)
    {
        return {centre.x - extent.x / 2, centre.y - extent.y / 2, centre.x + extent.x / 2,
                centre.y + extent.y / 2};
    }
    bool Inside(const Area& outer) const
    {
        constexpr float slack = 0.01f;
        return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack &&
               y1 <= outer.y1 + slack;
    }
    bool Overlaps(const Area& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

std::ostream& operator<<(std::ostream& out, const Area& a)
{
    return out << "(" << a.x0 << ", " << a.y0 << ") - (" << a.x1 << ", " << a.y1 << ")";
}

// The open panel at the top of a wide and of a tall screen, with its player and its font zoom
// open: each round button is a finger wide as drawn and as it takes taps, stands whole inside the
// panel (and so the window) with its tap area, the bar's buttons keep apart and below the text
// view, and the close button keeps above it beside the title.
TEST_F(BibleHintPanelTest, EveryButtonIsAFingerWideAndWholeInsideThePanel)
{
    struct Screen
    {
        float width, height;
    };
    const float keptWidth = PelluviaController::ScreenWidth;
    const float keptHeight = PelluviaController::ScreenHeight;
    const float keptPadding = PelluviaController::padding;
    for (const Screen screen : {Screen{1280.0f, 720.0f}, Screen{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(screen.width);
        PelluviaController::ScreenWidth = screen.width;
        PelluviaController::ScreenHeight = screen.height;
        PelluviaController::padding = 0.0125f * screen.height;
        lesson->title = u"The lost sheep";
        BibleHintPanel* panel = BibleHintPanel::Instance();
        ASSERT_NE(panel, nullptr);
        panel->currTask = task;
        // No answer area: the panel's top stands half a padding unit under the window's top.
        panel->CreateObj(taskObject, 0.0f, height, engine::Color{1, 1, 1, 1},
                         BibleHintPanel::LessonTitle | BibleHintPanel::PlayAllParts, 0.0f);
        panel->SetSize(panel->Size());
        ShowVerse(*panel);
        Open(*panel);
        panel->ShowPlayerButtons(true);
        panel->OnClickFontBtn(0);
        Run(0.5);

        const engine::Object* sprite = panel->GetObject().FindChild("biblePanelSpr");
        ASSERT_NE(sprite, nullptr);
        const Area body = Area::Around(sprite->Position(), panel->Size());
        const Area window{-screen.width / 2, -screen.height / 2, screen.width / 2, screen.height / 2};
        EXPECT_TRUE(body.Inside(window)) << body;
        const TextViewer* viewer = panel->GetTextViewer();
        ASSERT_NE(viewer, nullptr);
        const Area text = Area::Around(viewer->GetObject().Position(), viewer->ViewSize());

        ButtonS_UI* close = panel->CloseButton();
        ASSERT_NE(close, nullptr);
        std::vector<Area> bar;
        for (ButtonS_UI* button : {close, panel->PrevButton(), panel->PlayButton(), panel->NextButton(),
                                   panel->FontButton(), panel->MinusButton()})
        {
            ASSERT_NE(button, nullptr);
            const engine::Object& object = button->GetObject();
            SCOPED_TRACE(object.Name());
            const float scale = object.LossyScale().x;
            // The play button stays shrunk away until a recording arrives.
            if (button == panel->PlayButton() && scale < 0.01f) continue;
            const float side = button->ButtonWidth() * scale;
            EXPECT_GE(side, 40.0f);
            const Area drawn = Area::Around(object.Position(), {side, side});
            EXPECT_TRUE(drawn.Inside(body)) << drawn << " in " << body;
            Area taps = drawn;
            if (const auto* box = object.GetComponent<engine::BoxCollider>())
            {
                const engine::Vec3 at = object.Position() + box->center * scale;
                taps = Area::Around(at, {box->size.x * scale, box->size.y * scale});
            }
            else if (const auto* sphere = object.GetComponent<engine::SphereCollider>())
                taps = Area::Around(object.Position(), engine::Vec2{2 * sphere->radius * scale});
            EXPECT_GE(taps.x1 - taps.x0, 40.0f);
            EXPECT_TRUE(taps.Inside(body)) << taps << " in " << body;
            if (button == close)
            {
                EXPECT_GT(drawn.y0, text.y1);
                continue;
            }
            EXPECT_LT(drawn.y1, text.y0);
            for (const Area& other : bar)
                EXPECT_FALSE(drawn.Overlaps(other)) << drawn << " over " << other;
            bar.push_back(drawn);
        }
        BibleHintPanel::DestroyInstance();
        driver.Step(frame);
    }
    PelluviaController::ScreenWidth = keptWidth;
    PelluviaController::ScreenHeight = keptHeight;
    PelluviaController::padding = keptPadding;
}

// Scrolled to its bottom, the text unlocks the read-the-Bible achievement.
TEST_F(BibleHintPanelTest, ReadingToTheBottomUnlocksTheAchievement)
{
    auto& handler = driver.world.CreateObject("achievements").AddComponent<AchievementsHandler>();
    PelluviaController::achievementHandler = handler;
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    panel.SetBibleTexts(LongStory(), {}, u"", u"");
    Open(panel);
    Run(0.5);
    EXPECT_FALSE(handler.IsUnlocked(AchievementsIds::ReadBible));
    TextViewer* viewer = panel.GetTextViewer();
    viewer->SetScrollPos(viewer->ContenSize().y - viewer->ViewSize().y);
    Run(0.5);
    EXPECT_TRUE(handler.IsUnlocked(AchievementsIds::ReadBible));
}

// One panel at a time: a second one removes its own object.
TEST_F(BibleHintPanelTest, ASecondPanelRemovesItself)
{
    BibleHintPanel* first = BibleHintPanel::Instance();
    ASSERT_NE(first, nullptr);
    driver.world.CreateObject("SecondPanel").AddComponent<BibleHintPanel>();
    driver.Step(frame);
    EXPECT_EQ(driver.world.Find("SecondPanel"), nullptr);
    EXPECT_EQ(BibleHintPanel::Instance(), first);
    BibleHintPanel::DestroyInstance();
    EXPECT_FALSE(BibleHintPanel::IsInstance());
}

// The extended panel, the lesson information screen's sheet, draws every lesson's text at one
// size, whether a verse or two or a long story: its headings ("Key verse:") at 28 units or more
// at the 7-12 year olds' default size; a text that fits stands at its top after the panel grew,
// and the font buttons scale it from there.
TEST_F(BibleHintPanelTest, TheSheetDrawsEveryLessonsTextAtOneReadableSizeThatTheFontButtonsScale)
{
    Settings::Store()->SetFloat(BibleHintPanel::fontSizePreference, 0.83f);
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    const auto sizes = [&panel]
    {
        const TextViewer* viewer = panel.GetTextViewer();
        EXPECT_NE(viewer, nullptr);
        std::set<float> found;
        if (!viewer) return found;
        for (IPelText* header : viewer->HeadersList())
            if (header) found.insert(WidgetParts::FontSizeInUse(*header));
        return found;
    };
    const std::vector<BibleVerse> shortKey{Verse(1, u"Luke 15:4", u"One sheep.")};
    // Given while the panel is compact, as the lesson's information screen gives it before the
    // panel opens extended.
    panel.SetBibleTexts({Verse(7, u"Luke 15:7", u"More joy.")}, shortKey, u"", u"");
    ASSERT_NE(panel.GetTextViewer(), nullptr);
    panel.GetTextViewer()->SetScrollPos(40.0f);
    panel.ResizePanel(BibleHintPanel::SizeState::Extend);
    TextViewer* viewer = panel.GetTextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FLOAT_EQ(viewer->ScrollPosition(), 0.0f) << "a text that fits stands at its top";
    const std::set<float> shortText = sizes();
    ASSERT_FALSE(shortText.empty());
    for (const float size : shortText)
        EXPECT_GE(size, 28.0f);

    panel.SetBibleTexts(LongStory(), shortKey, u"", u"");
    EXPECT_EQ(sizes(), shortText) << "the long story's headings as large as the verse's";

    // Taller than the sheet, the story scrolls; its first part keeps the heading above it.
    panel.ScrollToBiblePart(3);
    Run(0.5);
    ASSERT_GT(panel.GetTextViewer()->ScrollPosition(), 1.0f);
    panel.ScrollToBiblePart(0);
    Run(0.5);
    EXPECT_NEAR(panel.GetTextViewer()->ScrollPosition(), 0.0f, 0.5f) << "the heading in view";

    Open(panel);
    const float before = panel.GetTextViewer()->ContenSize().y;
    panel.OnClickFontBtn(-1);
    EXPECT_LT(panel.GetTextViewer()->ContenSize().y, before);
}

} // namespace
} // namespace pelluvia::test
