/*
 * Checks the thumbnail cards themselves: which tasks get one, what status they show, and how their
 * colours, badges, zoom, titles and pictures behave in the old and the new style. The tests
 * prepare the lesson and its stored results first, then build a row, since much of a card is
 * settled when it is made. After that they change a status or a zoom and read the card's parts
 * back. The style flag and the current lesson result are global, so tests that loop over several
 * cases set both anew in each round.
 */
#include "player/TaskThumbnailController.h"
#include "player/TaskThumbnailControllerNew.h"
#include "player/ThumbnailItem.h"
#include "player/ThumbnailRow.h"
#include "player/ThumbnailsScrollingWidget.h"
#include "player/ThumbnailsWheelWidget.h"

#include "app/ColorUtils.h"
#include "audio/MusicIconController.h"
#include "settings/Settings.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using DoneStatus = TaskThumbnailControllerBase::DoneStatus;
using TS = TaskResult::Status;

class ThumbnailsTest : public PlayerNaviTest
{
protected:
    // The row of lesson 12 under a fresh object: 7 cards (first screen, 5 tasks, result).
    std::vector<TaskThumbnailControllerBase*> Row(bool newStyle)
    {
        PelluviaController::IsNewNavi = newStyle;
        engine::Object& parent = driver.world.CreateObject("Row", PelluviaController::oObjects.Get());
        items = ThumbnailRow::CreateThumbnailsObjs("widgetThumb", &parent, 30.0f, 20.0f, 0.0f, 36.0f, false,
                                                   newStyle);
        std::vector<TaskThumbnailControllerBase*> cards;
        for (PelItemBase* item : items)
            cards.push_back(item->GetObject().GetComponent<TaskThumbnailControllerBase>());
        return cards;
    }

    static std::vector<DoneStatus> StatusesOf(const std::vector<TaskThumbnailControllerBase*>& cards)
    {
        std::vector<DoneStatus> statuses;
        for (const TaskThumbnailControllerBase* card : cards)
            statuses.push_back(card->GetStatus());
        return statuses;
    }

    // Filled by Row along with the cards it returns, for tests that also need the items' indexes
    // and sizes. Another call of Row replaces the list.
    std::vector<PelItemBase*> items;
};

TEST_F(ThumbnailsTest, TheRowHasTheFirstScreenTheStarredTasksAndTheResult)
{
    const auto cards = Row(true);
    ASSERT_EQ(cards.size(), 7u);
    // The first screen is -1, and the step from 2 to 4 is there because task 3 has no card. So
    // card 4 stands for task 4, but card 3 for task 2.
    const std::vector<int> taskIdxs{-1, 0, 1, 2, 4, 5, NaviRequests::resultScreenTaskIdx};
    for (std::size_t k = 0; k < cards.size(); ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k]->taskIdx, taskIdxs[k]);
        EXPECT_EQ(items[k]->itemId, static_cast<int>(k));
        EXPECT_EQ(cards[k]->TaskIdx(), taskIdxs[k]);
        EXPECT_EQ(items[k]->GetObject().Name(), "widgetThumb_" + std::to_string(k));
    }
    EXPECT_TRUE(cards.front()->IsFirstScreenThumbnail());
    EXPECT_TRUE(cards.back()->IsResultThumbnail());
    EXPECT_EQ(cards.front()->TitleString(), "tn_first_screen");
    // Row passes 30 as the height, which comes out as 30 per cent of 720, or 216.
    EXPECT_FLOAT_EQ(items[1]->Size().y, 720.0f * 0.3f);
}

// One situation of stored results and the statuses that a row must show for it.
struct StatusCase
{
    const char* name;
    // False removes the current lesson result altogether, which is not the same as a fresh one
    // without task results; both must lead to the same row.
    bool withLessonResult;
    // Stored statuses by lesson task index (-1: no result).
    std::vector<int> results;
    // Shows in the result card, which is Done with this set and Viewed without it. It has no
    // effect when there is no lesson result.
    bool lessonDone;
    // One status per card in row order, from the first screen to the result card.
    std::vector<DoneStatus> expected;
};

// Task indexes of the cards 1..5: 0, 1, 2, 4, 5; all of these keep results.
const StatusCase statusCases[] = {
    {"no lesson result: the first task is open to view, the rest locked",
     false,
     {},
     false,
     {DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Locked, DoneStatus::Locked,
      DoneStatus::Locked, DoneStatus::Viewed}},
    {"a fresh lesson result",
     true,
     {-1, -1, -1, -1, -1, -1},
     false,
     {DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Locked, DoneStatus::Locked,
      DoneStatus::Locked, DoneStatus::Viewed}},
    {"a done task opens the next one",
     true,
     {2, -1, -1, -1, -1, -1},
     false,
     {DoneStatus::Done, DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Locked,
      DoneStatus::Locked, DoneStatus::Viewed}},
    {"a fully viewed task opens the next one",
     true,
     {1, -1, -1, -1, -1, -1},
     false,
     {DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Locked,
      DoneStatus::Locked, DoneStatus::Viewed}},
    {"an opened task keeps the next one locked",
     true,
     {0, -1, -1, -1, -1, -1},
     false,
     {DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Locked, DoneStatus::Locked,
      DoneStatus::Locked, DoneStatus::Viewed}},
    // A stored result counts on its own; only a task without one looks at the one before.
    {"results out of order",
     true,
     {2, 0, -1, -1, 2, -1},
     false,
     {DoneStatus::Done, DoneStatus::Done, DoneStatus::Viewed, DoneStatus::Locked, DoneStatus::Done,
      DoneStatus::Viewed, DoneStatus::Viewed}},
    {"a done lesson",
     true,
     {2, 2, 2, -1, 2, 2},
     true,
     {DoneStatus::Done, DoneStatus::Done, DoneStatus::Done, DoneStatus::Done, DoneStatus::Done,
      DoneStatus::Done, DoneStatus::Done}},
};

// Checks the rules in both styles. In the case with results out of order, task 0 is Done and task
// 1, merely opened, is Viewed. Task 2 has no result and follows an opened task, so it is Locked.
// Task 4 is Done by its own result, and task 5 has none but follows a done one, so it is Viewed.
TEST_F(ThumbnailsTest, StatusRulesOfTheRow)
{
    for (bool newStyle : {true, false})
        for (const StatusCase& c : statusCases)
        {
            SCOPED_TRACE(std::string(c.name) + (newStyle ? " (new)" : " (old)"));
            // The lesson result outlives a round, so each case removes or replaces it; otherwise
            // results of the case before would show up in this one.
            if (!c.withLessonResult)
                LessonResult::currentLessonResult.reset();
            else
                LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
            // The numbers are task statuses: 0 for opened, 1 for fully viewed, 2 for done.
            // Negative entries store nothing, and the case without a lesson result has an empty
            // list, so nothing is stored into a missing result.
            for (std::size_t i = 0; i < c.results.size(); ++i)
                if (c.results[i] >= 0) SetResult(static_cast<int>(i), static_cast<TS>(c.results[i]));
            if (LessonResult::currentLessonResult) LessonResult::currentLessonResult->isDone = c.lessonDone;
            const auto cards = Row(newStyle);
            // Gets just the cards of this round, as the rows of earlier rounds are still in the
            // world.
            TaskThumbnailControllerBase::RefreshAllThumbnailsStatus(cards);
            EXPECT_EQ(StatusesOf(cards), c.expected);
        }
}

TEST_F(ThumbnailsTest, AnOpenCardShowsAsViewedWithoutItsDecoration)
{
    // The old style's rule for a task kind without results: its turn has come.
    const auto cards = Row(false);
    // The cast is unchecked and relies on Row(false) having built cards of the old style.
    auto& oldCard = static_cast<TaskThumbnailController&>(*cards[1]);
    oldCard.SetStatus(static_cast<int>(DoneStatus::Open));
    EXPECT_EQ(oldCard.GetStatus(), DoneStatus::Open);
    // The card keeps the Open status, but the object that would show a star or a lock stays
    // hidden.
    EXPECT_FALSE(oldCard.StatusObject()->ActiveSelf());
    oldCard.SetActiveObjs(true);
    oldCard.SetStatus(static_cast<int>(DoneStatus::Viewed));
    EXPECT_EQ(oldCard.StatusSpriteName(), "icon-star-gray");
    // Hiding the decoration must not change the status behind it.
    oldCard.SetActiveObjs(false);
    EXPECT_EQ(oldCard.GetStatus(), DoneStatus::Viewed);
}

TEST_F(ThumbnailsTest, ANewCardsStatusColoursItsButtonAndPicture)
{
    const auto cards = Row(true);
    auto& card = static_cast<TaskThumbnailControllerNew&>(*cards[1]);
    // Gives the card a plain picture of its own, so that there is an icon with a material whose
    // grey effect can be read.
    card.CreateThumbnailIcon(engine::Texture::Solid(8, 8, engine::Color(1.0f)), false);
    // A plain pointer that does not keep the material alive. The checks below depend on the card
    // changing this material and not swapping it for another.
    auto* material = card.IconObject()->GetComponent<engine::MeshRenderer>()->material.get();
    ASSERT_NE(material, nullptr);

    card.SetStatus(static_cast<int>(DoneStatus::Locked));
    // The checks that follow read the look the card has settled on, so a new status gets 0.3 s
    // first.
    Run(0.3);
    EXPECT_TRUE(card.StatusButton()->ButtonSprite()->Enabled());
    EXPECT_EQ(card.StatusButton()->ButtonType(), ButtonTypes::Lock2);
    // The -1 is what comes back if the property was never set, so a missing value cannot pass for
    // 0.95 here or for 0 further down.
    EXPECT_FLOAT_EQ(material->GetFloat("_EffectAmount", -1.0f), 0.95f);
    EXPECT_EQ(card.BaseSprite()->Color(), ColorUtils::pelluviaColors.at(PelluviaColors::WarmGray));
    // Empties the record first, so that any entry found afterwards comes from this click.
    requests->calls.clear();
    card.OnReplayClick("");
    EXPECT_TRUE(requests->calls.empty()) << "a locked card opens no replay dialog";

    card.SetStatus(static_cast<int>(DoneStatus::Done));
    Run(0.3);
    EXPECT_EQ(card.StatusButton()->ButtonType(), ButtonTypes::Replay);
    EXPECT_FLOAT_EQ(material->GetFloat("_EffectAmount", -1.0f), 0.0f);
    EXPECT_EQ(card.BaseSprite()->Color(), ColorUtils::pelluviaColors.at(PelluviaColors::ThumbBorder))
        << "turning grey off restores the border colour";
    // The score badge has to follow the border when the grey is taken off again.
    EXPECT_EQ(card.ScoreBack()->Color(), card.BaseSprite()->Color());
    card.OnReplayClick("");
    EXPECT_EQ(requests->calls, std::vector<std::string>{"replayDialog(0)"});

    // Selects the card and then sends it through Locked, which paints the border grey. The
    // selected colour has to return with the next open status, and no frame runs in between, so
    // the border must change within the calls.
    card.EffectOnCurrentSelect(true);
    card.SetStatus(static_cast<int>(DoneStatus::Locked));
    card.SetStatus(static_cast<int>(DoneStatus::Viewed));
    EXPECT_EQ(card.BaseSprite()->Color(), ColorUtils::pelluviaColors.at(PelluviaColors::ThumbSelectedBorder))
        << "the current task's card gets its selected border back";
}

TEST_F(ThumbnailsTest, ATaskWithoutPointsHasNoScoreBadge)
{
    // Set before the row is built, because the badge is made together with the card.
    lesson->GetTaskByIndex(0)->points = 0;
    const auto cards = Row(true);
    EXPECT_EQ(static_cast<TaskThumbnailControllerNew*>(cards[1])->ScoreBack(), nullptr);
    ASSERT_NE(static_cast<TaskThumbnailControllerNew*>(cards[2])->ScoreValue(), nullptr);
    EXPECT_EQ(static_cast<TaskThumbnailControllerNew*>(cards[2])->ScoreValue()->Text(), u"2");
}

TEST_F(ThumbnailsTest, ZoomIsClampedAndTheRestingHeightTakenOnce)
{
    const auto cards = Row(true);
    engine::Object& card = cards[2]->GetObject();
    // Read before the first zoom, so this is the resting height to which the later positions are
    // compared.
    const float y = card.LocalPosition().y;
    // The 1.5 is limited to 1, which doubles the card's size and lifts it by one card height.
    // Without the limit the scale would come out as 2.5.
    cards[2]->ZoomOnSelect(1.5f);
    EXPECT_FLOAT_EQ(card.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(card.LocalPosition().y, y + cards[2]->Dimensions().y);
    cards[2]->ZoomOnSelect(0.0f);
    // Going back to 0 must give the first height again. A card that took its height anew at each
    // zoom would stay one card height too high.
    EXPECT_FLOAT_EQ(card.LocalPosition().y, y);
}

// The title's box in the card's space (the card's origin is the middle of its top edge).
struct TitleBox
{
    // The y axis points up, so top is the larger number. A card of width w and height h spans -w/2
    // to w/2 across and 0 down to -h.
    float left, right, top, bottom;
};

// Works out the box from the title's position, its size and its pivot, the point of the box that
// lies at that position. With y = -5, a height of 20 and a pivot of 1, the top is -5 and the
// bottom is -25. The title must be a direct child of the card, and its own scale is not counted.
TitleBox TitleBoxOf(const TaskThumbnailControllerBase& card)
{
    IPelText& title = *card.TitleText();
    const engine::Vec3 at = title.Object().LocalPosition();
    const engine::Vec2 size = title.TextContainerSize();
    const engine::Vec2 pivot = title.Pivot();
    return {at.x - pivot.x * size.x, at.x + (1.0f - pivot.x) * size.x, at.y + (1.0f - pivot.y) * size.y,
            at.y - pivot.y * size.y};
}

TEST_F(ThumbnailsTest, EachTitleIsCentredOverItsCardAndInsideIt)
{
    const float p = PelluviaController::padding;
    for (bool newStyle : {false, true})
    {
        const auto cards = Row(newStyle);
        for (std::size_t k = 0; k < cards.size(); ++k)
        {
            SCOPED_TRACE(std::string(newStyle ? "new style, card " : "old style, card ") + std::to_string(k));
            ASSERT_NE(cards[k]->TitleText(), nullptr);
            const engine::Vec2 card = cards[k]->Dimensions();
            const TitleBox box = TitleBoxOf(*cards[k]);
            // The new style nudges its title left by a sixth of a padding unit.
            EXPECT_NEAR((box.left + box.right) / 2.0f, newStyle ? -p / 6.0f : 0.0f, 0.01f);
            EXPECT_GE(box.left, -card.x / 2.0f);
            EXPECT_LE(box.right, card.x / 2.0f);
            EXPECT_LE(box.top, 0.0f);
            EXPECT_GE(box.bottom, -card.y);
        }
    }
}

TEST_F(ThumbnailsTest, AMissingLessonPictureLeavesTheFirstCardWithoutAPicture)
{
    // Too short to be a picture: the load gives the 1 x 1 stand-in at once.
    for (const char* resolution : {"512", "256", "128", "64"})
        WriteData(MusicIconController::GetIconPathForLesson(*lesson, resolution), "x");
    // Built after all four sizes have been spoilt, so whichever size the card asks for, it finds
    // no usable picture.
    const auto cards = Row(false);
    ASSERT_TRUE(cards.front()->IsFirstScreenThumbnail());
    EXPECT_EQ(cards.front()->IconObject(), nullptr);
    // The object itself must be absent as well, not just unreported by the card.
    EXPECT_EQ(cards.front()->GetObject().FindChild("Icon"), nullptr);
}

TEST_F(ThumbnailsTest, APictureOutsideTheDataFolderIsNotRequested)
{
    // Three ways to leave the folder: climbing out at once, climbing two levels from a folder one
    // level deep, and naming a drive.
    for (const char* path : {"../../etc/passwd", "/lessons/../../x.png", "C:/x.png"})
    {
        SCOPED_TRACE(path);
        lesson->GetTaskByIndex(0)->thumbnailPath = path;
        // Cleared in each round, so the message has to come from this path and not from the one
        // before.
        log.Clear();
        // Building the row is what makes the card ask for its picture; the cards themselves are
        // not needed.
        Row(true);
        EXPECT_TRUE(log.Mentions("outside the data folder"));
    }
}

} // namespace
} // namespace pelluvia::test
