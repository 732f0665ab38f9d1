#include "tasks/letters/TaskUnjumbleLettersTrafficScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TaskUnjumble.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordRowScript2.h"
#include "tasks/toolkit/FigurePlayer.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "content/tasks/TEventObjectSpine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceDir.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Two groups: "THE SUN IS HOT" with SUN given as "NUS" and HOT shuffled, then "GOD MADE IT"
// with MADE jumbled as "EDAM"; the second group has no colours. Each group has the app's traffic
// light as its skeleton.
constexpr const char* trafficTask = R"({"id": 1, "type": "unjumble", "points": 2,
    "data": {"title": "Sort the letters", "unjumble": "letters",
             "text": "THE [SUN|NUS] IS [HOT|OTH]\nGOD [MADE|EDAM] IT"},
    "objects": [
      {"type": "spine", "id": "1", "spine": {"textures": ["traffic.png"], "data": "traffic_atlas.txt",
                                            "json": "traffic.json", "reference_height": 2000, "animation_names": ["0_red"]}},
      {"type": "spine", "id": "2", "spine": {"textures": ["traffic.png"], "data": "traffic_atlas.txt",
                                            "json": "traffic.json", "reference_height": 2000, "animation_names": ["0_red"]}}],
    "additional_data": {"type": "traffic", "word_groups": [{"words_color": ["#FFCC00FF"]}, {}],
                        "spine": {"skeletons": [{"skeleton_inx": 0, "animation_names": ["0_red", "1_green"]},
                                                {"skeleton_inx": 1, "animation_names": ["0_red", "1_green"]}]}}})";

std::string Resource(const std::string& path)
{
    std::ifstream file(::test::SourceDir() / "resources" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using TrafficScreen = TaskUnjumbleLettersTrafficScript;

class TaskUnjumbleLettersTrafficTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(trafficTask);
        WriteLights();
    }

    // The traffic light's page, atlas and document where the task's skeletons lie.
    void WriteLights()
    {
        std::string atlas = Resource("Spine/traffic/skeleton_atlas.txt");
        atlas.replace(0, atlas.find('\n'), "traffic.png");
        for (const auto& object : task->taskObjects)
            if (const auto* spine = dynamic_cast<const TEventObjectSpine*>(object.get()))
            {
                WriteData(spine->texturePaths.front(), Resource("Spine/traffic/skeleton.png"));
                WriteData(spine->dataPath, atlas);
                WriteData(spine->jsonPath, Resource("Spine/traffic/skeleton_json.json"));
            }
    }

    // The group's light plays its second animation.
    static bool Green(const TrafficScreen::Group& group)
    {
        const auto* animation =
            group.light ? group.light->GetComponent<engine::SkeletonAnimation>() : nullptr;
        const auto entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
        return entry && entry->GetAnimation().name == "1_green";
    }

    // The world box a group's light figure is drawn in (min and max corners); a failure when it
    // has none.
    static std::pair<engine::Vec3, engine::Vec3> LightBox(const TrafficScreen::Group& group)
    {
        const auto* figure = group.light ? group.light->GetComponent<FigurePlayer>() : nullptr;
        EXPECT_NE(figure, nullptr);
        if (!figure) return {};
        const engine::Aabb bounds = figure->MeshBounds();
        const engine::Vec3 scale = group.light->LossyScale();
        const engine::Vec3 at = group.light->Position();
        return {at + bounds.min * scale, at + bounds.max * scale};
    }

    void Move(WordRowScript2& row, int from, int to)
    {
        Drag(row.SortedLetters()[static_cast<std::size_t>(from)]->Position(),
             row.SortedLetters()[static_cast<std::size_t>(to)]->Position());
        Run(0.6);
    }
};

TEST_F(TaskUnjumbleLettersTrafficTest, BandsOnTheRightLightsOnTheLeftAndOneLetterSize)
{
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.groups.size(), 2u);
    for (const TrafficScreen::Group& group : screen.groups)
    {
        EXPECT_GT(group.band->Position().x, 0.0f);
        EXPECT_LT(group.light->Position().x, group.band->Position().x - 300.0f);
        EXPECT_NEAR(group.light->Position().y, group.band->Position().y, 0.5f);
        EXPECT_FALSE(Green(group));
    }
    EXPECT_GT(screen.groups[0].band->Position().y, screen.groups[1].band->Position().y);
    // Bands of equal height stacked from the top of the work area with 1 % of the screen height
    // between them.
    const float gap = 0.01f * PelluviaController::ScreenHeight;
    const float bandHeight = screen.groups[0].band->GetComponent<engine::BoxCollider>()->size.y;
    EXPECT_FLOAT_EQ(screen.groups[1].band->GetComponent<engine::BoxCollider>()->size.y, bandHeight);
    EXPECT_NEAR(screen.groups[0].band->Position().y - screen.groups[1].band->Position().y, bandHeight + gap,
                0.01f);
    const engine::Object* workArea = screen.GetObject().FindChild("workArea");
    ASSERT_NE(workArea, nullptr);
    EXPECT_NEAR(bandHeight, workArea->GetComponent<engine::BoxCollider>()->size.y / 2.0f - gap, 0.01f);
    const TrafficScreen::Group& first = screen.groups[0];
    EXPECT_EQ(first.rows[1]->Arrangement(), u"NUS");
    EXPECT_TRUE(first.rows[0]->isCorrect) << "words without brackets are shown solved";
    EXPECT_EQ(screen.groups[1].color, ItemAnim::GetColorPalette8(0)) << "no colours: the palette's first";
    const float side = first.rows[0]->stepLetter;
    EXPECT_FLOAT_EQ(screen.groups[1].rows[0]->stepLetter, side) << "every band has one letter size";
    EXPECT_FLOAT_EQ(first.rows[0]->letterObjects[0]->LossyScale().x, 1.0f) << "the scale is applied once";
}

// A task without areas of its own gets the default title and two work areas: the bands take
// both, down to the navigation bar, so the lower half of the screen is not left empty and the
// lights grow with their bands.
TEST_F(TaskUnjumbleLettersTrafficTest, WithTheDefaultAreasTheBandsFillTheScreenUnderTheTitle)
{
    task->areas.clear();
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* work2 = screen.WorkArea2();
    ASSERT_NE(work2, nullptr);
    EXPECT_FALSE(work2->ActiveSelf());
    const float bottom =
        std::min(work2->Position().y - work2->GetComponent<engine::BoxCollider>()->size.y / 2.0f,
                 TaskAreasLayout::StretchFloorY());
    const engine::Object& last = *screen.groups.back().band;
    EXPECT_NEAR(last.Position().y - last.GetComponent<engine::BoxCollider>()->size.y / 2.0f, bottom,
                0.01f * PelluviaController::ScreenHeight + 0.01f);
}

TEST_F(TaskUnjumbleLettersTrafficTest, ALiftDuringAPauseLetsTheTileGo)
{
    auto& screen = Start<TrafficScreen>();
    ExpectALiftDuringAPauseLetsGo(screen, *screen.groups[0].rows[1]->SortedLetters()[0]);
}

TEST_F(TaskUnjumbleLettersTrafficTest, TheLightTurnsGreenWhenTheWholeGroupIsRight)
{
    auto& screen = Start<TrafficScreen>();
    TrafficScreen::Group& group = screen.groups[0];
    Move(*group.rows[1], 2, 0); // NUS -> SNU
    EXPECT_FALSE(Green(group));
    Move(*group.rows[1], 2, 1); // SNU -> SUN
    EXPECT_TRUE(group.rows[1]->isCorrect);
    EXPECT_FALSE(Green(group)) << "HOT is still wrong";
    ASSERT_NE(Stored<TaskUnjumbleResult>(), nullptr);
    ASSERT_EQ(Stored<TaskUnjumbleResult>()->wordGroups.size(), 2u);
    EXPECT_EQ(Stored<TaskUnjumbleResult>()->wordGroups[0].wordsResult,
              (std::vector<std::u16string>{u"THE", u"SUN", u"IS", u"OTH"}))
        << "a word that comes right is stored at once";
    ASSERT_NE(group.rows[1]->StarEmitter(), nullptr);
    EXPECT_FLOAT_EQ(group.rows[1]->StarEmitter()->GetObject().Position().x, 0.0f)
        << "a word right in an incomplete group sends no stars";
    Move(*group.rows[3], 2, 0); // OTH -> HOT
    EXPECT_EQ(group.rows[3]->Arrangement(), u"HOT");
    EXPECT_TRUE(Green(group));
    // The word that completed the group sweeps its stars across the screen (0.6 s at 400/s).
    ASSERT_NE(group.rows[3]->StarEmitter(), nullptr);
    const float starsX = group.rows[3]->StarEmitter()->GetObject().Position().x;
    EXPECT_GT(starsX, WordRowScript2::startStarX + 150.0f);
    EXPECT_LT(starsX, WordRowScript2::startStarX + 300.0f);
    EXPECT_FALSE(IsDone(screen));
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    Leave(screen);
    const auto* stored = Stored<TaskUnjumbleResult>();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->wordGroups.size(), 2u);
    EXPECT_EQ(stored->wordGroups[0].wordsResult,
              (std::vector<std::u16string>{u"THE", u"SUN", u"IS", u"HOT"}));
    EXPECT_EQ(stored->wordGroups[1].wordsResult, (std::vector<std::u16string>{u"GOD", u"EDAM", u"IT"}));
}

// The group's colour is the face its words turn to once right, their letters rimmed to read on
// it; the letters still to sort stay on the plain tiles, whatever colour the group brings.
TEST_F(TaskUnjumbleLettersTrafficTest, TheGroupsColourIsTheTurnedFaceAndItsLettersRead)
{
    auto& screen = Start<TrafficScreen>();
    TrafficScreen::Group& group = screen.groups[0];
    const auto face = [](const engine::Object& tile)
    {
        const engine::Object* faceObj = tile.FindChild("faceSpr");
        const auto* sprite = faceObj ? faceObj->GetComponent<engine::SlicedSprite>() : nullptr;
        return sprite ? sprite->GetColor() : engine::Color{};
    };
    const engine::Color yellow = ColorUtils::HexToColor("#FFCC00FF");
    EXPECT_EQ(face(*group.rows[1]->letterObjects[0]), LetterTiles::Look{}.face) << "NUS is still to sort";
    Move(*group.rows[1], 2, 0); // NUS -> SNU
    Move(*group.rows[1], 2, 1); // SNU -> SUN
    ASSERT_TRUE(group.rows[1]->isCorrect);
    for (const WordRowScript2* row : {group.rows[0], group.rows[1]})
        for (const engine::Object* tile : row->letterObjects)
        {
            EXPECT_EQ(face(*tile), yellow);
            const engine::Object* label =
                LetterTiles::Text(*tile) ? &LetterTiles::Text(*tile)->Object() : nullptr;
            const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
            ASSERT_NE(text, nullptr);
            ASSERT_TRUE(text->settings.outline.enabled);
            EXPECT_GE(ColorUtils::ContrastRatio(text->settings.color, text->settings.outline.color), 4.5f);
        }
    EXPECT_EQ(face(*screen.groups[1].rows[0]->letterObjects[0]), ItemAnim::GetColorPalette8(0))
        << "a group without colours turns to the palette's first";
    // That colour is a deep one: its letters turn light to read on it.
    for (const engine::Object* tile : screen.groups[1].rows[0]->letterObjects)
    {
        const IPelText* label = LetterTiles::Text(*tile);
        ASSERT_NE(label, nullptr);
        const auto* text = label->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_GE(ColorUtils::ContrastRatio(text->settings.color, face(*tile)), 4.5f);
    }
}

// A mid blue, which reads dark letters by itself, tints the wooden tiles to a deep teal: the
// letters of its words turn light to read on the tiles as drawn.
TEST_F(TaskUnjumbleLettersTrafficTest, LettersReadOnTheWoodTheirGroupsColourTints)
{
    std::string blue(trafficTask);
    blue.replace(blue.find("#FFCC00FF"), 9, "#1E88E5FF");
    UseTask(blue);
    WriteLights();
    auto& screen = Start<TrafficScreen>();
    const WordRowScript2& given = *screen.groups[0].rows[0];
    ASSERT_TRUE(given.isCorrect) << "THE is given";
    for (const engine::Object* tile : given.letterObjects)
    {
        const IPelText* label = LetterTiles::Text(*tile);
        ASSERT_NE(label, nullptr);
        const auto* text = label->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
        const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
        EXPECT_GT(ColorUtils::ContrastRatio(text->settings.color, black),
                  ColorUtils::ContrastRatio(text->settings.color, white))
            << "light letters";
    }
}

TEST_F(TaskUnjumbleLettersTrafficTest, AStoredGroupComesBackAndOneThatDoesNotFitStaysJumbled)
{
    auto stored = std::make_unique<TaskUnjumbleResult>(task->taskId, 3);
    wordGroup first;
    first.wordsResult = {u"THE", u"SUN", u"IS", u"HOT"};
    wordGroup second;
    second.wordsResult = {u"GOD", u"XXXX", u"IT"};
    stored->wordGroups = {first, second};
    Store(std::move(stored));
    auto& screen = Start<TrafficScreen>();
    EXPECT_TRUE(Green(screen.groups[0]));
    EXPECT_TRUE(screen.groups[0].rows[1]->isCorrect);
    EXPECT_EQ(screen.groups[1].rows[1]->Arrangement(), u"EDAM") << "not shown solved";
    EXPECT_FALSE(Green(screen.groups[1]));
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    EXPECT_FALSE(IsDone(screen));
}

TEST_F(TaskUnjumbleLettersTrafficTest, ATaskWithoutSkeletonsOrWithBrokenOnesQuits)
{
    for (const bool broken : {false, true})
    {
        SCOPED_TRACE(broken ? "a broken document" : "no skeletons");
        engine::Json document = engine::Json::parse(trafficTask);
        if (!broken) document.erase("objects");
        UseTask(document.dump());
        WriteLights();
        if (broken)
            for (const auto& object : task->taskObjects)
                if (const auto* spine = dynamic_cast<const TEventObjectSpine*>(object.get()))
                    WriteData(spine->jsonPath, "{\"bones\": [");
        engine::LogCapture capture;
        auto& screen = Start<TrafficScreen>();
        EXPECT_FALSE(screen.IsTaskSet());
        EXPECT_TRUE(capture.Mentions(broken ? "could not be built" : "No taskObjects Spine, quitting"));
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

TEST_F(TaskUnjumbleLettersTrafficTest, ThePauseIsTheFrameworks)
{
    auto& screen = Start<TrafficScreen>();
    ExpectFrameworkPause(screen);
}

// The hint shows the first wrong word of the first group with one, unless a later group starts
// with a wrong word: that one is shown instead.
TEST_F(TaskUnjumbleLettersTrafficTest, ALaterGroupStartingWrongTakesTheHintOver)
{
    std::string text = trafficTask;
    const std::string from = "GOD [MADE|EDAM] IT";
    text.replace(text.find(from), from.size(), "[GOD|DOG] [MADE|EDAM] IT");
    UseTask(text);
    WriteLights();
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    const WordRowScript2& god = *screen.groups[1].rows[0];
    const WordRowScript2& sun = *screen.groups[0].rows[1];
    ASSERT_EQ(god.Arrangement(), u"DOG");
    ASSERT_EQ(sun.Arrangement(), u"NUS");
    // The hand of an automatic test makes the move it shows.
    SolveByHand(screen, 3.0);
    EXPECT_NE(god.Arrangement(), u"DOG") << "the second group's first word was shown";
    EXPECT_EQ(sun.Arrangement(), u"NUS");
}

// On a wide, a tall and a very wide window the bands and their tiles keep at least two paddings
// and at most a twentieth of the width from the window's right edge, where a line of a
// right-to-left script starts: the last tile is not cut, nor does the first stand at the edge;
// the tiles stand a padding inside their band.
TEST_F(TaskUnjumbleLettersTrafficTest, BandsAndTilesStayInsideTheWindowsRightEdge)
{
    const std::string latin = "THE [SUN|NUS] IS [HOT|OTH]\\nGOD [MADE|EDAM] IT";
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{2560.0f, 1080.0f}})
        for (const std::string& lines :
             {latin,
              std::string(
                  "\u0623\u0646\u0627 [\u0647\u0648|\u0648\u0647] "
                  "[\u0627\u0644\u0637\u0631\u064A\u0642]\\n\u0648[\u0627\u0644\u062D\u064A\u0627\u0629]")})
        {
            SCOPED_TRACE(::testing::Message() << window.x << "x" << window.y << " " << lines);
            ::test::TestScreen::UseMetrics(window);
            std::string text = trafficTask;
            text.replace(text.find(latin), latin.size(), lines);
            UseTask(text);
            WriteLights();
            auto& screen = Start<TrafficScreen>();
            ASSERT_TRUE(screen.IsTaskSet());
            ASSERT_EQ(screen.groups.size(), 2u);
            ASSERT_FALSE(screen.groups[0].rows.empty());
            const float edge = PelluviaController::ScreenWidth / 2.0f;
            for (const TrafficScreen::Group& group : screen.groups)
            {
                const float half = group.band->GetComponent<engine::BoxCollider>()->size.x / 2.0f;
                // Clear of the edge by two paddings at least, yet not by so much that the band
                // gives up the room its tiles need.
                const float margin = edge - (group.band->Position().x + half);
                EXPECT_GE(margin, 2.0f * PelluviaController::padding - 0.01f);
                EXPECT_LE(margin, PelluviaController::ScreenWidth / 20.0f);
                // Per line of tiles (by its height on the screen): its leftmost and rightmost tile.
                std::vector<std::pair<float, engine::Vec2>> tileLines;
                for (const WordRowScript2* row : group.rows)
                    for (const engine::Object* letter : row->SortedLetters())
                    {
                        const engine::Vec3 at = letter->Position();
                        const auto line =
                            std::find_if(tileLines.begin(), tileLines.end(),
                                         [&at](const auto& l) { return std::abs(l.first - at.y) < 1.0f; });
                        if (line == tileLines.end())
                            tileLines.push_back({at.y, {at.x, at.x}});
                        else
                            line->second = {std::min(line->second.x, at.x), std::max(line->second.y, at.x)};
                        EXPECT_LE(letter->Position().x + screen.letterHeight / 2.0f,
                                  group.band->Position().x + half - PelluviaController::padding + 0.01f)
                            << "a padding inside the band's face";
                        EXPECT_GE(letter->Position().x - screen.letterHeight / 2.0f,
                                  group.band->Position().x - half + PelluviaController::padding - 0.01f);
                    }
                // Every line stands in the middle of the band, a short one after a long one too,
                // rather than starting mid-card or against one of its sides.
                for (const auto& [y, ends] : tileLines)
                    EXPECT_NEAR((ends.x + ends.y) / 2.0f, group.band->Position().x, 0.5f)
                        << "the line at " << y << " centred";
            }
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
}

// A figure drawn for a tall screen (the second sample catalogue's lamb, a head on a body, 260
// units high without a reference height) would stand far above its band on a wide window, its
// head off the screen: it is shrunk to its band and stands on it, whole.
TEST_F(TaskUnjumbleLettersTrafficTest, ATallFigureFitsItsBandOnAWideWindow)
{
    ASSERT_GT(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    std::string text = trafficTask;
    for (std::size_t at = text.find("traffic"); at != std::string::npos; at = text.find("traffic", at))
        text.replace(at, 7, "lamb");
    const std::string reference = R"("reference_height": 2000, )";
    for (std::size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at))
        text.erase(at, reference.size());
    text.replace(text.find(R"({"type": "lamb")"), 15, R"({"type": "traffic")");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"0_red", "idle"}, {"1_green", "jump"}})
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    UseTask(text);
    const std::filesystem::path folder =
        ::test::SourceDir() / "sample-content/second-catalogue/server/lessons/images/raster/602/all";
    const auto read = [&folder](const char* name)
    {
        std::ifstream file(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    for (const auto& object : task->taskObjects)
        if (const auto* spine = dynamic_cast<const TEventObjectSpine*>(object.get()))
        {
            WriteData(spine->texturePaths.front(), read("lamb.png"));
            WriteData(spine->dataPath, read("lamb.atlas"));
            WriteData(spine->jsonPath, read("lamb.json"));
        }
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    for (const TrafficScreen::Group& group : screen.groups)
    {
        const auto [low, high] = LightBox(group);
        const float half = group.band->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        EXPECT_LE(high.y, group.band->Position().y + half + 0.5f);
        EXPECT_GE(low.y, group.band->Position().y - half - 0.5f);
        EXPECT_GT(high.y - low.y, half) << "the figure still fills most of its band";
        EXPECT_GE(low.x, -PelluviaController::ScreenWidth / 2.0f);
    }
}

// On a tall window the light drawn for it would stand a finger high beside a band six times
// taller: it grows to fill most of its band, and stays inside the strip left of the bands.
TEST_F(TaskUnjumbleLettersTrafficTest, OnATallWindowEachLightFillsMostOfItsBand)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 16.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    task->areas.clear();
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    for (const TrafficScreen::Group& group : screen.groups)
    {
        const auto [low, high] = LightBox(group);
        const float band = group.band->GetComponent<engine::BoxCollider>()->size.y;
        EXPECT_GT(high.y - low.y, 0.6f * band);
        EXPECT_LE(high.y, group.band->Position().y + band / 2.0f + 0.5f);
        EXPECT_GE(low.x, -PelluviaController::ScreenWidth / 2.0f);
        const float bandLeft =
            group.band->Position().x - group.band->GetComponent<engine::BoxCollider>()->size.x / 2.0f;
        EXPECT_LE(high.x, bandLeft) << "left of the bands";
    }
}

// Two lines of three short words that need two rows in each of two tall bands: the rows stand in
// the middle of their band, the last line's too, on the screen.
TEST_F(TaskUnjumbleLettersTrafficTest, RowsThatNeedTwoLinesStayInTheirBands)
{
    std::string text = trafficTask;
    const std::string from = "THE [SUN|NUS] IS [HOT|OTH]\\nGOD [MADE|EDAM] IT";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "THE [SUN|NUS] WAS\\nGOD [SAW|AWS] ALL");
    const std::string title = R"("title": "Sort the letters",)";
    text.replace(text.find(title), title.size(),
                 title + R"("areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 88}],)");
    UseTask(text);
    WriteLights();
    auto& screen = Start<TrafficScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    for (const TrafficScreen::Group& group : screen.groups)
    {
        ASSERT_EQ(group.rows.size(), 3u);
        const float half = group.band->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        const float middle = group.band->Position().y;
        float top = -1e9f;
        float bottom = 1e9f;
        for (const WordRowScript2* row : group.rows)
            for (const engine::Object* letter : row->SortedLetters())
            {
                top = std::max(top, letter->Position().y + screen.letterHeight / 2.0f);
                bottom = std::min(bottom, letter->Position().y - screen.letterHeight / 2.0f);
            }
        EXPECT_GT(group.rows[0]->GetObject().Position().y, group.rows[2]->GetObject().Position().y)
            << "two rows";
        EXPECT_NEAR((top + bottom) / 2.0f, middle, 8.0f) << "the rows centred in the band";
        EXPECT_LT(top - bottom, 2.0f * half + 16.0f);
        EXPECT_GT(bottom, -PelluviaController::ScreenHeight / 2.0f) << "on the screen";
    }
}

TEST_F(TaskUnjumbleLettersTrafficTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<TrafficScreen>();
    SolveByHand(screen, 60.0);
    EXPECT_TRUE(IsDone(screen));
    EXPECT_TRUE(Green(screen.groups[0]));
    EXPECT_TRUE(Green(screen.groups[1]));
}

// An Arabic task as the sample lesson has it, shaped as the app in Arabic reads it: each group's
// first word stands at its band's right end, and the hand sorts every word, the given jumble
// (shaped apart from its word) among them.
TEST_F(TaskUnjumbleLettersTrafficTest, AnArabicTaskReadsFromTheRightAndTheHandSolvesIt)
{
    ASSERT_NO_FATAL_FAILURE(::test::UseArabic());
    std::string text = trafficTask;
    const std::string latin = "THE [SUN|NUS] IS [HOT|OTH]\\nGOD [MADE|EDAM] IT";
    text.replace(text.find(latin), latin.size(),
                 "\u0623\u0646\u0627 [\u0647\u0648|\u0648\u0647] "
                 "[\u0627\u0644\u0637\u0631\u064A\u0642]\\n\u0648[\u0627\u0644\u062D\u064A\u0627\u0629]");
    UseTask(text);
    WriteLights();
    auto& screen = Start<TrafficScreen>();
    ASSERT_EQ(screen.groups.size(), 2u);
    const auto& rows = screen.groups[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    // In reading order each word stands left of the one before it, or starts a lower line.
    for (std::size_t w = 1; w < rows.size(); ++w)
    {
        const engine::Vec3 before = rows[w - 1]->GetObject().Position();
        const engine::Vec3 at = rows[w]->GetObject().Position();
        if (std::abs(at.y - before.y) < 0.5f)
            EXPECT_LT(at.x, before.x) << w;
        else
            EXPECT_LT(at.y, before.y) << w;
    }
    EXPECT_GT(rows[0]->GetObject().Position().x, 0.0f) << "the first word at the band's right end";
    SolveByHand(screen, 90.0);
    EXPECT_TRUE(IsDone(screen));
    EXPECT_TRUE(Green(screen.groups[0]));
    EXPECT_TRUE(Green(screen.groups[1]));
}

} // namespace
} // namespace pelluvia::test
