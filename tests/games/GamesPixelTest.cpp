#include "games/TaskSeaBattleScript.h"
#include "games/TaskSnakeScript.h"

#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

// Sample lesson 160's sea battle (task 1) and snake (task 2), each shot in English and Russian.
class GamesPixel : public SampleTaskPixelTest, public ::testing::WithParamInterface<ShotLanguage>
{
protected:
    void Open(int taskId)
    {
        // The app's words in the shot's language, as the preloaded texts give them.
        const auto languages = engine::FileSystem::ReadText(::test::SourceDir() / "resources" / "Preloaded" /
                                                            "languages_data.json");
        ASSERT_TRUE(languages && Localization::UpdateLangugesJson(*languages, false));
        ASSERT_TRUE(::test::LoadSampleAppTexts());
        Settings::SetLanguage(std::string(GetParam().language).substr(0, 2));
        ASSERT_EQ(Settings::Language(), std::string(GetParam().language).substr(0, 2));
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(160, root / "data", lesson, GetParam().language));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    std::string Name(const char* screen) const { return ShotName("games", screen, GetParam()); }
};

TEST_P(GamesPixel, SeaBattle)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    auto& screen = StartIn<TaskSeaBattleScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(60);
    EXPECT_FALSE(shot.Save(Name("seabattle")).empty());

    // A hit: the tile turns to its letter and the countdown comes down.
    const int tile = screen.AimedTile();
    ASSERT_GE(tile, 0);
    screen.LetterWheel()->SetPoint(
        std::u16string(1, screen.Board()->Tiles()[static_cast<std::size_t>(tile)].letter));
    screen.Fire();
    shot.Steps(180);
    EXPECT_FALSE(screen.Board()->IsHidden(tile));
    EXPECT_FALSE(shot.Save(Name("seabattle-hit")).empty());
}

TEST_P(GamesPixel, Snake)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(Open(2));
    auto& screen = StartIn<TaskSnakeScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(30);
    EXPECT_FALSE(shot.Save(Name("snake")).empty());

    // Playing: the overlay is gone, the word shows and the snake has grown by a letter.
    screen.StartPlay();
    SnakeBoard& board = *screen.Board();
    shot.Steps(20);
    const std::u16string word = board.currentWord;
    ASSERT_FALSE(word.empty());
    const auto free = board.gridEmptyIdx;
    board.gridEmptyIdx = {board.snake.headIdx};
    board.canDoBomb = false;
    board.UpdateGridContent(word.substr(0, 1));
    board.gridEmptyIdx = free;
    shot.Steps(150);
    EXPECT_GE(screen.DiamondsReward(), 1);
    EXPECT_GE(screen.SegmentCount(), 1);
    EXPECT_FALSE(shot.Save(Name("snake-play")).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, GamesPixel, ::testing::ValuesIn(shotLanguages), ShotLanguageSuffix);

} // namespace
} // namespace pelluvia::test
