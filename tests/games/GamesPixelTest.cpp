#include "games/TaskSeaBattleScript.h"
#include "games/TaskSnakeScript.h"

#include "app/ColorUtils.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "tasks/framework/BestResult.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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
    // The front label of the letter, row and column drums reads on its drum beside it (3:1, as
    // large text is read).
    for (const WheelAiming* wheel : {screen.LetterWheel(), screen.RowWheel(), screen.ColumnWheel()})
    {
        ASSERT_NE(wheel, nullptr);
        SCOPED_TRACE(wheel->GetObject().Name());
        const engine::Object* front = wheel->Points()[static_cast<std::size_t>(wheel->SelectedPointIdx())];
        IPelText* label = front->FindChild("Text")->GetComponent<IPelText>();
        ASSERT_TRUE(label->Visible());
        const engine::Vec3 at = label->Object().Position();
        const float beside = 0.5f * label->RenderedWidth() * label->Object().LossyScale().x + 6.0f;
        const engine::Color32 drum = shot.At({at.x - beside, at.y});
        const engine::Color drumColour{drum.r / 255.0f, drum.g / 255.0f, drum.b / 255.0f, 1.0f};
        EXPECT_GE(ColorUtils::ContrastRatio(label->Color(), drumColour), 3.0f);
        EXPECT_EQ(label->FontStyle(), engine::FontStyle::Bold) << "thin strokes read dim on the deep drum";
    }
    const WheelAiming* hints = screen.HintWheel();
    ASSERT_NE(hints, nullptr);
    const engine::Object* hint = hints->Points()[static_cast<std::size_t>(hints->SelectedPointIdx())];
    EXPECT_EQ(hint->FindChild("Text")->GetComponent<IPelText>()->FontStyle(), engine::FontStyle::Bold);
    // The lesson gives the title no colour: it stands on a light bar across the window, not on
    // the sky, and its dark letters read on the bar.
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const engine::Object* titleBar = header->FindChild("titleBar");
    ASSERT_NE(titleBar, nullptr) << "the title stands on the sky";
    const engine::Color32 bar = shot.At({-0.45f * PelluviaController::ScreenWidth, header->Position().y});
    EXPECT_GE(std::min({bar.r, bar.g, bar.b}), 225);
    const BubbleUI_Script* title = screen.TitleBubble();
    ASSERT_NE(title, nullptr);
    const engine::Vec3 titleAt = title->GetObject().Position();
    int darkest = 255;
    for (float x = -200.0f; x <= 200.0f; x += 1.0f)
        for (float y = -12.0f; y <= 12.0f; y += 1.0f)
        {
            const engine::Color32 c = shot.At({titleAt.x + x, header->Position().y + y});
            darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
        }
    EXPECT_LE(darkest, 90) << "the title's letters are washed out";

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

// The snake board's wooden border keeps a margin from the window's sides, so that no stone
// touches an edge where the work area fills the width.
void ExpectBoardInsideTheWindow(const TaskSnakeScript& screen)
{
    const engine::Object* border = screen.GridObject()->FindChild("border");
    ASSERT_NE(border, nullptr);
    const float halfBorder = 0.5f * border->GetComponent<PelSprite>()->Size().x * border->LossyScale().x;
    const float p = PelluviaController::padding;
    EXPECT_LE(border->Position().x + halfBorder, 0.5f * PelluviaController::ScreenWidth - p);
    EXPECT_GE(border->Position().x - halfBorder, p - 0.5f * PelluviaController::ScreenWidth);
}

// The lightest and the darkest pixel of a shot inside a box of scene units round `at`.
std::pair<int, int> LightAndDark(::test::PixelShot& shot, engine::Vec3 at, engine::Vec2 half)
{
    int light = 0;
    int dark = 255;
    for (float y = at.y - half.y; y <= at.y + half.y; y += 1.0f)
        for (float x = at.x - half.x; x <= at.x + half.x; x += 1.0f)
        {
            const engine::Color32 c = shot.At({x, y});
            const int value = (c.r + c.g + c.b) / 3;
            light = std::max(light, value);
            dark = std::min(dark, value);
        }
    return {light, dark};
}

// The board's shown stones keep their pale colour in front of the veil, also while it fades
// after "Play", so that their dark letters read (a stone behind "Play" aside).
void ExpectStonesInFrontOfTheVeil(::test::PixelShot& shot, const TaskSnakeScript& screen)
{
    const engine::Object* play = screen.StartButtonObject();
    const auto underPlay = [play](engine::Vec3 point)
    {
        if (!play || !play->ActiveInHierarchy() || play->LossyScale().x < 0.1f) return false;
        const engine::Vec2 half = 0.5f * play->GetComponent<ButtonS_UI>()->Size() * play->LossyScale().x;
        const engine::Vec3 at = play->Position();
        return std::abs(point.x - at.x) < half.x + 10.0f && std::abs(point.y - at.y) < half.y + 10.0f;
    };
    int stones = 0;
    for (const auto& child : screen.GridObject()->Children())
    {
        const PelSprite* stone = child->GetComponent<PelSprite>();
        if (child->Name().rfind("item", 0) != 0 || !stone || child->LossyScale().x < 0.9f) continue;
        const engine::Vec3 at = child->Position();
        const engine::Vec3 probe{at.x, at.y + 0.38f * stone->Size().y * child->LossyScale().y, at.z};
        if (underPlay(probe)) continue;
        const engine::Color32 seen = shot.At({probe.x, probe.y});
        EXPECT_GE((seen.r + seen.g + seen.b) / 3, 200) << child->Name() << " is dimmed by the veil";
        ++stones;
    }
    EXPECT_GT(stones, 0);
}

// While "Play" waits on its veil, the word to collect keeps its white letters, and the caption
// is white letters on the red body with no dark rim round them.
void ExpectReadableOnTheVeil(::test::PixelShot& shot, const TaskSnakeScript& screen)
{
    IPelText* word = screen.WordLabel();
    ASSERT_NE(word, nullptr);
    ASSERT_FALSE(word->Text().empty());
    const engine::Vec3 wordAt = word->Object().Position();
    const auto [wordLight, wordDark] =
        LightAndDark(shot, wordAt, {0.4f * word->RenderedWidth(), 0.3f * word->RenderedHeight()});
    EXPECT_GE(wordLight, 230) << "the word's letters are dimmed by the veil";

    // The record's plate and the title's band keep their own colours in front of the veil.
    const BestResult* record = screen.Record();
    ASSERT_NE(record, nullptr);
    const engine::Vec3 recordAt = record->GetObject().Position();
    const engine::Color32 plate = shot.At({recordAt.x, recordAt.y + 0.4f * record->Size().y});
    const engine::Color plateColour = ColorUtils::HexToColor("5B3727");
    EXPECT_NEAR(plate.r, plateColour.r * 255.0f, 12.0f) << "the record's plate is dimmed by the veil";
    EXPECT_NEAR(plate.g, plateColour.g * 255.0f, 12.0f);
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const engine::Color32 band = shot.At({-0.45f * PelluviaController::ScreenWidth, header->Position().y});
    EXPECT_GE((band.r + band.g + band.b) / 3, 150) << "the title's band is dimmed by the veil";
    ExpectStonesInFrontOfTheVeil(shot, screen);

    const engine::Object* play = screen.StartButtonObject();
    ASSERT_NE(play, nullptr);
    IPelText* caption = play->GetComponent<ButtonS_UI>()->ButtonTextObj();
    ASSERT_NE(caption, nullptr);
    const engine::Vec3 captionAt = caption->Object().Position();
    const float scale = caption->Object().LossyScale().x;
    const auto [light, dark] =
        LightAndDark(shot, captionAt,
                     {0.5f * caption->RenderedWidth() * scale + 3.0f, 0.4f * caption->GetFontSize() * scale});
    const engine::Color32 body =
        shot.At({captionAt.x, captionAt.y + 0.3f * play->GetComponent<ButtonS_UI>()->Size().y});
    EXPECT_GE(light, 240) << "white caption";
    EXPECT_GE(dark, (body.r + body.g + body.b) / 3 - 12)
        << "a rim darker than the button's body round the caption";
}

TEST_P(GamesPixel, SnakeInPortrait)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, 720, 1280)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(Open(2));
    auto& screen = StartIn<TaskSnakeScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(30);
    EXPECT_FALSE(shot.Save(Name("snake-720x1280")).empty());
    ExpectBoardInsideTheWindow(screen);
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

    // "Play" keeps a margin inside its button's body, the record reads in light letters of a
    // text line's size on its dark plate, and the board's border stays inside the window.
    const engine::Object* play = screen.StartButtonObject();
    ASSERT_NE(play, nullptr);
    IPelText* caption = play->GetComponent<ButtonS_UI>()->ButtonTextObj();
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(caption->PreferredWidth() * caption->Object().LossyScale().x,
              play->GetComponent<ButtonS_UI>()->Size().x - 1.5f * TaskSnakeScript::playCaptionMargin);
    EXPECT_LT(caption->PreferredHeight(), 1.6f * caption->GetFontSize()) << "one line, no word broken";
    const BestResult* record = screen.Record();
    ASSERT_NE(record, nullptr);
    const engine::Object* recordText = record->BestResultHolder()->FindChild("BestResultString");
    ASSERT_NE(recordText, nullptr);
    const auto* recordLetters = recordText->GetComponent<engine::Text>();
    ASSERT_NE(recordLetters, nullptr);
    EXPECT_GE(recordLetters->settings.fontSize * recordText->LossyScale().y, 22.0f);
    EXPECT_EQ(recordText->GetComponent<IPelText>()->FontStyle(), engine::FontStyle::Bold);
    const engine::Vec3 recordAt = record->GetObject().Position();
    const engine::Color32 plate = shot.At({recordAt.x, recordAt.y + 0.45f * record->Size().y});
    const engine::Color plateColour{plate.r / 255.0f, plate.g / 255.0f, plate.b / 255.0f, 1.0f};
    EXPECT_GE(ColorUtils::ContrastRatio(record->BestResultColor(), plateColour), 4.5f);
    ExpectBoardInsideTheWindow(screen);
    ExpectReadableOnTheVeil(shot, screen);

    // Playing: the overlay is gone, the word shows and the snake has grown by a letter.
    screen.StartPlay();
    shot.Steps(2);
    ExpectStonesInFrontOfTheVeil(shot, screen);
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
