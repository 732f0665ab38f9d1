/*
 * Checks the row of lesson markers in two layers. The first tests call static rules with plain
 * arguments and compare the results with tables, so they build no lesson. The later ones build a
 * lesson, store results, create a row through MakeRow or CreateInstance, and then read the
 * markers' components, step simulated time or click by index. Navigation is observed through the
 * strings that collect in calls. Style, jump target and the Settings flags are static state, so a
 * test has to set them before the step that reads them, and results meant for the first drawing
 * are stored before the row is created.
 */
#include "tests/support/LogCapture.h"
#include "player/LessonScoreStars.h"

#include "app/ColorUtils.h"
#include "settings/Settings.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/player/LessonScreensFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/render/LineRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia::test
{
namespace
{

// ---- the pure rules ----

struct StatusCase
{
    // Shown by SCOPED_TRACE when a row of the table fails, as the rows share the same assertions.
    const char* name;
    // The four flags from here to prevDone are the input; the fields after them are the expected
    // status.
    bool hasResult;
    bool done;
    bool first;
    bool prevDone;
    const char* sprite;
    PelluviaColors colour;
    const char* text;
    bool marked;
    bool selected;
    // Expected itemScore, which is the task's score once it is done and 0 otherwise.
    int score;
};

TEST(LessonScoreStarsRulesTest, MarkerStatusFollowsTheResultTable)
{
    // Without a result the neighbours decide: the first task is highlighted with "0", a task after
    // a done one is gray with no text, and one after an open task keeps the frame and is the sole
    // case that is not selected.
    const StatusCase cases[] = {
        {"done", true, true, false, false, "icon-star-gold", PelluviaColors::TaskDone, "4", true, true, 4},
        {"done first", true, true, true, false, "icon-star-gold", PelluviaColors::TaskDone, "4", true, true,
         4},
        {"not done", true, false, false, false, "icon-star-gray", PelluviaColors::TaskClosed, "0", false,
         true, 0},
        {"no result, first", false, false, true, false, "icon-star-gray", PelluviaColors::TaskHighlight, "0",
         false, true, 0},
        {"no result, previous done", false, false, false, true, "icon-star-gray", PelluviaColors::TaskClosed,
         "", false, true, 0},
        {"no result, previous open", false, false, false, false, "icon-star-frame",
         PelluviaColors::TaskClosed, "", false, false, 0},
    };
    for (const StatusCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The score passed is 4 for each row, so the rows that expect "0", an empty text or a
        // score of 0 show that it is held back until the task is done.
        const auto status = LessonScoreStars::StatusFor(c.hasResult, c.done, 4, c.first, c.prevDone);
        EXPECT_EQ(status.sprite, c.sprite);
        EXPECT_EQ(status.color, c.colour);
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.isMarked, c.marked);
        EXPECT_EQ(status.isSelected, c.selected);
        EXPECT_EQ(status.itemScore, c.score);
        // These three have no column of their own. The "not done" row keeps them apart: it has a
        // result, so completeTweens is true, while listed and iconBrown stay false like isMarked.
        EXPECT_EQ(status.listed, c.marked);
        EXPECT_EQ(status.iconBrown, c.marked);
        EXPECT_EQ(status.completeTweens, c.hasResult);
    }
}

// Shapes are columns by rows. An odd count is expected to take one cell more: 9 markers give 10
// columns, 13 are compared with a grid for 14, and a single star gives two cells.
TEST(LessonScoreStarsRulesTest, GridShapeByStyleAndCount)
{
    const engine::Vec2 area{1190.0f, 79.0f};
    // The cell width works out at 0.44 / 0.6 * 12.8 * 15 = 140.8, against a height of 72.
    const engine::Vec2 reference{0.44f / 0.6f * 12.8f * 15.0f, 72.0f};
    // Twelve markers on a narrow screen stay one row; thirteen (fourteen cells) take rows.
    EXPECT_EQ(LessonScoreStars::GridShape(12, true, area, reference, 0.6f), engine::Vec2(12.0f, 1.0f));
    // The expected row count comes from the same helper with 14 cells rather than a literal, so
    // this test follows a change in that helper.
    const engine::Vec2 optimal = TaskUtils::GetOptimalColRowCount(area, reference, 14);
    const engine::Vec2 thirteen = LessonScoreStars::GridShape(13, true, area, reference, 0.6f);
    EXPECT_EQ(thirteen.y, optimal.y);
    // The columns are computed with integer division and remainder, so a row count below 1 would
    // divide by zero. With 2 rows the result is 14 / 2 + 0 = 7 columns, with 3 rows it is 4 + 2 =
    // 6.
    if (optimal.y >= 1.0f)
    {
        EXPECT_EQ(thirteen.x,
                  static_cast<float>(14 / static_cast<int>(optimal.y) + 14 % static_cast<int>(optimal.y)));
    }
    // Below the limit of a very narrow screen (10) one row as well; above it rows.
    EXPECT_EQ(LessonScoreStars::GridShape(9, true, area, reference, 0.5f), engine::Vec2(10.0f, 1.0f));
    // The star style with one marker: one column of two rows.
    EXPECT_EQ(LessonScoreStars::GridShape(1, false, area, reference, 1.7f), engine::Vec2(1.0f, 2.0f));
    // Two stars give the same shape as one, so both ends of the rounding to two cells are covered.
    EXPECT_EQ(LessonScoreStars::GridShape(2, false, area, reference, 1.7f), engine::Vec2(1.0f, 2.0f));
}

// The side is the distance to the nearest neighbour, but at least the drawn size and at most one
// and a half times it. For a drawn size of 37 the cap is 55.5, so a gap of 50 is used whole; for
// 40 the cap of 60 wins over a gap of 200.
TEST(LessonScoreStarsRulesTest, TapAreasGrowTowardsTheNearestNeighbour)
{
    struct Case
    {
        const char* name;
        std::vector<engine::Vec2> centres;
        // The marker's side as drawn, which is the lower limit of the result.
        float drawn;
        float side;
    };
    // The diagonal case takes 44, not 20, because two equal squares overlap only when both their
    // gaps are smaller than the side; the larger gap alone keeps them apart.
    const Case cases[] = {
        {"a close row grows to the gap", {{0.0f, 0.0f}, {50.0f, 0.0f}, {100.0f, 0.0f}}, 37.0f, 50.0f},
        {"a loose row grows by half at most", {{0.0f, 0.0f}, {200.0f, 0.0f}}, 40.0f, 60.0f},
        {"touching markers keep their size", {{0.0f, 0.0f}, {30.0f, 0.0f}}, 37.0f, 37.0f},
        {"rows: the nearer of the gaps", {{0.0f, 0.0f}, {60.0f, 0.0f}, {0.0f, 45.0f}}, 37.0f, 45.0f},
        {"a diagonal neighbour counts by its larger gap", {{0.0f, 0.0f}, {44.0f, 20.0f}}, 37.0f, 44.0f},
        {"one marker keeps its size", {{0.0f, 0.0f}}, 37.0f, 37.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(LessonScoreStars::TapSide(c.centres, c.drawn), c.side);
    }
}

// The values 20 and 21 stand on both sides of the step, so moving the limit by one marker fails
// here.
TEST(LessonScoreStarsRulesTest, RingsAreThinnerPastTwentyMarkers)
{
    EXPECT_EQ(LessonScoreStars::LineWidthFor(1), 5.0f);
    EXPECT_EQ(LessonScoreStars::LineWidthFor(20), 5.0f);
    EXPECT_EQ(LessonScoreStars::LineWidthFor(21), 4.0f);
}

TEST(LessonScoreStarsRulesTest, GradientKeysSpreadOverTheRow)
{
    using Keys = std::vector<std::pair<float, int>>;
    // A key pairs a position along the row with a marker index. Positions are divided by the
    // count, not by the count less one, so the last of three keys lies at 2/3 and not at 1.
    EXPECT_EQ(LessonScoreStars::GradientKeys(0, 3), (Keys{{0.0f, 0}, {1.0f / 3.0f, 1}, {2.0f / 3.0f, 2}}));
    // Sixteen markers: eight keys two markers apart.
    const Keys sixteen = LessonScoreStars::GradientKeys(4, 16);
    // An assertion that stops the test, since the lines below index into the vector.
    ASSERT_EQ(sixteen.size(), 8u);
    // Indices start at the first argument: key 1 is two markers on, so its position is 2/16 and
    // its marker 4 + 2 = 6. Key 7 likewise gives 14/16 and marker 18.
    EXPECT_EQ(sixteen[1], (std::pair<float, int>{2.0f / 16.0f, 6}));
    EXPECT_EQ(sixteen[7], (std::pair<float, int>{14.0f / 16.0f, 18}));
    // An empty row gives no keys, so nothing is divided by a count of zero.
    EXPECT_TRUE(LessonScoreStars::GradientKeys(0, 0).empty());
}

// Adds nothing to ContentTest; it gives the test that changes Settings flags a suite name of its
// own.
class LessIfTestCase : public ContentTest
{
};

TEST_F(LessIfTestCase, ShortensWaitsOnlyInTheAcceleratedAutomaticTest)
{
    EXPECT_EQ(LessonScoreStars::LessIfTest(1.0f), 1.0f);
    Settings::SetAutoTest(true);
    // The automatic test alone leaves the wait as it is; the acceleration flag is needed as well.
    EXPECT_EQ(LessonScoreStars::LessIfTest(1.0f), 1.0f);
    Settings::SetAccelerateTest(true);
    EXPECT_FLOAT_EQ(LessonScoreStars::LessIfTest(1.0f), 0.24f);
    // Accelerated waits have a lower limit, so a very short one comes out longer than requested:
    // 0.1 becomes 0.12.
    EXPECT_FLOAT_EQ(LessonScoreStars::LessIfTest(0.1f), 0.12f);
}

// ---- the row on a lesson ----

class LessonScoreStarsTest : public LessonScreensTest
{
protected:
    // Builds a row in the given style for the fixture's current lesson, so MakeLesson has to come
    // first. A test that builds a second row destroys the previous one through the world.
    LessonScoreStars* MakeRow(bool lineStyle, bool pause = false)
    {
        // The style is a static that outlives a row, so it is set on each call, before
        // CreateInstance builds the markers.
        LessonScoreStars::starsWoScoresStyle = lineStyle;
        return LessonScoreStars::CreateInstance(PelluviaController::oObjects.Get(), true, pause, false,
                                                {1254.0f, 79.0f}, {0.0f, -300.0f, -6.0f});
    }
    // Dereferences the component without a check, so it may only be given an object that carries
    // an ItemAnim.
    static ItemAnim& Anim(engine::Object* marker) { return *marker->GetComponent<ItemAnim>(); }
    static std::string Text(engine::Object* marker)
    {
        engine::Object* text = marker->FindChild("Text");
        IPelText* pelText = text ? text->GetComponent<IPelText>() : nullptr;
        return pelText ? engine::Utf::ToUtf8(pelText->Text()) : std::string("<none>");
    }
};

// With no tasks the row object and its container still exist, so callers get a valid pointer and
// have to ask IsLoaded. The five seconds go past the time at which the idle hand comes in the
// schedule test below.
TEST_F(LessonScoreStarsTest, ALessonWithoutStarredTasksGivesAnEmptyUnloadedRow)
{
    MakeLesson({});
    LessonScoreStars* row = MakeRow(true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->scoreStarsCount(), 0);
    EXPECT_FALSE(row->IsLoaded());
    EXPECT_NE(row->GetObject().FindChild("oScoreStars"), nullptr);
    Run(5.0);
    EXPECT_FALSE(row->IsHelperShown());
}

TEST_F(LessonScoreStarsTest, FirstOpenTaskIsSuggestedAndClosedOnesOnlyShake)
{
    // The number in each pair of braces is a task's score; with no result stored, only the first
    // task is open.
    MakeLesson({{3}, {2}, {5}});
    LessonScoreStars* row = MakeRow(false);
    ASSERT_EQ(row->scoreStarsCount(), 3);
    const auto markers = row->Markers();
    EXPECT_EQ(Anim(markers[0]).tag1, "icon-star-gray");
    EXPECT_EQ(Text(markers[0]), "0");
    EXPECT_EQ(Anim(markers[1]).tag1, "icon-star-frame");
    EXPECT_FALSE(Anim(markers[1]).isSelected);
    // The marker is a zero-based index while the suggested task is given by its id, so marker 0
    // goes with id 1.
    EXPECT_EQ(row->SuggestedMarker(), 0);
    EXPECT_EQ(row->suggestedTaskId(), 1);
    EXPECT_TRUE(row->IsLoaded());

    // Marker 1 is not selected, so this click must reach no navigation. It comes before the valid
    // click so that calls is still empty.
    row->OnScoreStarClick(1);
    EXPECT_TRUE(calls.empty());
    row->OnScoreStarClick(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"goToTask(0)"}));
    EXPECT_EQ(row->TaskIdxLast(), 0);
    // The star style: a second tap on the same star only zooms it.
    row->OnScoreStarClick(0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LessonScoreStarsTest, ADoneTaskTurnsGoldAndOpensTheNext)
{
    MakeLesson({{3}, {2}, {5}});
    // Stored before the row is made, so the gold star comes from building the row and not from a
    // refresh.
    SetResult(0, true);
    LessonScoreStars* row = MakeRow(false);
    const auto markers = row->Markers();
    EXPECT_EQ(Anim(markers[0]).tag1, "icon-star-gold");
    // The star shows the picture its state names, from the stars' own collection.
    for (engine::Object* marker : markers)
    {
        const auto* face = marker->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->GetSprite(), nullptr);
        EXPECT_EQ(face->GetSprite()->name, Anim(marker).tag1);
    }
    EXPECT_EQ(Anim(markers[0]).itemScore, 3);
    EXPECT_EQ(Text(markers[0]), "3");
    EXPECT_EQ(Anim(markers[1]).tag1, "icon-star-gray");
    EXPECT_TRUE(Anim(markers[1]).isSelected);
    EXPECT_EQ(Anim(markers[2]).tag1, "icon-star-frame");
    EXPECT_EQ(row->SuggestedMarker(), 1);
    // Only the marker of the done task is listed; the open one beside it is selected but has
    // earned no score.
    EXPECT_EQ(row->GetStarsObjWithScore(), (std::vector<engine::Object*>{markers[0]}));
    EXPECT_EQ(row->DoneTasksCount(), 1);

    // A result stored later shows after a refresh.
    SetResult(1, false);
    row->RefreshStars(PelluviaController::oObjects.Get(), {0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(Anim(markers[1]).tag1, "icon-star-gray");
    // The text is what shows that the refresh took effect: by the rule table it was empty while
    // the task had no result, and the sprite is gray both before and after.
    EXPECT_EQ(Text(markers[1]), "0");
    // Neither building nor refreshing the row counts as a visit, so the last task stays at -1
    // until a marker is clicked.
    EXPECT_EQ(row->TaskIdxLast(), -1);
}

// The suggested marker pulses; a refresh that suggests it again keeps it pulsing, and once its
// task is done the pulse moves on to the next one.
TEST_F(LessonScoreStarsTest, TheSuggestedMarkerKeepsItsPulseThroughARefresh)
{
    MakeLesson({{3}, {2}, {5}});
    LessonScoreStars* row = MakeRow(false);
    // The pointers are fetched once and used after both refreshes, so a refresh has to update the
    // markers in place and not rebuild them.
    const auto markers = row->Markers();
    ASSERT_EQ(markers.size(), 3u);
    const auto pulsing = [&markers](std::size_t i)
    { return engine::TweenManager::Of(*markers[i]).IsTweening(*markers[i]); };
    EXPECT_TRUE(pulsing(0));
    EXPECT_FALSE(pulsing(1));
    row->RefreshStars(PelluviaController::oObjects.Get(), {0.0f, 0.0f, 0.0f}, false);
    EXPECT_TRUE(pulsing(0)) << "the same suggestion goes on pulsing";
    SetResult(0, true);
    row->RefreshStars(PelluviaController::oObjects.Get(), {0.0f, 0.0f, 0.0f}, false);
    EXPECT_FALSE(pulsing(0));
    EXPECT_TRUE(pulsing(1));
}

// Eleven markers in a portrait screen's row are drawn small; each still takes a finger's tap
// over its share of the row, and no two tap areas overlap.
TEST_F(LessonScoreStarsTest, SmallMarkersOfALongRowAnswerTapsOverTheirShareOfTheRow)
{
    MakeLesson({{3}, {2}, {5}, {1}, {3}, {2}, {5}, {1}, {3}, {2}, {5}});
    LessonScoreStars::starsWoScoresStyle = true;
    // Calls CreateInstance directly because MakeRow fixes the area at 1254 wide, and this case
    // needs a narrow one of 670.
    LessonScoreStars* row = LessonScoreStars::CreateInstance(PelluviaController::oObjects.Get(), false, false,
                                                             false, {670.0f, 79.0f}, {0.0f, -300.0f, -6.0f});
    ASSERT_NE(row, nullptr);
    const auto markers = row->Markers();
    ASSERT_EQ(markers.size(), 11u);
    for (std::size_t i = 0; i < markers.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto* face = markers[i]->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(face, nullptr);
        const engine::Vec2 tap = engine::BoxCollider::SizeXY(markers[i]);
        EXPECT_GT(tap.x, face->dimensions.x);
        EXPECT_GT(tap.y, face->dimensions.y);
        if (i + 1 < markers.size())
        {
            // Subtracting the x positions of consecutive markers holds only while they share one
            // row; a break into a second row would make the gap negative and fail the check.
            const float gap = markers[i + 1]->LocalPosition().x - markers[i]->LocalPosition().x;
            // Each tap area reaches half its width to either side, so areas no wider than the gap
            // can meet but not overlap. The small tolerance absorbs float rounding.
            EXPECT_LE(tap.x, gap + 1e-3f);
        }
    }
}

TEST_F(LessonScoreStarsTest, LineStyleDrawsRingsAndOneLinePerRow)
{
    MakeLesson({{3}, {2}, {5}, {1}});
    SetResult(0, true);
    LessonScoreStars* row = MakeRow(true);
    ASSERT_EQ(row->scoreStarsCount(), 4);
    for (engine::Object* marker : row->Markers())
    {
        const auto* ring = marker->GetComponent<engine::LineRenderer>();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->startWidth, 5.0f);
    }
    ASSERT_EQ(row->Rows().size(), 1u);
    EXPECT_EQ(row->Rows()[0].count, 4);
    ASSERT_NE(row->Selector(), nullptr);
    // With no marker selected yet, the selector exists but is scaled down to almost nothing.
    EXPECT_EQ(row->Selector()->LocalScale(), engine::Vec3(PelluviaController::nearZeroVector));
    // The highest-scoring task carries the star icon; a done task rests in TaskDone.
    EXPECT_EQ(Anim(row->Markers()[0]).itemColor, ColorUtils::pelluviaColors[PelluviaColors::TaskDone]);
    // Marker 2 belongs to the task with score 5, the highest of the four.
    const engine::Object* icon = row->Markers()[2]->FindChild("icon");
    ASSERT_NE(icon, nullptr);
    const auto* iconSprite = icon->GetComponent<engine::SlicedSprite>();
    ASSERT_TRUE(iconSprite && iconSprite->GetSprite());
    EXPECT_EQ(iconSprite->GetSprite()->name, "starIcon");
    // Looks for lookups that failed with just a log line, and prints the messages found so that
    // the absent name can be read from the failure.
    EXPECT_TRUE(log.Containing("not found").empty()) << ::testing::PrintToString(log.Containing("not found"));
    // The line style goes to the task again on a second tap.
    row->OnScoreStarClick(1);
    row->OnScoreStarClick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"goToTask(1)", "goToTask(1)"}));
}

// The star style's white frames of closed tasks stand on a warm plate that holds every marker
// behind them, so they read on a pale sky; the line style's markers carry rings of their own.
TEST_F(LessonScoreStarsTest, TheStarStylesMarkersStandOnAPlate)
{
    // The line style comes last because its branch leaves the loop body before the row is
    // destroyed; the star style's row is gone by the time the next lesson is made.
    for (const bool lineStyle : {false, true})
    {
        SCOPED_TRACE(lineStyle ? "line style" : "star style");
        MakeLesson({{3}, {2}, {5}, {1}, {2}, {1}, {3}, {2}, {1}, {1}, {2}, {3}, {1}, {2}, {1}, {2}});
        LessonScoreStars* row = MakeRow(lineStyle);
        ASSERT_NE(row, nullptr);
        const engine::Object* plate = row->GetObject().FindDeep("StarsPlate");
        if (lineStyle)
        {
            EXPECT_EQ(plate, nullptr);
            continue;
        }
        ASSERT_NE(plate, nullptr);
        const auto* sprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->Color().a, 0.2f) << "it shows";
        // The sum of three channels below 1.5 means an average under one half.
        EXPECT_LT(sprite->Color().r + sprite->Color().g + sprite->Color().b, 1.5f) << "darker than the sky";
        const engine::Vec3 centre = plate->Position();
        const engine::Vec2 half = 0.5f * sprite->Size();
        for (const engine::Object* marker : row->Markers())
        {
            const engine::Vec3 at = marker->Position();
            EXPECT_GT(at.x, centre.x - half.x);
            EXPECT_LT(at.x, centre.x + half.x);
            EXPECT_GT(at.y, centre.y - half.y);
            EXPECT_LT(at.y, centre.y + half.y);
            // A larger z lies further back here, so the plate must have a greater z than each
            // marker.
            EXPECT_GT(centre.z, at.z) << "behind the markers";
        }
        driver.world.DestroyImmediate(row->GetObject());
    }
}

// Height in world units: the box's own size times the accumulated scale. Without a collider it is
// 0, which makes the upper bound in the panel test tighter instead of crashing.
float ColliderHeight(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? box->size.y * object.LossyScale().y : 0.0f;
}

// The panel of optional tasks: two optional tasks (no stars of their own) after the second
// starred task sit side by side just above its marker, on a strip hidden right of the screen;
// a drag leftwards from its icon brings it in, one rightwards takes it out; a closed optional
// marker only shakes, in developer mode it opens its task.
TEST_F(LessonScoreStarsTest, TheOptionalTasksPanelSlidesInByADragAndOpensItsTasks)
{
    MakeLesson({{3}, {2}, {1}, {1}, {5}});
    // Marks the tasks at index 2 and 3 before the row is built. Tasks 0, 1 and 4 remain, so the
    // row has three markers and Markers()[1] is the one the optional tasks follow.
    for (int i : {2, 3})
    {
        Task* task = lesson->GetTaskByIndex(i);
        ASSERT_NE(task, nullptr);
        task->isOptional = true;
        task->isHasThumbnail = false;
    }
    LessonScoreStars* row = MakeRow(false);
    ASSERT_EQ(row->scoreStarsCount(), 3);
    EXPECT_EQ(row->OptionalTasksPanel(), nullptr) << "no panel until asked for";
    row->SetOptionalTasksPanel(79.0f);
    engine::Object* panel = row->OptionalTasksPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "optionalTasksPanel");
    EXPECT_EQ(panel->Parent(), row->GetObject().FindChild("oScoreStars"));
    EXPECT_FLOAT_EQ(panel->LocalPosition().x, row->hiddenPanelXpos);
    // Compares the panel's left edge with the screen's right edge, taking the panel to be one
    // screen plus the padding wide. With a screen of 1000 and a padding of 10, x must be at least
    // 500 + 505 - 1 = 1004.
    EXPECT_GE(panel->LocalPosition().x -
                  0.5f * (PelluviaController::ScreenWidth + PelluviaController::padding),
              PelluviaController::ScreenWidth / 2.0f - 1.0f)
        << "hidden right of the screen";
    row->SetOptionalTasksPanel(79.0f);
    EXPECT_EQ(row->OptionalTasksPanel(), panel) << "built once";

    const std::vector<engine::Object*> optional = row->OptionalMarkers();
    ASSERT_EQ(optional.size(), 2u);
    ASSERT_NE(optional[0], nullptr);
    ASSERT_NE(optional[1], nullptr);
    // The itemId is the zero-based task index, not the place among the optional markers; the
    // navigation call at the end of this test receives the same number.
    EXPECT_EQ(optional[0]->GetComponent<ItemAnim>()->itemId, 2);
    EXPECT_EQ(optional[1]->GetComponent<ItemAnim>()->itemId, 3);
    // Measured before time runs, since the pulse changes the scale.
    for (const engine::Object* marker : optional)
        EXPECT_NEAR(marker->LocalScale().y, 0.4f * row->Markers()[1]->LocalScale().y, 1e-4f)
            << "before its pulse";

    // Dragged in from its icon, out again from its middle.
    Run(0.5);
    // Plays a mouse drag over 11 frames: pressed in the first, held through the tenth, released in
    // the last. The position moves by a tenth of dx each time, so -400 goes left in steps of 40.
    const auto drag = [&](engine::Vec2 from, float dx)
    {
        InputS::SetSimulationMode(true);
        for (int i = 0; i <= 10; ++i)
        {
            InputS::SetMousePosition({from.x + dx * static_cast<float>(i) / 10.0f, from.y});
            InputS::SetMouseButtonDown(0, i == 0);
            InputS::SetMouseButton(0, i < 10);
            InputS::SetMouseButtonUp(0, i == 10);
            driver.Steps(1, frame);
        }
        // The release is an event of one frame, so it is cleared before simulation ends; the run
        // that follows gives the panel time to finish sliding.
        InputS::SetMouseButtonUp(0, false);
        InputS::SetSimulationMode(false);
        Run(0.5);
    };
    const engine::Object* icon = panel->FindChild("optIcon");
    ASSERT_NE(icon, nullptr);
    drag({icon->Position().x + 10.0f, icon->Position().y}, -400.0f);
    EXPECT_EQ(row->OptionalPanelState(), LessonScoreStars::PanelState::Shown);
    EXPECT_NEAR(panel->LocalPosition().x, row->shownPanelXpos, 0.01f);
    // Shown, the optional markers stand side by side just above the second task's marker.
    const engine::Object* base = row->Markers()[1];
    for (const engine::Object* marker : optional)
    {
        EXPECT_GT(marker->Position().y, base->Position().y) << "above the second task's marker";
        EXPECT_LT(marker->Position().y,
                  base->Position().y + ColliderHeight(*base) + 2.0f * PelluviaController::padding);
    }
    EXPECT_FLOAT_EQ(optional[0]->Position().x, base->Position().x);
    EXPECT_GT(optional[1]->Position().x, optional[0]->Position().x) << "side by side on one marker";
    // Starts from the panel's position as it is now, because the first drag has moved it.
    drag({panel->Position().x, panel->Position().y}, 300.0f);
    EXPECT_EQ(row->OptionalPanelState(), LessonScoreStars::PanelState::Hidden);
    EXPECT_NEAR(panel->LocalPosition().x, row->hiddenPanelXpos, 0.01f);

    // Makes sure the marker really is closed, as otherwise the click below would not test the
    // refusal.
    ASSERT_EQ(optional[0]->GetComponent<ItemAnim>()->tag1, LessonScoreStars::iconFrame) << "not open yet";
    row->OnOptionalScoreStarClick(0);
    EXPECT_TRUE(calls.empty()) << "a closed optional task only shakes";
    Settings::SetDeveloperMode(true);
    row->OnOptionalScoreStarClick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"goToTask(3)"}));
    Settings::SetDeveloperMode(false);
}

// Task 1 is closed because task 0 has no result, the same state in which a click is refused when
// developer mode is off.
TEST_F(LessonScoreStarsTest, DeveloperModeOpensClosedMarkers)
{
    MakeLesson({{3}, {2}});
    LessonScoreStars* row = MakeRow(false);
    Settings::SetDeveloperMode(true);
    row->OnScoreStarClick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"goToTask(1)"}));
}

TEST_F(LessonScoreStarsTest, CountUpShowsFiveStepsThenEnds)
{
    MakeLesson({{10}, {2}});
    SetResult(0, true);
    LessonScoreStars* row = MakeRow(false);
    engine::Object* marker = row->Markers()[0];
    // Starts the count for a score of 10, which five equal steps raise by 2 each.
    row->SetEffectForCurrentTaskStar(0, true, true);
    EXPECT_EQ(row->SelectedIdx(), 0);
    // The list opens with the text read straight after the call, so the first step, "2", must show
    // before any time has passed.
    std::vector<std::string> seen{Text(marker)};
    for (int i = 0; i < 60; ++i)
    {
        driver.Step(0.01);
        // Only changes are recorded, so the list holds the order of the numbers and not how long
        // each one stays. The loop covers 0.6 seconds.
        if (Text(marker) != seen.back()) seen.push_back(Text(marker));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "4", "6", "8", "10"}));
    // The count still runs after its last number has appeared, and ends within the next 0.8
    // seconds.
    EXPECT_TRUE(row->IsCountUpRunning());
    Run(0.8);
    EXPECT_FALSE(row->IsCountUpRunning());
}

// The checks fall at 2.5, 3.5, 7.7, 11.7 and 12.7 seconds. A hand that comes at 3 seconds, goes at
// 7 and returns at 12 passes them all.
TEST_F(LessonScoreStarsTest, IdleHandFollowsTheScheduleAndStopsOnTouch)
{
    MakeLesson({{3}, {2}});
    player.showingLessonInfo = true;
    LessonScoreStars* row = MakeRow(true);
    Run(2.5);
    EXPECT_FALSE(row->IsHelperShown());
    Run(1.0);
    EXPECT_TRUE(row->IsHelperShown());
    // Shown for at most 4 s, then again 5 s after the hide.
    Run(4.2);
    EXPECT_FALSE(row->IsHelperShown());
    Run(4.0);
    EXPECT_FALSE(row->IsHelperShown());
    Run(1.0);
    EXPECT_TRUE(row->IsHelperShown());
    // While the lesson screens are not shown (the line style), it never comes.
    player.showingLessonInfo = false;
    // The hand is on screen when the flag goes off, so this covers both hiding it and keeping it
    // away for several cycles.
    Run(30.0);
    EXPECT_FALSE(row->IsHelperShown());
}

TEST_F(LessonScoreStarsTest, DeepLinkTargetGetsTheHandAtOnce)
{
    MakeLesson({{3}, {2}, {4}});
    // No task has the id 99, so the row drops the jump and still resets the static; otherwise the
    // next row built would pick it up.
    LessonScoreStars::jumpToTaskId = 99;
    LessonScoreStars* dropped = MakeRow(false);
    EXPECT_EQ(LessonScoreStars::jumpToTaskId, 0);
    EXPECT_FALSE(dropped->IsJumpingToTask());
    driver.world.DestroyImmediate(dropped->GetObject());

    // Ids count from 1, so 3 is the last of the three tasks.
    LessonScoreStars::jumpToTaskId = 3;
    LessonScoreStars* row = MakeRow(false);
    EXPECT_TRUE(row->IsJumpingToTask());
    // A tenth of a second is far below the idle delay, so a hand shown now can only come from the
    // jump.
    Run(0.1);
    EXPECT_TRUE(row->IsHelperShown());
    EXPECT_EQ(LessonScoreStars::jumpToTaskId, 0);
    driver.world.DestroyImmediate(row->GetObject());
    // Destroying the row must not write the target back, or a later row would jump again.
    EXPECT_EQ(LessonScoreStars::jumpToTaskId, 0);
}

TEST_F(LessonScoreStarsTest, PausedRowIgnoresItsFrameStep)
{
    MakeLesson({{3}, {2}});
    player.showingLessonInfo = true;
    LessonScoreStars* row = MakeRow(false, true);
    EXPECT_TRUE(row->IsPaused());
    // Ten seconds would be long enough for the idle hand to come in a row that is not paused.
    Run(10.0);
    EXPECT_FALSE(row->IsHelperShown());
    // Created paused before it was loaded, its buttons pause only from the next request on.
    row->SetPauseStar(true);
    // Pausing and resuming has to reach the button of every marker, the closed one included.
    for (engine::Object* marker : row->Markers())
        EXPECT_TRUE(marker->GetComponent<ButtonS>()->IsPaused());
    row->SetPauseStar(false);
    for (engine::Object* marker : row->Markers())
        EXPECT_FALSE(marker->GetComponent<ButtonS>()->IsPaused());
}

} // namespace
} // namespace pelluvia::test
