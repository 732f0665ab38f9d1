#include "tests/tasks/media/VideoTaskFixture.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "audio/AudioControlBase.h"
#include "content/LessonResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/TaskSlideshow.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/HandHelper.h"
#include "tests/support/LogCapture.h"
#include "tasks/media/TaskSlideshowScript.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"

namespace pelluvia::test
{
namespace
{

// Slideshows of `count` slides (slide i ends at 2 (i + 1) s), pictures that fail to load. With
// `withVoice` the task is narrated by the 4 s voice-over of AddVoice and moves on to the next
// task by itself once done.
class TaskSlideshowScriptTest : public VideoTaskTest
{
protected:
    TaskSlideshowScript& Start(int count, bool autoplay = false, bool withVoice = false)
    {
        std::string slides;
        for (int i = 0; i < count; ++i)
            slides += std::string(i ? "," : "") + R"({"text": "Slide )" + std::to_string(i) +
                      R"(", "image": {"raster": "s.png"}, "timestamp": )" + std::to_string(2 * (i + 1)) + "}";
        const std::string voice =
            withVoice ? R"("audio": {"voiceover": {"ogg": "slides.ogg"}}, )" : std::string();
        UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "flow_immediate": )" +
                std::string(withVoice ? "true" : "false") + R"(, "data": {"title": "Story", )" + voice +
                R"("autoplay": )" + std::string(autoplay ? "true" : "false") + R"(, "slides": [)" + slides +
                "]}}");
        WritePictures();
        return Launch();
    }

    // The screen of the current task, built and run as the lesson player does.
    TaskSlideshowScript& Launch()
    {
        engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
        auto* screen = obj.GetComponent<TaskSlideshowScript>();
        Run(1.0);
        screen->RunTaskSafe();
        Run(0.5);
        return *screen;
    }

    // A PNG picture of width x height pixels, opaque, or with a see-through corner pixel.
    static std::string Png(int width, int height, bool seeThroughCorner = false)
    {
        engine::Texture picture(width, height);
        picture.Fill(engine::Color{0.8f, 0.3f, 0.2f, 1.0f});
        if (seeThroughCorner) picture.SetPixel(0, 0, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
        return std::string(bytes.begin(), bytes.end());
    }

    static engine::Object* Background(TaskSlideshowScript& screen, int side)
    {
        return screen.Holder(side)->Find("Background");
    }

    static BubbleUI_Script* Bubble(TaskSlideshowScript& screen, int side)
    {
        engine::Object* bubble = Background(screen, side)->FindDeep("BubbleTextUI");
        return bubble ? bubble->GetComponent<BubbleUI_Script>() : nullptr;
    }

    // Not pictures, at the slides' paths: each load fails on disk, never asking a server.
    void WritePictures()
    {
        for (const Slide& slide : dynamic_cast<TaskSlideshow*>(task)->slides)
            if (!slide.imagePath.empty()) WriteData(slide.imagePath, "not a picture");
    }

    TaskResult::Status Saved(TaskSlideshowScript& screen)
    {
        screen.SaveResult();
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        return stored ? stored->status() : TaskResult::Status::Opened;
    }
};

TEST_F(TaskSlideshowScriptTest, TheButtonsScrollInsideTheSlideshowAndLetTheLessonGoOnAtItsEnds)
{
    TaskSlideshowScript& screen = Start(3);
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.SlideIn(1), 0);
    EXPECT_EQ(screen.SlideIn(2), 1);
    EXPECT_FALSE(screen.PrevSlide());
    EXPECT_TRUE(screen.NextSlide());
    // A press while the scroll plays is swallowed and changes nothing.
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 1);
    EXPECT_EQ(screen.SlideIn(1), 1);
    EXPECT_FLOAT_EQ(screen.Holder(1)->LocalPosition().x, 0.0f);
    EXPECT_EQ(Saved(screen), TaskResult::Status::Opened);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 2);
    EXPECT_TRUE(screen.IsLastSlide());
    EXPECT_FALSE(screen.NextSlide());
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
    EXPECT_TRUE(screen.PrevSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 1);
    EXPECT_EQ(screen.SlideIn(0), 0);
}

TEST_F(TaskSlideshowScriptTest, ASwipeTurnsTheSlideOnlyWhenLongEnoughAndTowardsASlide)
{
    struct Case
    {
        float from;
        float to;
        int expected;
    };
    // 20 % of the 1280 wide screen is 256 units.
    const Case cases[] = {
        {200.0f, -100.0f, 1},
        {200.0f, 0.0f, 0},
        {-200.0f, 200.0f, 0},
        {300.0f, -300.0f, 1},
    };
    for (const Case& c : cases)
    {
        TaskSlideshowScript& screen = Start(3);
        // On the middle slide's background, where its collider takes presses.
        const float y =
            screen.Holder(1)->Position().y + screen.Holder(1)->GetComponent<engine::BoxCollider>()->center.y;
        auto& input = driver.world.GetInput();
        input.InjectMouseMove({c.from + 640.0f, y + 360.0f});
        driver.Step(frame);
        input.InjectMouseButton(0, true);
        driver.Step(frame);
        for (int k = 1; k <= 10; ++k)
        {
            input.InjectMouseMove(
                {c.from + (c.to - c.from) * static_cast<float>(k) / 10.0f + 640.0f, y + 360.0f});
            driver.Step(frame);
        }
        input.InjectMouseButton(0, false);
        driver.Step(frame);
        Run(3.0);
        EXPECT_EQ(screen.CurrentIdx(), c.expected) << c.from << " -> " << c.to;
        EXPECT_NEAR(screen.Holder(1)->LocalPosition().x, 0.0f, 1.0f) << c.from << " -> " << c.to;
        driver.world.DestroyImmediate(screen.GetObject());
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TaskSlideshowScriptTest, AJumpFillsTheIncomingHolderWithTheFarSlide)
{
    TaskSlideshowScript& screen = Start(5);
    screen.ScrollToIdx(3, 0.0f);
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 3);
    EXPECT_EQ(screen.SlideIn(1), 3);
    EXPECT_EQ(screen.SlideIn(2), 4);
    EXPECT_EQ(screen.SlideIn(0), 2);
    // Past either end nothing happens.
    screen.ScrollToIdx(7, 0.0f);
    screen.ScrollToIdx(-1, 0.0f);
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 3);
}

TEST_F(TaskSlideshowScriptTest, ASingleSlideWithoutVoiceOverIsDoneOnceSeen)
{
    TaskSlideshowScript& screen = Start(1);
    EXPECT_TRUE(screen.IsLastSlide());
    const engine::LogCapture saveLog;
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
    EXPECT_FALSE(saveLog.Mentions("not found")) << "the result finds its task in its lesson";
    EXPECT_FALSE(saveLog.Mentions("lesson is null"));
}

// One slide narrated by a voice-over: done at 70 % of it; at its end, with auto-play on, the
// lesson moves on by itself, and without auto-play it waits for the child.
TEST_F(TaskSlideshowScriptTest, ASingleNarratedSlideIsDoneEarlyAndWithAutoPlayMovesOnAtTheVoicesEnd)
{
    for (const bool autoplay : {true, false})
    {
        SCOPED_TRACE(autoplay ? "auto-play" : "no auto-play");
        AddVoice("slides.ogg");
        TaskSlideshowScript& screen = Start(1, autoplay, true);
        AudioControlBase& voice = *PelluviaController::voiceOverAudio;
        ASSERT_TRUE(voice.IsPlaying());
        EXPECT_FALSE(screen.IsLastSlide()) << "a timed slide counts only once heard";
        ASSERT_TRUE(driver.StepUntil([&] { return screen.IsLastSlide(); }, frame,
                                     std::chrono::microseconds(500), std::chrono::seconds(10)));
        EXPECT_TRUE(voice.IsPlaying()) << "done before the voice-over's end";
        EXPECT_FALSE(screen.IsVoiceOverFinished());
        ASSERT_TRUE(driver.StepUntil([&] { return !voice.IsPlaying(); }, frame,
                                     std::chrono::microseconds(500), std::chrono::seconds(10)));
        Run(3.0);
        EXPECT_TRUE(screen.IsVoiceOverFinished());
        EXPECT_EQ(scene->Has("goForward(0)"), autoplay);
        driver.world.DestroyImmediate(screen.GetObject());
        driver.world.DestroyImmediate(voice.GetObject());
        scene->calls.clear();
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

// The bar under the slides is the story bar in its thumbnail style, raised over the navigation
// bar: one thumbnail per slide where the slide starts on the voice-over (the first at 0 %), and
// the caption button where the edition has one. A tap on a thumbnail turns to its slide.
TEST_F(TaskSlideshowScriptTest, TheBarHasAThumbnailAtEachSlidesStartAndTheEditionsCaptionButton)
{
    for (const bool withButton : {true, false})
    {
        SCOPED_TRACE(withButton ? "caption button" : "no caption button");
        AppConfig::isSubtitleBtn = withButton;
        AddVoice("slides.ogg");
        TaskSlideshowScript& screen = Start(3, false, true);
        const auto placed = [&]
        {
            const AnimStoryProgress* bar = screen.Progress();
            return bar && bar->DiamondPositionsPc().size() == 3 && bar->DiamondPositionsPc()[2] > 90.0f;
        };
        ASSERT_TRUE(
            driver.StepUntil(placed, frame, std::chrono::microseconds(500), std::chrono::seconds(10)));
        AnimStoryProgress& bar = *screen.Progress();
        EXPECT_EQ(bar.State(), AnimStoryProgress::ShowMode::up);
        // Slides end at 2 s and 4 s of the 4 s voice-over.
        const std::vector<float> expected{0.0f, 50.0f, 100.0f};
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(bar.DiamondPositionsPc()[i], expected[i], 1.0f) << i;
        const std::vector<CrystalScrt*> thumbnails = bar.Crystals();
        ASSERT_EQ(thumbnails.size(), 3u);
        // The fixture's pictures never load: each thumbnail shows its slide's number on its
        // tile instead of a blank square.
        for (std::size_t i = 0; i < thumbnails.size(); ++i)
        {
            EXPECT_EQ(thumbnails[i]->GetObject().Name(), "pr_almaz");
            const engine::Object* number = thumbnails[i]->GetObject().FindDeep("SlideNumber");
            ASSERT_NE(number, nullptr) << i;
            const auto* text = number->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text(), engine::Utf::ToUtf16(std::to_string(i + 1)));
        }
        EXPECT_EQ(bar.GetObject().FindDeep("CCButton") != nullptr, withButton);
        thumbnails[1]->OnMouseDownS();
        Run(0.7);
        EXPECT_EQ(screen.CurrentIdx(), 1);
        AudioControlBase& voice = *PelluviaController::voiceOverAudio;
        driver.world.DestroyImmediate(screen.GetObject());
        driver.world.DestroyImmediate(voice.GetObject());
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

// The work area dresses every slide: its items' colours for background and text (white and the
// theme's black when it gives none), its items' alignment for the text, and its font effect
// colour for the Bible links ("#RRGGBBAA", or the text's own default when fully clear).
TEST_F(TaskSlideshowScriptTest, TheWorkAreaDressesEverySlide)
{
    struct Case
    {
        const char* area;
        engine::Color background;
        engine::Color font;
        std::string links;
        engine::TextAlignment alignment;
    };
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color black = ColorUtils::pelluviaColors[PelluviaColors::Black];
    const Case cases[] = {
        {R"("items_bg_color": "0,0,255,255", "items_font_color": "255,0,0,255",
            "items_font_effect_color": "255,0,128,64", "items_alignment": "center,middle")",
         {0.0f, 0.0f, 1.0f, 1.0f},
         {1.0f, 0.0f, 0.0f, 1.0f},
         "#FF008040",
         engine::TextAlignment::MiddleCenter},
        {R"("items_alignment": "right,top")", white, black, "", engine::TextAlignment::UpperRight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.area);
        UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "Story", "slides": [
                    {"text": "a", "image": {"raster": "a.png"}},
                    {"text": "b", "image": {"raster": "b.png"}}],
                    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 76, )" +
                std::string(c.area) + "}]}}");
        WritePictures();
        TaskSlideshowScript& screen = Launch();
        ASSERT_TRUE(screen.IsTaskSet());
        for (int side = 0; side < 3; ++side)
        {
            SCOPED_TRACE(side);
            const auto* background = Background(screen, side)->GetComponent<PelSprite>();
            EXPECT_EQ(background->Color(), c.background);
            BubbleUI_Script* bubble = Bubble(screen, side);
            ASSERT_NE(bubble, nullptr);
            ASSERT_NE(bubble->TitleTextMesh(), nullptr);
            EXPECT_TRUE(bubble->IsCanvas());
            EXPECT_EQ(bubble->TextColor(), c.font);
            EXPECT_EQ(bubble->TitleTextMesh()->Alignment(), static_cast<int>(c.alignment));
        }
        // The filled slides carry the link colour.
        for (const int side : {1, 2})
            EXPECT_EQ(Bubble(screen, side)->linkColorStr, c.links);
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// A caption wrapped over lines, left-aligned, stands as a block in the middle under the centred
// picture: its widest line as far from the slide's left edge as from its right.
TEST_F(TaskSlideshowScriptTest, AWrappedCaptionStandsInTheMiddleUnderThePicture)
{
    UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "Story", "slides": [
                {"text": "First God made light. The dark night and the bright day began, and the sky above the deep waters shone.",
                 "image": {"raster": "a.png"}}],
                "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 76}]}})");
    WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(400, 300));
    TaskSlideshowScript& screen = Launch();
    ASSERT_TRUE(screen.IsTaskSet());
    BubbleUI_Script* bubble = Bubble(screen, 1);
    ASSERT_TRUE(bubble && bubble->TitleTextMesh());
    IPelText& words = *bubble->TitleTextMesh();
    words.ForceMeshUpdate();
    const engine::Object* parent = words.Object().Parent();
    ASSERT_NE(parent, nullptr);
    const std::u16string shown = words.Text();
    float left = 1e9f;
    float right = -1e9f;
    float firstY = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
    {
        if (shown[static_cast<std::size_t>(i)] == u' ') continue;
        const TextBox box = words.GetPhraseBounds(i, i);
        const engine::Vec3 at = parent->TransformPoint(box.center);
        const float half = box.size.x / 2.0f * parent->LossyScale().x;
        left = std::min(left, at.x - half);
        right = std::max(right, at.x + half);
        if (i == 0) firstY = at.y;
        wrapped = wrapped || std::abs(at.y - firstY) > 1.0f;
    }
    ASSERT_TRUE(wrapped) << "the caption runs over lines";
    EXPECT_NEAR((left + right) / 2.0f, Background(screen, 1)->Position().x, 3.0f);
}

// A picture fills the slide's width and keeps its proportions unless it would leave less than
// the kept height for the text; the text fills the rest of the slide under it, across the slide's
// width however narrow the picture. A slide without a text keeps no room for one: its picture
// may fill the slide and stands in its middle.
TEST_F(TaskSlideshowScriptTest, APictureTakesTheSlidesTopAndItsTextTheRestUnderIt)
{
    struct Case
    {
        int width;
        int height;
        bool limited;
        const char* text;
    };
    const Case cases[] = {{400, 80, false, "In the beginning"},
                          {100, 400, true, "In the beginning"},
                          {100, 400, true, ""},
                          {400, 80, false, "\u0627\u0644\u0646\u0648\u0631"}};
    const float p = PelluviaController::padding;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " \"" + c.text + "\"");
        const bool captioned = *c.text != '\0';
        UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "Story", "slides": [
                    {"text": )" +
                (captioned ? "\"" + std::string(c.text) + "\"" : std::string("null")) +
                R"(, "image": {"raster": "a.png"}}],
                    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 76}]}})");
        WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(c.width, c.height));
        TaskSlideshowScript& screen = Launch();
        ASSERT_TRUE(screen.IsTaskSet());
        engine::Object* background = Background(screen, 1);
        const float size = background->GetComponent<PelSprite>()->Size().y;
        engine::Object* imageObject = background->Find("Image");
        ASSERT_NE(imageObject, nullptr);
        const engine::Vec2 image = imageObject->GetComponent<PelSprite>()->Size();
        const float maxWidth = PelluviaController::ScreenWidth - 4.0f * p;
        // A picture without a text keeps two paddings all round inside the slide.
        const float maxHeight =
            captioned ? size - p / 2.0f - TaskSlideshowScript::textAreaMinHeight : size - 4.0f * p;
        EXPECT_NEAR(image.x / image.y, static_cast<float>(c.width) / static_cast<float>(c.height), 1e-3f);
        if (c.limited)
            EXPECT_NEAR(image.y, maxHeight, 1e-3f);
        else
            EXPECT_NEAR(image.x, maxWidth, 1e-3f);
        EXPECT_LE(image.y, maxHeight + 1e-3f);
        EXPECT_NEAR(imageObject->LocalPosition().y, captioned ? size / 2.0f - p - image.y / 2.0f : 0.0f,
                    1e-3f);
        if (!captioned)
        {
            driver.world.DestroyImmediate(screen.GetObject());
            continue;
        }

        BubbleUI_Script* bubble = Bubble(screen, 1);
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(bubble->TitleTextMesh(), nullptr);
        // The text's box is the room under the picture, less what the hand on the forward
        // button takes (tested below), as the bubble's fit size less its padding all round.
        const float backgroundY = background->Position().y;
        const float textTop = backgroundY + size / 2.0f - p - image.y;
        const TaskSlideshowScript::CaptionBox room = TaskSlideshowScript::ClearOfTheHand(
            maxWidth, textTop, backgroundY - size / 2.0f + TaskSlideshowScript::captionFootPaddings * p);
        const float textHeight = textTop - room.bottom;
        EXPECT_GT(textHeight, 0.5f * (size - p - image.y));
        // The words' box ends well above the slide's lower edge, which the progress bar lies
        // just under.
        const float wordsFoot =
            bubble->GetObject().LocalPosition().y - bubble->TitleTextMesh()->TextContainerSize().y / 2.0f;
        EXPECT_GE(wordsFoot, -size / 2.0f + 3.0f * p - 1e-3f) << "the caption sits on the bar";
        EXPECT_NEAR(bubble->TitleTextMesh()->TextContainerSize().x, room.width - 2.0f * p, 1e-3f);
        EXPECT_NEAR(bubble->TitleTextMesh()->TextContainerSize().y, textHeight - 2.0f * p, 1e-3f);
        EXPECT_NEAR(bubble->GetObject().LocalPosition().y, size / 2.0f - p - image.y - textHeight / 2.0f,
                    1e-3f);
        // The short line, left-aligned (from the right edge in Arabic), stands in the middle of
        // the slide, not at one of its edges.
        IPelText& words = *bubble->TitleTextMesh();
        ASSERT_LT(words.RenderedWidth(), 0.5f * words.TextContainerSize().x);
        const float boxLeft = bubble->GetObject().LocalPosition().x - words.TextContainerSize().x / 2.0f;
        const float boxRight = boxLeft + words.TextContainerSize().x;
        const float centre = words.IsRightToLeftAt(0) ? boxRight - words.RenderedWidth() / 2.0f
                                                      : boxLeft + words.RenderedWidth() / 2.0f;
        EXPECT_NEAR(centre, 0.0f, 1.0f);
        EXPECT_EQ(engine::Utf::ToUtf8(bubble->GetTitleText()), c.text);
        EXPECT_TRUE(bubble->NotBoxColliderForAllTextOnTextLink);
        // A caption is set bold, and this one of a line grows past the bubble's largest size (40)
        // on its one line.
        EXPECT_EQ(words.FontStyle(), engine::FontStyle::Bold);
        EXPECT_GT(words.GetFontSize(), 44.0f);
        EXPECT_LT(words.PreferredHeight(), 1.8f * words.GetFontSize());
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// The pointing hand presses the forward button at the bar's outer corner and covers the window's
// lower corner up to about its own height above the window's edge and 1.25 of its width in. A
// long caption on a square picture in the default areas, in a landscape and a portrait window,
// keeps its words out of that corner (narrowed beside it or ending above it) and is still set
// large.
TEST_F(TaskSlideshowScriptTest, ALongCaptionKeepsClearOfTheHandOnTheForwardButton)
{
    struct Case
    {
        float width;
        float height;
    };
    for (const Case c : {Case{1280.0f, 720.0f}, Case{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::padding = 0.0125f * std::min(c.width, c.height);
        UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "Story", "slides": [
                    {"text": "First God made light. The dark night and the bright day began.",
                     "image": {"raster": "a.png"}}]}})");
        WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(400, 400));
        TaskSlideshowScript& screen = Launch();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Vec2 hand = HandHelper::Size();
        ASSERT_GT(hand.y, 0.0f);
        BubbleUI_Script* bubble = Bubble(screen, 1);
        ASSERT_NE(bubble, nullptr);
        IPelText& words = *bubble->TitleTextMesh();
        // The words stand inside the text's box.
        const engine::Vec3 at = bubble->GetObject().Position();
        const float right = at.x + words.TextContainerSize().x / 2.0f;
        const float bottom = at.y - words.TextContainerSize().y / 2.0f;
        const bool beside = right <= c.width / 2.0f - 1.25f * hand.x;
        const bool above = bottom >= -c.height / 2.0f + hand.y;
        EXPECT_TRUE(beside || above) << "box right " << right << ", bottom " << bottom;
        EXPECT_GE(words.FontSizeUsedForBestFit(), 30.0f);
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// A text too long for its slot at a readable size keeps that size and scrolls in the slot under
// the picture; a short slide later shown by the same holder has its text in the slot again.
TEST_F(TaskSlideshowScriptTest, ATextTooLongForItsSlotScrollsAtAReadableSize)
{
    std::string verse;
    while (verse.size() < 1050)
        verse += "And God said, Let there be light: and there was light. ";
    UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "Story", "slides": [{"text": ")" + verse +
            R"(", "image": {"raster": "a.png"}}, {"text": "Slide 1", "image": {"raster": "a.png"}},
            {"text": "Slide 2", "image": {"raster": "a.png"}},
            {"text": "Slide 3", "image": {"raster": "a.png"}}]}})");
    WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(400, 400));
    TaskSlideshowScript& screen = Launch();
    ASSERT_TRUE(screen.IsTaskSet());
    engine::Object* long_ = screen.Holder(1);
    engine::Object* text = long_->FindDeep("BubbleTextUI");
    ASSERT_NE(text, nullptr);
    IPelText& words = *text->GetComponent<BubbleUI_Script>()->TitleTextMesh();
    EXPECT_GE(words.GetFontSize(), TaskSlideshowScript::leastTextSize);
    ScrollingHelper* view = screen.TextScroll(1);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(words.TextContainerSize().y, view->ViewSize().y);
    // The view keeps clear of the picture: its top is the text's slot top, under the picture.
    const engine::Object* image = long_->FindDeep("Image");
    ASSERT_NE(image, nullptr);
    const float pictureFoot = image->Position().y - image->GetComponent<PelSprite>()->Size().y / 2.0f;
    EXPECT_LE(view->GetObject().Position().y, pictureFoot + 0.5f);
    EXPECT_EQ(screen.TextScroll(2), nullptr);

    ASSERT_TRUE(screen.NextSlide());
    Run(0.7);
    ASSERT_TRUE(screen.NextSlide());
    Run(0.7);
    ASSERT_EQ(screen.CurrentIdx(), 2);
    ASSERT_EQ(screen.Holder(2), long_);
    EXPECT_EQ(screen.SlideIn(2), 3);
    EXPECT_EQ(screen.TextScroll(2), nullptr);
    EXPECT_NE(Bubble(screen, 2), nullptr);
}

// A work area as high as the screen still ends the slides above the progress bar and the
// navigation, so that neither a picture's foot nor a text's last line lies under the bar; the
// slide keeps the area's top, a padding below the screen's top edge.
TEST_F(TaskSlideshowScriptTest, AScreenHighWorkAreaEndsTheSlidesAboveTheBar)
{
    // The app's own padding unit, by which the bar's strip is higher than the room the slides
    // keep for it.
    PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float H = PelluviaController::ScreenHeight;
    // The server's switch that lets a slideshow without a title take the title's room.
    for (const bool extended : {false, true})
    {
        SCOPED_TRACE(extended);
        if (extended) Features::flags["extendSlideShowIfTitleEmpty"] = "true";
        UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "", "slides": [
                    {"text": null, "image": {"raster": "a.png"}}],
                    "areas": [{"name": "work", "height": 100}]}})");
        WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(300, 300));
        TaskSlideshowScript& screen = Launch();
        ASSERT_TRUE(screen.IsTaskSet());
        // The top of the bar's strip as it rests over the navigation bar.
        ASSERT_NE(screen.Progress(), nullptr);
        const float barTop = screen.Progress()->RestingY(AnimStoryProgress::ShowMode::up);
        engine::Object* background = Background(screen, 1);
        const float size = background->GetComponent<PelSprite>()->Size().y;
        EXPECT_GE(background->Position().y - size / 2.0f, barTop - 1e-3f);
        if (!extended)
        {
            EXPECT_GT(background->Position().y + size / 2.0f, H / 2.0f - 2.0f * p);
        }
        EXPECT_LE(background->Position().y + size / 2.0f, H / 2.0f - p + 1e-3f)
            << "the slide touches the top edge";
        const PelSprite* image = background->Find("Image")->GetComponent<PelSprite>();
        EXPECT_GE(image->GetObject().Position().y - image->Size().y / 2.0f, barTop);
        driver.world.DestroyImmediate(screen.GetObject());
    }
    Features::flags.erase("extendSlideShowIfTitleEmpty");
}

// A picture that brings its own opaque background stands in a rounded rim of the slide's deeper
// shade, just round it; a picture with see-through pixels lies on the slide as it is.
TEST_F(TaskSlideshowScriptTest, AnOpaquePictureStandsInARimOfTheSlidesDeeperShade)
{
    for (const bool seeThrough : {false, true})
    {
        SCOPED_TRACE(seeThrough ? "see-through corner" : "opaque");
        UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "", "slides": [
                    {"text": null, "image": {"raster": "a.png"}}],
                    "areas": [{"name": "work", "height": 100, "items_bg_color": "255,241,204,255"}]}})");
        WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath, Png(300, 300, seeThrough));
        TaskSlideshowScript& screen = Launch();
        ASSERT_TRUE(screen.IsTaskSet());
        engine::Object* background = Background(screen, 1);
        const PelSprite* image = background->Find("Image")->GetComponent<PelSprite>();
        engine::Object* rimObject = background->Find("ImageRim");
        const bool shown = rimObject && rimObject->ActiveSelf();
        EXPECT_EQ(shown, !seeThrough);
        if (shown)
        {
            const PelSprite* rim = rimObject->GetComponent<PelSprite>();
            const engine::Color slide = background->GetComponent<PelSprite>()->Color();
            EXPECT_LT(rim->Color().r + rim->Color().g + rim->Color().b, 0.9f * (slide.r + slide.g + slide.b));
            EXPECT_GT(rim->Size().x, image->Size().x);
            EXPECT_LT(rim->Size().x, image->Size().x + 2.0f * PelluviaController::padding);
            EXPECT_NEAR(rimObject->LocalPosition().y, image->GetObject().LocalPosition().y, 1e-3f);
            EXPECT_GT(rimObject->LocalPosition().z, image->GetObject().LocalPosition().z);
        }
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// A picture drawn off the middle of its plain sheet (a star high on it) shows, in its frame, the
// part of the sheet that has as much paper on each side of the drawing as on the other, so that
// the drawing stands in the frame's middle and no empty band is left on one side. A sheet whose
// edge is not one colour (a scene, a photograph) or with nothing drawn on it is shown whole.
TEST_F(TaskSlideshowScriptTest, ADrawingOffItsSheetsMiddleStandsInTheMiddleOfItsFrame)
{
    struct Case
    {
        const char* name;
        engine::RectInt drawing; // pixels, lower-left origin, of a 300 x 300 sheet; empty: none
        bool plainEdge;
        engine::RectInt shown;
    };
    const Case cases[] = {
        {"high on the sheet", {100, 120, 100, 150}, true, {0, 90, 300, 210}},
        {"left on the sheet", {40, 100, 80, 100}, true, {0, 0, 160, 300}},
        {"in the middle", {100, 100, 100, 100}, true, {0, 0, 300, 300}},
        {"a small drawing in a corner", {10, 10, 20, 20}, true, {0, 0, 300, 300}},
        {"nothing drawn", {}, true, {0, 0, 300, 300}},
        {"a sheet without a plain edge", {100, 180, 100, 100}, false, {0, 0, 300, 300}},
    };
    for (const bool captioned : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (captioned ? ", captioned" : ""));
            engine::Texture sheet(300, 300);
            sheet.Fill(engine::Color{0.98f, 0.95f, 0.86f, 1.0f});
            if (!c.plainEdge)
                for (int x = 0; x < 300; ++x)
                    sheet.SetPixel(x, 0, engine::Color{0.2f, 0.4f, 0.8f, 1.0f});
            for (int y = c.drawing.y; y < c.drawing.YMax(); ++y)
                for (int x = c.drawing.x; x < c.drawing.XMax(); ++x)
                    sheet.SetPixel(x, y, engine::Color{0.16f, 0.44f, 0.8f, 1.0f});
            const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(sheet);
            UseTask(R"({"id": 1, "type": "slideshow", "data": {"title": "", "slides": [{"text": )" +
                    std::string(captioned ? "\"Light\"" : "null") + R"(, "image": {"raster": "a.png"}}],
                    "areas": [{"name": "work", "height": 100, "items_bg_color": "255,241,204,255"}]}})");
            WriteData(dynamic_cast<TaskSlideshow*>(task)->slides[0].imagePath,
                      std::string(bytes.begin(), bytes.end()));
            TaskSlideshowScript& screen = Launch();
            ASSERT_TRUE(screen.IsTaskSet());
            const PelSprite* image = Background(screen, 1)->Find("Image")->GetComponent<PelSprite>();
            const engine::MeshRenderer* quad = image->QuadRenderer();
            ASSERT_TRUE(quad && quad->material);
            const engine::Vec2 scale = quad->material->mainTextureScale;
            const engine::Vec2 offset = quad->material->mainTextureOffset;
            EXPECT_NEAR(offset.x * 300.0f, static_cast<float>(c.shown.x), 1e-2f);
            EXPECT_NEAR(offset.y * 300.0f, static_cast<float>(c.shown.y), 1e-2f);
            EXPECT_NEAR(scale.x * 300.0f, static_cast<float>(c.shown.width), 1e-2f);
            EXPECT_NEAR(scale.y * 300.0f, static_cast<float>(c.shown.height), 1e-2f);
            // The picture keeps the proportions of the part it shows.
            EXPECT_NEAR(image->Size().x / image->Size().y,
                        static_cast<float>(c.shown.width) / static_cast<float>(c.shown.height), 1e-3f);
            driver.world.DestroyImmediate(screen.GetObject());
        }
}

TEST_F(TaskSlideshowScriptTest, AStoredDoneIsReportedAgainAndReleasesTheForwardButton)
{
    UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "data": {"slides": [
                {"text": "a", "image": {"raster": "a.png"}}, {"text": "b", "image": {"raster": "b.png"}}]}})");
    WritePictures();
    auto stored = std::make_unique<TaskSlideshowResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::Done);
    LessonResult::AddTaskResult(task, std::move(stored), true);
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto* screen = obj.GetComponent<TaskSlideshowScript>();
    Run(1.0);
    ASSERT_TRUE(screen->IsTaskSet());
    screen->RunTaskSafe();
    Run(0.5);
    EXPECT_TRUE(scene->Has("forwardTimer(0,0)"));
    // Started as FullyViewed, then all answers are reported as given from the loaded result.
    EXPECT_EQ(screen->currStatus, TaskResult::Status::Done);
}

// A test run's hand watchdog would take a long slideshow for a stuck one: each forward scroll of
// a test run starts it again; a scroll back, or any scroll outside a test run, leaves it alone.
TEST_F(TaskSlideshowScriptTest, AForwardScrollOfATestRunRestartsItsHandWatchdog)
{
    const auto progressed = [this]
    {
        int n = 0;
        for (const std::string& name : scene->Names())
            n += name == "autoTestProgressed";
        return n;
    };
    TaskSlideshowScript& screen = Start(4);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 0) << "outside a test run";
    Settings::SetAutoTest(true);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 1) << "forward";
    EXPECT_TRUE(screen.PrevSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 1) << "back";
    screen.ScrollToIdx(3, 0.0f);
    Run(0.7);
    Settings::SetAutoTest(false);
    EXPECT_EQ(screen.CurrentIdx(), 3);
    EXPECT_EQ(progressed(), 2) << "a jump forward";
}

TEST_F(TaskSlideshowScriptTest, WithoutSlidesTheTaskShowsNothing)
{
    UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "data": {"slides": []}})");
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto* screen = obj.GetComponent<TaskSlideshowScript>();
    Run(0.5);
    EXPECT_FALSE(screen->IsTaskSet());
    EXPECT_TRUE(scene->Has("naviMode(task)"));
}

} // namespace
} // namespace pelluvia::test
