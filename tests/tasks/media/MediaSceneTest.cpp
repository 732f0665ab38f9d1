/*
 * Drives the music and video list scenes through lesson tasks written as JSON and checks their
 * items, layout, payments, saved results and video playback. SceneTask and Item build the JSON,
 * Open makes it the current task and starts a scene on it, and the tests then read the scene's own
 * fields or count the events it raises. Whatever a scene reads while it sets itself up, such as
 * window size, stored result or audio objects, has to be in place before its component is added.
 * Some of that state is static (default music path, lesson result, scores, border flag) and
 * outlives a scene.
 */
#include "tests/tasks/media/VideoTaskFixture.h"

#include "audio/BackgrdMusicController.h"
#include "audio/MusicIconController.h"
#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TEventObjectAudio.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/MusicScene.h"
#include "tasks/media/VideoScene.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"
#include "app/AppConfig.h"
#include "app/PelluviaController.h"

#include "tests/support/LogCapture.h"
#include "tests/support/app/TestScreen.h"
#include "ui/text/PelText.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"
#include "engine/resources/Templates.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

class MediaSceneTest : public VideoTaskTest
{
protected:
    // The base set-up runs first because it provides the world in which the icon template is
    // registered. The default path is what an item with neither a sound nor a video of its own
    // ends up playing.
    void SetUp() override
    {
        VideoTaskTest::SetUp();
        driver.world.GetOrAddSystem<engine::Templates>().Register("Prefabs/Common/MusicIconUI",
                                                                  &MediaBaseScene::BuildIconTemplate);
        BackgrdMusicController::DEFAULT_MUSIC_PATH = "/lessons/audios/0/default7.ogg";
    }

    // The path is static, so it is emptied here to keep it from reaching later tests.
    void TearDown() override
    {
        BackgrdMusicController::DEFAULT_MUSIC_PATH.clear();
        VideoTaskTest::TearDown();
    }

    // A choose_answers task of the scene `type` ("music_scene", "video_scene") worth `points`,
    // with these answers (JSON objects without the braces' neighbours).
    static std::string SceneTask(const std::string& type, int points, const std::string& answers)
    {
        // The answers go in unchanged, so the caller puts the commas between them. Points decide
        // whether items start open: with 0 every item is open, with a positive value an item is
        // closed until it is paid for or found in the stored result.
        return R"({"id": 1, "type": "choose_answers", "points": )" + std::to_string(points) +
               R"(, "data": {"title": "Songs", "areas": [{"name": "bubble", "height": 12},
               {"name": "work", "height": 66}], "answers": [)" +
               answers + R"(]}, "additional_data": {"type": ")" + type + R"("}})";
    }

    // Gives every item a picture and a title, "Song 1" for id 1, because an answer lacking either
    // gets no icon. `extra` is a list of further JSON members without a leading comma; the comma
    // is added here when `extra` is not empty.
    static std::string Item(int id, const std::string& extra)
    {
        return R"({"id": )" + std::to_string(id) +
               R"(, "image": {"raster": "dove.png"}, "short_text": "Song )" + std::to_string(id) +
               R"(", "text": "Psalm")" + (extra.empty() ? "" : ", " + extra) + "}";
    }

    // The order matters: the task is made current before the component is added, and Run(1.0) then
    // gives the scene time to read it and build its icons. The scene is set up but not run, as
    // RunTaskSafe is left to the test. Tests that must change the task or its stored result in
    // between take these steps by hand.
    template <class Scene>
    Scene& Open(const std::string& taskJson)
    {
        UseTask(taskJson);
        engine::Object& obj = driver.world.CreateObject("MediaScene", taskObject);
        auto& media = obj.AddComponent<Scene>();
        Run(1.0);
        return media;
    }
};

TEST_F(MediaSceneTest, TheItemListPutsTheDefaultSoundFirstAndPrefersTheVideoUrl)
{
    // One answer for each way to a sound: its own file, a file marked as default, a file together
    // with a video, nothing at all, a default mark without a file, and an empty title that keeps
    // the answer out of the list.
    const std::string answers =
        Item(1, R"("voiceover_ogg": "a11.ogg")") + "," +
        Item(2, R"("voiceover_ogg": "b22.ogg", "is_default_audio": true)") + "," +
        Item(3, R"("voiceover_ogg": "c33.ogg", "video_url": "/lessons/videos/1/clip3.mp4")") + "," +
        Item(4, "") + "," + Item(5, R"("is_default_audio": true)") + "," +
        R"({"id": 6, "image": {"raster": "dove.png"}, "short_text": "", "text": "no title"})";
    UseTask(SceneTask("music_scene", 0, answers));
    // The music scene's default sound (set from the scene's data set).
    auto* model = dynamic_cast<TaskChooseAnswers*>(task);
    ASSERT_NE(model, nullptr);
    // Indexes 1 and 4 are the answers with ids 2 and 5. The flags are set before the scene is
    // created, since it settles the order of its items while it sets itself up.
    model->answers[1].isDefaultAudio = true;
    model->answers[4].isDefaultAudio = true;
    auto& media = driver.world.CreateObject("MediaScene", taskObject).AddComponent<MusicScene>();
    Run(1.0);
    ASSERT_TRUE(media.IsTaskSet());
    // The answer without an image text is left out; the first default one comes first, the
    // second default one stays in place.
    const std::vector<int> expectedIdx{1, 0, 2, 3, 4};
    // imgIdxs leads from an icon's place to its answer's index. Answer 1 moves to the front, 0 and
    // 2 to 4 follow in their old order, and index 5 is missing for its empty title.
    EXPECT_EQ(media.imgIdxs, expectedIdx);
    ASSERT_EQ(media.mediaPaths.size(), 5u);
    const std::string audios = lesson->audiosPath;
    // mediaPaths follows the icons' order, not the answers'. A bare file name gets the lesson's
    // audio folder in front, while a video URL is taken as written and wins over the c33.ogg of
    // the same answer.
    EXPECT_EQ(media.mediaPaths[0], audios + "b22.ogg");
    EXPECT_EQ(media.mediaPaths[1], audios + "a11.ogg");
    EXPECT_EQ(media.mediaPaths[2], "/lessons/videos/1/clip3.mp4");
    EXPECT_EQ(media.mediaPaths[3], BackgrdMusicController::DEFAULT_MUSIC_PATH);
    // A task worth 0 points opens every item.
    for (int i = 0; i < media.iconsCount; ++i)
    {
        EXPECT_TRUE(media.isMediaOpens[static_cast<std::size_t>(i)]) << i;
        ASSERT_NE(media.Icon(i), nullptr) << i;
    }
    // One column: each item 1.5 icon sizes below the one before.
    const float y0 = media.Icon(0)->GetObject().LocalPosition().y;
    const float y1 = media.Icon(1)->GetObject().LocalPosition().y;
    EXPECT_NEAR(y0 - y1, 1.5f * media.iconSize, 1e-3f);
}

// Both scenes end their strip with a forward button at its right end: in a lesson the child
// goes on from there to the next task.
TEST_F(MediaSceneTest, TheStripEndsWithAForwardButtonToTheNextTask)
{
    struct Case
    {
        const char* type;
        bool video;
    };
    for (const Case c : {Case{"music_scene", false}, Case{"video_scene", true}})
    {
        SCOPED_TRACE(c.type);
        const std::string json = SceneTask(c.type, 0, Item(1, R"("voiceover_ogg": "a11.ogg")"));
        // Casting one branch to the base class gives the conditional expression a common type, as
        // the two scene classes do not convert to each other.
        MediaBaseScene& media =
            c.video ? static_cast<MediaBaseScene&>(Open<VideoScene>(json)) : Open<MusicScene>(json);
        ASSERT_TRUE(media.IsTaskSet());
        ASSERT_NE(media.naviArea.Get(), nullptr);
        engine::Object* forward = media.naviArea->FindChild("buttonForward");
        ASSERT_NE(forward, nullptr);
        // The start value lies below any real position, so the first child replaces it. The
        // forward button is one of the children, so equality means that none stands further right.
        float rightmost = -1e9f;
        for (const auto& child : media.naviArea->Children())
            rightmost = std::max(rightmost, child->LocalPosition().x);
        EXPECT_FLOAT_EQ(forward->LocalPosition().x, rightmost);
        // Counts 2.5 paddings as the button's reach to the right of its centre; the small term
        // absorbs rounding.
        EXPECT_LT(forward->LocalPosition().x + 2.5f * PelluviaController::padding,
                  PelluviaController::ScreenWidth / 2.0f + 0.01f)
            << "on the screen";
        int asked = 0;
        // The callback refers to `asked`, which belongs to this round of the loop. The listener is
        // destroyed before the round ends, so the next scene's click cannot reach a counter that
        // is gone.
        engine::Object& listener = driver.world.CreateObject("Listener");
        TaskScreenEvents::goForwardRequested.Subscribe(listener, [&asked](bool) { ++asked; });
        auto* button = forward->GetComponent<ButtonS_UI>();
        ASSERT_NE(button, nullptr);
        button->Click();
        EXPECT_EQ(asked, 1);
        driver.world.DestroyImmediate(listener);
        driver.world.DestroyImmediate(media.GetObject());
    }
}

// The scene's strip stands where the lesson's navigation bar is: running the scene puts the bar
// away, so that the bar's buttons do not stand between and under the strip's.
TEST_F(MediaSceneTest, RunningTheSceneHidesTheLessonsNavigationBar)
{
    for (const bool isVideo : {false, true})
    {
        SCOPED_TRACE(isVideo ? "video_scene" : "music_scene");
        const std::string json = SceneTask(isVideo ? "video_scene" : "music_scene", 0, Item(1, ""));
        MediaBaseScene& media =
            isVideo ? static_cast<MediaBaseScene&>(Open<VideoScene>(json)) : Open<MusicScene>(json);
        ASSERT_TRUE(media.IsTaskSet());
        std::vector<bool> requests;
        engine::Object& listener = driver.world.CreateObject("Listener");
        // Subscribed after the scene is open, so requests made during its set-up are not counted.
        // What counts is the last request after the run, since an earlier one could be overruled
        // by it.
        TaskScreenEvents::naviBarVisibleRequested.Subscribe(listener, [&requests](bool shown)
                                                            { requests.push_back(shown); });
        media.RunTaskSafe(true);
        Run(1.0);
        ASSERT_FALSE(requests.empty());
        EXPECT_FALSE(requests.back()) << "the bar is put away, not shown";
        driver.world.DestroyImmediate(listener);
        driver.world.DestroyImmediate(media.GetObject());
    }
}

// The icon's play mark is a sprite of the widget kit: it changes within its own collection.
TEST_F(MediaSceneTest, AnIconsPlayMarkFollowsItsStatus)
{
    auto& media = Open<MusicScene>(SceneTask("music_scene", 0, Item(1, R"("voiceover_ogg": "a11.ogg")")));
    MusicIconController* icon = media.Icon(0);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->statusObj.Get(), nullptr);
    const auto* renderer = icon->statusObj->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Capturing starts before the first change of status, so that a complaint about a missing
    // sprite in either step is recorded.
    engine::LogCapture captured;
    // A playing icon shows the pause mark and a stopped one the play mark. Going to Play and back
    // to Stop makes sure the mark really changes both ways.
    for (const auto& [status, name] : {std::pair{MusicIconController::StatusA::Play, "pauseIcon"},
                                       std::pair{MusicIconController::StatusA::Stop, "playIcon"}})
    {
        icon->SetStatus(status);
        ASSERT_NE(renderer->GetSprite(), nullptr);
        EXPECT_EQ(renderer->GetSprite()->name, name);
    }
    EXPECT_FALSE(captured.Mentions("not found"));
}

// Compares edges worked out from centres and half sizes, using local positions and sizes
// throughout. The left, right and lower edges are held against the card, the upper edge against
// the subtitle, which lies between the picture and the card's top.
TEST_F(MediaSceneTest, AnItemsPictureStaysInsideItsCardClearOfTheCorners)
{
    auto& media = Open<MusicScene>(SceneTask("music_scene", 0, Item(1, R"("voiceover_ogg": "a11.ogg")")));
    MusicIconController* icon = media.Icon(0);
    ASSERT_NE(icon, nullptr);
    engine::Object& item = icon->GetObject();
    const engine::Object* picture = item.FindDeep("Icon");
    const engine::Object* card = item.FindChild("Card");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(card, nullptr);
    const auto* box = item.GetComponent<engine::BoxCollider>();
    const auto* cardSprite = card->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(cardSprite, nullptr);
    // A picture is drawn at 0.98 of the item's box, whatever its own proportions.
    const engine::Vec2 drawn = engine::Vec2(box->size.x, box->size.y) * 0.98f *
                               engine::Vec2(picture->LocalScale().x, picture->LocalScale().y);
    const engine::Vec3 at = picture->LocalPosition();
    const engine::Vec3 cardAt = card->LocalPosition();
    const engine::Vec2 half = cardSprite->size / 2.0f;
    // Far enough in from every edge that a picture reaching its own corners stays off the
    // card's rounded corners.
    const float margin = 0.06f * cardSprite->size.x;
    EXPECT_GE(at.x - drawn.x / 2.0f, cardAt.x - half.x + margin);
    EXPECT_LE(at.x + drawn.x / 2.0f, cardAt.x + half.x - margin);
    EXPECT_GE(at.y - drawn.y / 2.0f, cardAt.y - half.y + margin);
    // The title and subtitle above the picture stay clear of it.
    const engine::Object* subtitle = item.FindChild("DiscriptSub");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_LE(at.y + drawn.y / 2.0f, subtitle->LocalPosition().y);
}

// One item to a row of the list at 1280x720 and at 720x1280: its card fills most of the row
// rather than its upper half, stays inside the row, and is tapped wherever it is drawn below the
// picture, where the play mark stands; the subtitle reads at more than half the title's size.
TEST_F(MediaSceneTest, AnItemsCardFillsItsRowAndItsSubtitleReads)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        ::test::TestScreen::UseMetrics(window);
        const std::string answers =
            Item(1, R"("voiceover_ogg": "a11.ogg")") + "," + Item(2, R"("voiceover_ogg": "b22.ogg")");
        auto& media = Open<MusicScene>(SceneTask("music_scene", 0, answers));
        MusicIconController* first = media.Icon(0);
        MusicIconController* second = media.Icon(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const engine::Object& item = first->GetObject();
        // The distance between two neighbours is the height of a row, which is why the list needs
        // two items.
        const float row = item.Position().y - second->GetObject().Position().y;
        ASSERT_GT(row, 0.0f);
        const engine::Object* card = item.FindChild("Card");
        ASSERT_NE(card, nullptr);
        const auto* cardSprite = card->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(cardSprite, nullptr);
        // The sprite's size is in the item's own units, while positions are in world units.
        // Multiplying by the item's world scale makes them comparable, and the absolute value
        // keeps a mirrored item from giving a negative height.
        const float scale = std::abs(item.LossyScale().y);
        const float cardTop = card->Position().y + 0.5f * cardSprite->size.y * scale;
        const float cardBottom = card->Position().y - 0.5f * cardSprite->size.y * scale;
        // With rows 100 apart the card must be between 80 and 95 high: less would leave the row
        // half empty, more would make neighbouring cards run together.
        EXPECT_GE(cardTop - cardBottom, 0.8f * row) << "the card fills most of its row";
        EXPECT_LE(cardTop - cardBottom, 0.95f * row) << "and leaves a gap to the next card";
        EXPECT_LE(cardTop, media.workAreaPosYtop) << "under the work area's top";
        const auto* box = item.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The tapped box may end a little above the card's lower edge, by at most a tenth of the
        // card's height.
        EXPECT_LE(box->Bounds().Min().y, cardBottom + 0.1f * (cardTop - cardBottom))
            << "the card is tapped down to its strip";
        const engine::Object* status = item.Find("Frame/Status");
        ASSERT_NE(status, nullptr);
        const engine::Vec3 mark = status->Position();
        const engine::Bounds tapped = box->Bounds();
        EXPECT_TRUE(mark.x > tapped.Min().x && mark.x < tapped.Max().x && mark.y > tapped.Min().y &&
                    mark.y < tapped.Max().y)
            << "the play mark is on the tapped card";
        const IPelText* title = item.FindChild("Discript")->GetComponent<PelText>();
        const IPelText* subtitle = item.FindChild("DiscriptSub")->GetComponent<PelText>();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(subtitle, nullptr);
        // Best fit may shrink either text below its nominal size, so the sizes actually used are
        // compared.
        EXPECT_GE(subtitle->FontSizeUsedForBestFit(), 0.6f * title->FontSizeUsedForBestFit());
        // Destroy takes effect as the world runs on, hence the short run, so that the old list is
        // gone before the next window size is measured.
        driver.world.Destroy(media.GetObject());
        Run(0.1);
    }
}

// A list of one item, as a lesson's song or story often is, on the screen's default areas in a
// wide and in a tall window: the card grows to the work area instead of floating small in it, and
// its share button and play mark stand whole inside it, a padding clear of its edges.
TEST_F(MediaSceneTest, AnOnlyItemsCardTakesTheWorkAreaAndHoldsItsButtons)
{
    for (const std::string kind : {"music_scene", "story_scene", "video_scene"})
        for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
        {
            SCOPED_TRACE(kind + " " + std::to_string(window.x) + "x" + std::to_string(window.y));
            ::test::TestScreen::UseMetrics(window);
            const float p = PelluviaController::padding;
            // Written out instead of using SceneTask for two reasons: it names no areas, so the
            // screen's default ones apply, and it allows sharing, which gives the item its share
            // button.
            UseTask(R"({"id": 1, "type": "choose_answers", "points": 0, "data": {"title": "Songs",
            "allow_sharing_and_saving": true, "answers": [)" +
                    Item(1, R"("voiceover_ogg": "a11.ogg")") + R"(]}, "additional_data": {"type": ")" + kind +
                    R"("}})");
            engine::Object& obj = driver.world.CreateObject("MediaScene", taskObject);
            // Only video_scene has a class of its own here; music_scene and story_scene both run
            // on MusicScene.
            MediaBaseScene& media = kind == "video_scene"
                                        ? static_cast<MediaBaseScene&>(obj.AddComponent<VideoScene>())
                                        : obj.AddComponent<MusicScene>();
            Run(1.0);
            MusicIconController* icon = media.Icon(0);
            ASSERT_NE(icon, nullptr);
            const engine::Object& item = icon->GetObject();
            const engine::Object* card = item.FindChild("Card");
            ASSERT_NE(card, nullptr);
            const auto* cardSprite = card->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(cardSprite, nullptr);
            const float scale = std::abs(item.LossyScale().x);
            // Half the card's size in world units. The checks below add it to the centre for an
            // edge and double it for a full width or height.
            const engine::Vec2 cardHalf = cardSprite->size * scale / 2.0f;
            const engine::Vec3 cardAt = card->Position();
            const engine::Object* work = media.WorkArea();
            ASSERT_NE(work, nullptr);
            const engine::Vec2 workSize = engine::BoxCollider::SizeXY(work);
            const float workTop = work->Position().y + workSize.y / 2.0f;
            EXPECT_LE(cardAt.y + cardHalf.y, workTop) << "under the work area's top";
            EXPECT_GE(cardAt.y - cardHalf.y, workTop - workSize.y) << "above its foot";
            const engine::Object* strip = media.naviArea.Get();
            ASSERT_NE(strip, nullptr);
            // The foot of the work area may lie at most two paddings above the top edge of the
            // strip, so no wide empty band is left between them.
            EXPECT_LE(workTop - workSize.y,
                      strip->Position().y + engine::BoxCollider::SizeXY(strip).y / 2.0f + 2.0f * p)
                << "the work area reaches down to the button strip";
            EXPECT_LE(2.0f * cardHalf.x, PelluviaController::ScreenWidth - 4.0f * p);
            // One of the two is enough, since the window's shape decides which limit the card
            // meets first. In a work area 600 high a card of 510 passes by its height; a narrower
            // room lets it pass by coming within 12 paddings of the screen's width.
            EXPECT_TRUE(2.0f * cardHalf.y >= 0.85f * workSize.y ||
                        2.0f * cardHalf.x >= PelluviaController::ScreenWidth - 12.0f * p)
                << "card " << 2.0f * cardHalf.x << "x" << 2.0f * cardHalf.y << " in " << workSize.x << "x"
                << workSize.y;
            // Treats a button as a circle and wants it whole inside the card with one padding to
            // spare. With a padding of 10 and a radius of 20, the centre must stay 30 or more from
            // every edge.
            const auto insideCard = [&](const engine::Vec3& at, float radius, const char* what)
            {
                EXPECT_GE(at.x - radius, cardAt.x - cardHalf.x + p) << what;
                EXPECT_LE(at.x + radius, cardAt.x + cardHalf.x - p) << what;
                EXPECT_GE(at.y - radius, cardAt.y - cardHalf.y + p) << what;
                EXPECT_LE(at.y + radius, cardAt.y + cardHalf.y - p) << what;
            };
            ButtonS_UI* share = icon->shareBtn.Get();
            ASSERT_NE(share, nullptr);
            insideCard(share->GetObject().Position(), 2.0f * p, "the share button");
            const engine::Object* plate = item.Find("Frame/StatusPlate");
            ASSERT_NE(plate, nullptr);
            const auto* plateSprite = plate->GetComponent<PelSprite>();
            ASSERT_NE(plateSprite, nullptr);
            // The plate's width is in the item's units as well, so it takes the same scale as the
            // card before it is halved.
            const float plateRadius = plateSprite->Size().x * scale / 2.0f;
            insideCard(plate->Position(), plateRadius, "the play mark");
            EXPECT_NEAR(plate->Position().x, cardAt.x, p)
                << "the play mark stands under the picture's middle";
            driver.world.Destroy(media.GetObject());
            Run(0.1);
        }
}

TEST_F(MediaSceneTest, TheOpenedItemsStringOpensOnlyWholeEntriesAndNeverRepeatsAKey)
{
    struct Case
    {
        const char* stored;
        bool secondOpen;
        bool thirdOpen;
    };
    // The number in an item's file name is its key: track12.ogg is stored as "12;". The first case
    // is the trap, for "2;" is also the tail of "12;" and a plain search would open the second
    // item. The last case has an empty entry between two separators, which must open nothing and
    // must not hide the entry after it.
    const Case cases[] = {{"12;", false, false}, {"12;2;", true, false}, {"3;;12;", false, true}};
    const std::string answers = Item(1, R"("voiceover_ogg": "track12.ogg")") + "," +
                                Item(2, R"("voiceover_ogg": "track2.ogg")") + "," +
                                Item(3, R"("voiceover_ogg": "track3.ogg")");
    for (const Case& c : cases)
    {
        // A fresh lesson result for every case, so that keys saved by the case before do not count
        // as opened in this one.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseTask(SceneTask("music_scene", 5, answers));
        // The stored string is attached to the task before the scene is created, because the scene
        // decides which items are open while it sets itself up. The 5 points of the task keep the
        // others closed.
        auto stored = std::make_unique<TaskChooseAnswersResult>(task->taskId);
        stored->answersStr = engine::Utf::ToUtf16(c.stored);
        LessonResult::AddTaskResult(task, std::move(stored), true);
        engine::Object& obj = driver.world.CreateObject("MediaScene", taskObject);
        auto& media = obj.AddComponent<MusicScene>();
        Run(1.0);
        ASSERT_EQ(media.iconsCount, 3) << c.stored;
        EXPECT_EQ(media.isMediaOpens[0], std::string(c.stored).find("12;") != std::string::npos) << c.stored;
        EXPECT_EQ(media.isMediaOpens[1], c.secondOpen) << c.stored;
        EXPECT_EQ(media.isMediaOpens[2], c.thirdOpen) << c.stored;
        // Opening the last item appends its key once, however often the scene saves.
        media.trackPlayIdx = 2;
        media.ShowFirstHelpEffect(0.0f);
        media.SaveResult();
        media.SaveResult();
        const auto* saved = dynamic_cast<const TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(saved, nullptr);
        ASSERT_TRUE(saved->answersStr.has_value());
        const std::string text = engine::Utf::ToUtf8(*saved->answersStr);
        // The old string is kept as it was and at most one key is added: "12;" becomes "12;3;",
        // while "3;;12;" stays the same, empty entry included.
        EXPECT_EQ(text, std::string(c.stored) + (c.thirdOpen ? "" : "3;")) << c.stored;
        driver.world.DestroyImmediate(obj);
    }
}

TEST_F(MediaSceneTest, ASaveNameKeepsNoSeparatorAndAtMostTwentyCharacters)
{
    struct Case
    {
        const char16_t* description;
        const char* file;
        const char* expected;
    };
    // Spaces turn into underscores, dots and slashes are dropped, and the extension comes from the
    // file, not the description. "A_very_long_title_of" is exactly twenty characters, counted
    // without the extension. If nothing usable is left of the description, "media" stands in for
    // it, so a name never consists of an extension alone.
    const Case cases[] = {{u"Praise the Lord", "/lessons/audios/5/a1.ogg", "Praise_the_Lord.ogg"},
                          {u"../../etc/passwd", "/x/a.mp4", "etcpasswd.mp4"},
                          {u"A very long title of a psalm song", "/x/a.ogg", "A_very_long_title_of.ogg"},
                          {u"..", "/x/a.ogg", "media.ogg"},
                          {u"", "/x/a.ogg", "media.ogg"}};
    for (const Case& c : cases)
    {
        // Called on the class without a scene, as the name depends on these two arguments alone.
        const std::string name = MediaBaseScene::SaveFileName(c.description, c.file);
        EXPECT_EQ(name, c.expected) << c.file;
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\\'), std::string::npos);
    }
}

// Follows one scene through two videos to tell the buttons apart: Info leaves the video running,
// Backward closes it and stays in the list, Home closes it and leaves the list as well.
TEST_F(MediaSceneTest, TheVideoListPlaysAnOpenedItemAndANavigationButtonClosesIt)
{
    const std::string answers = Item(1, R"("video_url": "/lessons/videos/1/clip1.mp4")") + "," +
                                Item(2, R"("video_url": "/lessons/videos/1/clip2.mp4")");
    int videoModes = 0;
    int releases = 0;
    // The counters are subscribed before the scene opens, so that no event is missed. They hang on
    // taskObject, which is there before the scene is created and stays when a video closes.
    VideoScene::naviBarVideoModeRequested.Subscribe(*taskObject,
                                                    [&videoModes](VideoScene&) { ++videoModes; });
    VideoScene::naviBarReleased.Subscribe(*taskObject, [&releases] { ++releases; });
    int homes = 0;
    TaskScreenEvents::goHomeRequested.Subscribe(*taskObject, [&homes] { ++homes; });
    auto& media = Open<VideoScene>(SceneTask("video_scene", 0, answers));
    ASSERT_TRUE(media.IsTaskSet());
    ASSERT_NE(media.iconButtonScripts[1].Get(), nullptr);
    // Taps the second item, so that playing the first one by mistake would show in both the index
    // and the URL.
    media.iconButtonScripts[1]->SetMouseUpAsButton();
    Run(0.5);
    ASSERT_NE(media.videoCtl.Get(), nullptr);
    EXPECT_EQ(media.trackPlayIdx, 1);
    EXPECT_EQ(videoModes, 1);
    ASSERT_FALSE(urls.empty());
    EXPECT_NE(urls.back().find("clip2.mp4"), std::string::npos);
    // The list's own strip is hidden while a video plays, and the lesson's bar is asked once to
    // switch to its video mode.
    EXPECT_FALSE(media.naviArea->ActiveSelf());
    // Info shows the information and keeps the video.
    media.OnClickNaviBtns(ButtonTypes::Info);
    Run(0.1);
    EXPECT_NE(media.videoCtl.Get(), nullptr);
    media.OnClickNaviBtns(ButtonTypes::Backward);
    Run(0.1);
    EXPECT_EQ(media.videoCtl.Get(), nullptr);
    // Closing the video undoes both: the strip is back and the bar is released once. No request to
    // go home may have been made by now.
    EXPECT_TRUE(media.naviArea->ActiveSelf());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(homes, 0);
    // The next play makes a new screen; Home closes it and leaves.
    media.iconButtonScripts[0]->SetMouseUpAsButton();
    // The run lets the new video screen come up before Home is pressed; otherwise the check after
    // it could pass without a video ever having been open.
    Run(0.5);
    ASSERT_NE(media.videoCtl.Get(), nullptr);
    media.OnClickNaviBtns(ButtonTypes::Home);
    Run(0.1);
    EXPECT_EQ(media.videoCtl.Get(), nullptr);
    EXPECT_EQ(homes, 1);
}

// The task's 7 points are the price of an item. A tap on a closed item only brings up the offer,
// and accepting it opens the item, plays it and takes the price off the task's score.
TEST_F(MediaSceneTest, AClosedItemAsksForItsPriceAndOpensOnlyWhenPaid)
{
    const std::string answers = Item(1, R"("video_url": "/lessons/videos/1/clip1.mp4")");
    auto& media = Open<VideoScene>(SceneTask("video_scene", 7, answers));
    ASSERT_EQ(media.iconsCount, 1);
    EXPECT_FALSE(media.isMediaOpens[0]);
    media.iconButtonScripts[0]->SetMouseUpAsButton();
    Run(0.5);
    // The offer shows; nothing plays before it is accepted.
    EXPECT_EQ(media.videoCtl.Get(), nullptr);
    EXPECT_FALSE(media.isMediaOpens[0]);
    // Stands for the child's OK on the offer. The text names the action that was offered, and the
    // item is the one tapped just before.
    media.OnClickOkTaskMessageBox("PlayMusic");
    Run(0.5);
    EXPECT_TRUE(media.isMediaOpens[0]);
    EXPECT_NE(media.videoCtl.Get(), nullptr);
    // The price is booked as a negative additional score of this task, so the 7 points paid appear
    // as -7.
    EXPECT_EQ(media.TaskAdditionalScore(), -7);
}

// Items whose sounds come from the task's audio objects: an answer beyond the objects plays
// the object used last, the first one before any other was used.
TEST_F(MediaSceneTest, AnswersBeyondTheTasksObjectsReuseTheLastAudioObjectUsed)
{
    // With the default music path empty, a path found below can only have come from the task's
    // audio object.
    BackgrdMusicController::DEFAULT_MUSIC_PATH.clear();
    const std::string answers =
        R"({"id": 1, "short_text": "no picture", "text": "skipped"},)" + Item(2, "") + "," + Item(3, "");
    UseTask(SceneTask("music_scene", 0, answers));
    ASSERT_NE(task, nullptr);
    auto audio = std::make_unique<TEventObjectAudio>();
    audio->type = "audio";
    audio->audioPath = "/lessons/audios/12/hymn5.ogg";
    // The task takes over ownership of the audio object, which is added before the scene is
    // created and collects its paths.
    task->taskObjects.push_back(std::move(audio));
    auto& media = driver.world.CreateObject("MediaScene", taskObject).AddComponent<MusicScene>();
    Run(1.0);
    ASSERT_EQ(media.iconsCount, 2);
    EXPECT_EQ(media.mediaPaths,
              (std::vector<std::string>{"/lessons/audios/12/hymn5.ogg", "/lessons/audios/12/hymn5.ogg"}));
}

// Every share and every save earns the share reward, a save that could not copy the file too;
// a failed save tells the developer, not the child.
TEST_F(MediaSceneTest, EveryShareAndSaveEarnsTheShareReward)
{
    auto& media = Open<MusicScene>(SceneTask("music_scene", 0, Item(1, R"("voiceover_ogg": "a11.ogg")")));
    ASSERT_EQ(media.iconsCount, 1);
    // Set by hand in place of the steps that come before a share: the captcha counts as solved and
    // the first item is the one to be shared.
    media.captchaWasDone = true;
    media.shareIconIdx = 0;
    const int reward = Features::scoreToShareColoring;
    // Rewards are measured as a difference from this value, so a score the scene may have had from
    // the start does no harm.
    const int before = media.TaskAdditionalScore();
    media.OnSharePressed();
    media.OnShareEnd();
    media.OnSharePressed();
    media.OnShareEnd();
    EXPECT_EQ(media.TaskAdditionalScore() - before, 2 * reward);
    // No folder to save to here: the copy fails.
    media.OnSavePressed();
    // The reward is added on pressing save, whether or not the copy succeeds. With a reward of 5
    // the difference goes from 10 after the two shares to 15.
    EXPECT_EQ(media.TaskAdditionalScore() - before, 3 * reward);
    EXPECT_EQ(MessageBox::isInstances(), 0);
}

// The edition's home border frame stays out of a video's way and is back when the video
// closes and when the task is left; without the frame only leaving asks for it.
TEST_F(MediaSceneTest, TheHomeBorderHidesBehindAVideoAndReturnsAfterIt)
{
    std::vector<bool> shown;
    VideoScene::homeBorderShowRequested.Subscribe(*taskObject,
                                                  [&shown](bool value) { shown.push_back(value); });
    auto& media = Open<VideoScene>(
        SceneTask("video_scene", 0, Item(1, R"("video_url": "/lessons/videos/1/clip1.mp4")")));
    for (const bool border : {true, false})
    {
        AppConfig::EnableHomeSceneBorder = border;
        shown.clear();
        // Starts the video directly, without a tap, so that the requests recorded come from
        // opening and closing the video alone.
        media.ShowVideo(media.mediaPaths[0]);
        media.OnClickNaviBtns(ButtonTypes::Backward);
        // With the border on, opening asks to hide it (false) and closing to show it (true), in
        // that order. With it off, neither step may ask for anything.
        const std::vector<bool> expected = border ? std::vector<bool>{false, true} : std::vector<bool>{};
        EXPECT_EQ(shown, expected) << border;
    }
    shown.clear();
    // The loop ended with the border switched off, so this shows that leaving asks for the border
    // regardless of the setting.
    media.BeforeLeavingTask();
    EXPECT_EQ(shown, std::vector<bool>{true});
}

// The offer to open an item asks for the price against the diamonds total: a total equal to
// the price is enough, one diamond less is not.
TEST_F(MediaSceneTest, AnOfferIsMadeFromADiamondsTotalEqualToThePrice)
{
    const std::string answers = Item(1, R"("video_url": "/lessons/videos/1/clip1.mp4")");
    auto& media = Open<VideoScene>(SceneTask("video_scene", 7, answers));
    // The total is read through the static current scores, so the scores of the language in use
    // are made current before a total is set.
    Scores& scores = Scores::LangScores(Settings::Language());
    Scores::currLangScores = &scores;
    for (const int total : {7, 6})
    {
        // Removes the box of the round before and steps once to let it go. Otherwise the search
        // below could pick up the old offer and read its price.
        MessageBox::DestroyAll(true);
        driver.Step(frame);
        scores.SetCurrentLangTotalAdditionalScore(total);
        ASSERT_EQ(Scores::TotalAdditionalScores(), total);
        media.ShowHintDescription(7, "PlayMusic", "", PelluviaController::padding);
        const MessageBox* offer = nullptr;
        // Message boxes are found among the children of the common object, and the last one in the
        // list is taken.
        for (const auto& child : PelluviaController::oObjects->Children())
            if (const auto* box = child->GetComponent<MessageBox>()) offer = box;
        ASSERT_NE(offer, nullptr) << total;
        // An offer the child can take names the price; a refusal names none.
        EXPECT_EQ(offer->Price(), total >= 7 ? 7 : 0) << total;
    }
}

} // namespace
} // namespace pelluvia::test
