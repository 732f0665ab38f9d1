#include "games/SnakeBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Cell = SnakeBoard::Cell;
using Direction = SnakeBoard::Direction;

// The letter on the stone of `cell`, placed there by the board's own placement (no bomb).
void PlaceAt(SnakeBoard& board, Cell cell, char16_t letter)
{
    const std::vector<Cell> free = board.gridEmptyIdx;
    const bool bombs = board.canDoBomb;
    board.gridEmptyIdx = {cell};
    board.canDoBomb = false;
    ASSERT_EQ(board.UpdateGridContent(std::u16string(1, letter)).placed.size(), 1u);
    board.gridEmptyIdx = free;
    std::erase(board.gridEmptyIdx, cell);
    board.canDoBomb = bombs;
}

// The head eats `letter` where it stands.
SnakeBoard::Eaten EatHere(SnakeBoard& board, char16_t letter)
{
    PlaceAt(board, board.snake.headIdx, letter);
    return board.Eat();
}

// A body of `length` cells along the top rows, tail first, taken out of the free cells.
void BodyOf(SnakeBoard& board, int length)
{
    board.snake.bodyIdxs.clear();
    for (int i = 0; i < length; ++i)
    {
        const Cell cell{i % board.Columns(), i / board.Columns()};
        board.snake.bodyIdxs.push_back(cell);
        std::erase(board.gridEmptyIdx, cell);
    }
}

constexpr std::u16string_view latin = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A 7 x 7 board with the words "SEA" and "FISH" and the snake at its start cell (1, 3), heading
// east; random draws from a fixed seed.
class SnakeBoardTest : public ::testing::Test
{
protected:
    void SetUp() override { board.CreateSnake(); }

    // A letter ahead of the head, the step onto it and the eating.
    void StepAndEat(char16_t letter)
    {
        PlaceAt(board, SnakeBoard::Neighbour(board.snake.headIdx, board.snake.direction), letter);
        ASSERT_TRUE(board.MoveSnake().moved);
        ASSERT_TRUE(board.CanEat());
        board.Eat();
    }

    bool IsFree(Cell cell) const { return board.IsFree(cell); }

    std::mt19937 random{12345};
    SnakeBoard board{7, 7, std::u16string(latin), {u"SEA", u"FISH"}, random};
};

TEST(SnakeBoardRules, TheBoardFitsTheAreaAspect)
{
    struct Case
    {
        int columns, rows;
        float aspect;
        int wantColumns, wantRows;
    };
    const Case cases[] = {
        {7, 7, 0.5f, 6, 8},
        {7, 7, 1.5f, 8, 6},
        {7, 7, 1.0f, 7, 7},
        {7, 9, 0.5f, 7, 9}, // already taller by more than a row
        {9, 7, 1.5f, 9, 7}, // already wider by more than a column
        {6, 7, 0.8f, 5, 8},
        // Far across the area's shape: about as many cells in the area's shape.
        {20, 3, 0.9f, 7, 9},
        {20, 3, 0.6f, 6, 10},
        {3, 20, 3.0f, 13, 5},
        // A wide board in a wide area keeps the lesson's shape.
        {20, 3, 2.0f, 20, 3},
    };
    for (const Case& c : cases)
    {
        int columns = c.columns;
        int rows = c.rows;
        SnakeBoard::FitToAspect(columns, rows, c.aspect);
        EXPECT_EQ(columns, c.wantColumns) << c.columns << "x" << c.rows << " at " << c.aspect;
        EXPECT_EQ(rows, c.wantRows) << c.columns << "x" << c.rows << " at " << c.aspect;
    }
}

TEST(SnakeBoardRules, ASwipeAsksForItsLongerAxis)
{
    struct Case
    {
        float dx, dy;
        Direction want;
    };
    for (const Case c : {Case{3, 1, Direction::E},
                         {-3, 1, Direction::W},
                         {1, 3, Direction::N},
                         {1, -3, Direction::S},
                         {2, 2, Direction::N},
                         {-2, -2, Direction::S}})
        EXPECT_EQ(SnakeBoard::Wanted(c.dx, c.dy), c.want) << c.dx << ", " << c.dy;
}

TEST_F(SnakeBoardTest, TheSnakeStartsAtAFifthOfTheColumnsAndHalfTheRows)
{
    EXPECT_EQ(board.snake.headIdx, (Cell{1, 3}));
    EXPECT_EQ(board.snake.direction, Direction::E);
    EXPECT_EQ(board.snake.prevDirection, Direction::Z);
    EXPECT_FALSE(IsFree({1, 3}));
    EXPECT_EQ(board.gridEmptyIdx.size(), 48u);
}

TEST_F(SnakeBoardTest, ATurnIsRefusedBackwardsIntoAWallOrIntoTheBody)
{
    ASSERT_TRUE(board.MoveSnake().moved); // now at (2, 3), last step east
    EXPECT_FALSE(board.UpdateDirection(-1.0f, 0.0f)) << "no reversing";
    EXPECT_EQ(board.snake.direction, Direction::E);
    EXPECT_TRUE(board.UpdateDirection(0.0f, 1.0f));
    EXPECT_EQ(board.snake.direction, Direction::N);

    board.snake.headIdx = {2, 0};
    EXPECT_FALSE(board.UpdateDirection(0.0f, 1.0f)) << "the top wall";

    board.snake.headIdx = {4, 4};
    board.snake.bodyIdxs = {{6, 6}, {4, 5}};
    EXPECT_FALSE(board.UpdateDirection(0.0f, -1.0f)) << "the body below";
    board.snake.bodyIdxs = {{4, 5}, {5, 5}};
    EXPECT_TRUE(board.UpdateDirection(0.0f, -1.0f)) << "the tail leaves its cell in the same step";
}

TEST_F(SnakeBoardTest, AStepMovesTheHeadAndKeepsTheFreeCells)
{
    const SnakeBoard::Step step = board.MoveSnake();
    EXPECT_TRUE(step.moved);
    EXPECT_EQ(step.to, (Cell{2, 3}));
    EXPECT_EQ(board.snake.lifeLength, 1);
    EXPECT_EQ(board.snake.prevDirection, Direction::E);
    EXPECT_TRUE(IsFree({1, 3}));
    EXPECT_FALSE(IsFree({2, 3}));
    EXPECT_FALSE(step.segmentAdded) << "no body before the first letter";
    EXPECT_EQ(board.gridEmptyIdx.size(), 48u);
}

TEST_F(SnakeBoardTest, AnEatenLetterGrowsTheBodyByOneOnTheNextStep)
{
    StepAndEat(u'S');
    const SnakeBoard::Step grown = board.MoveSnake();
    EXPECT_TRUE(grown.segmentAdded);
    EXPECT_FALSE(grown.tailRemoved);
    EXPECT_EQ(board.snake.bodyIdxs, (std::deque<Cell>{{2, 3}}));
    const SnakeBoard::Step moved = board.MoveSnake();
    EXPECT_TRUE(moved.tailRemoved) << "nothing eaten since: the tail follows";
    EXPECT_EQ(board.snake.bodyIdxs, (std::deque<Cell>{{3, 3}}));
    EXPECT_TRUE(IsFree({2, 3}));
    EXPECT_EQ(board.gridEmptyIdx.size(), 47u) << "head and one segment";
}

// A body of three around a square: the head stands beside the tail, heading for it.
class SnakeSquareTest : public SnakeBoardTest
{
protected:
    void Square(bool eatBeforeClosing)
    {
        StepAndEat(u'A'); // head (2, 3)
        StepAndEat(u'B'); // (3, 3)
        ASSERT_TRUE(board.UpdateDirection(0.0f, -1.0f));
        StepAndEat(u'C'); // (3, 4)
        ASSERT_TRUE(board.UpdateDirection(-1.0f, 0.0f));
        if (eatBeforeClosing)
            StepAndEat(u'D');
        else
            ASSERT_TRUE(board.MoveSnake().moved);
        ASSERT_EQ(board.snake.headIdx, (Cell{2, 4}));
        ASSERT_EQ(board.snake.bodyIdxs.front(), (Cell{2, 3}));
        ASSERT_TRUE(board.UpdateDirection(0.0f, 1.0f)) << "towards the tail";
    }
};

TEST_F(SnakeSquareTest, MovingIntoTheTailIsAllowedWhenNothingWasEaten)
{
    ASSERT_NO_FATAL_FAILURE(Square(false));
    const SnakeBoard::Step step = board.MoveSnake();
    EXPECT_TRUE(step.moved);
    EXPECT_FALSE(step.bitten);
    EXPECT_FALSE(IsFree({2, 3})) << "the head stands where the tail was";
}

TEST_F(SnakeSquareTest, MovingIntoTheTailBitesWhenALetterWasJustEaten)
{
    ASSERT_NO_FATAL_FAILURE(Square(true));
    const SnakeBoard::Step step = board.MoveSnake();
    EXPECT_TRUE(step.moved);
    EXPECT_TRUE(step.bitten) << "the tail stays: the body grows";
}

TEST_F(SnakeBoardTest, AnObstacleTurnsTheSnakeClockwiseFirst)
{
    board.gridEmptyIdx.push_back(board.snake.headIdx);
    board.snake.headIdx = {6, 3};
    board.snake.prevDirection = Direction::E;
    EXPECT_EQ(board.MoveSnake().to, (Cell{6, 4}));
    EXPECT_EQ(board.snake.direction, Direction::S);

    board.snake.headIdx = {6, 3};
    board.snake.direction = board.snake.prevDirection = Direction::E;
    board.snake.bodyIdxs = {{5, 5}, {6, 4}};
    EXPECT_EQ(board.MoveSnake().to, (Cell{6, 2})) << "the other way round when clockwise is blocked";
    EXPECT_EQ(board.snake.direction, Direction::N);
}

TEST(SnakeBoardRules, NoFreeWayStopsTheSnake)
{
    std::mt19937 random(1);
    SnakeBoard board(1, 1, u"AB", {u"A"}, random);
    board.CreateSnake();
    const SnakeBoard::Step step = board.MoveSnake();
    EXPECT_TRUE(step.cantMove);
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(board.snake.headIdx, (Cell{0, 0}));
    EXPECT_TRUE(board.gridEmptyIdx.empty()) << "the head keeps its cell";
}

TEST(SnakeBoardRules, LettersCollectTheWordsInOrder)
{
    struct Case
    {
        std::u16string eaten;
        std::u16string currentWord; // after the last letter
        int wordIdx;
        bool broken; // the last letter broke a started word
        int points;  // of the last letter
        float speed;
    };
    const Case cases[] = {
        {u"S", u"EA", 0, false, 1, 1.01f},
        {u"SEA", u"FISH", 1, false, 4, 1.01f * 1.01f * 1.01f},
        {u"SEX", u"SEA", 0, true, 1, 1.01f * 1.01f},
        {u"X", u"SEA", 0, false, 1, 1.0f},                     // nothing collected yet: nothing broken
        {u"SES", u"EA", 0, false, 1, 1.01f * 1.01f * 1.01f},   // the word's first letter starts it again
        {u"SEAFISH", u"", 2, false, 5, std::pow(1.01f, 7.0f)}, // 4 letters: 5 for the last
    };
    for (const Case& c : cases)
    {
        std::mt19937 seeded(3);
        SnakeBoard board(7, 7, std::u16string(latin), {u"SEA", u"FISH"}, seeded);
        board.CreateSnake();
        board.UpdateCurrentWord(0);
        SnakeBoard::Eaten last;
        for (char16_t letter : c.eaten)
            last = EatHere(board, letter);
        const std::string name(c.eaten.begin(), c.eaten.end());
        EXPECT_EQ(board.currentWord, c.currentWord) << name;
        EXPECT_EQ(board.currentWordIdx, c.wordIdx) << name;
        EXPECT_EQ(last.wordBroken, c.broken) << name;
        EXPECT_EQ(last.points, c.points) << name;
        EXPECT_EQ(last.wordCompleted, c.points > 1) << name;
        EXPECT_NEAR(board.snake.speed, c.speed, 1e-5f) << name;
        EXPECT_EQ(board.snake.eatenLetters.front(), c.eaten.back()) << "the newest letter first";
        EXPECT_TRUE(board.eatSomething);
        EXPECT_FALSE(board.CanEat()) << "the stone is eaten";
    }
}

// An Arabic word arrives in its joined forms while the alphabet's stones hold letters standing
// alone: a stone of either kind is the word's letter when its base letter is.
TEST(SnakeBoardRules, AnArabicLetterIsTheWordsLetterInEveryForm)
{
    // "محبة" shaped: meem initial, hah and beh medial, teh marbuta final.
    const std::u16string word = u"\uFEE3\uFEA4\uFE92\uFE94";
    std::mt19937 seeded(3);
    SnakeBoard board(7, 7, u"\u0645\u062D\u0628\u0629\u0644", {word}, seeded);
    board.CreateSnake();
    board.UpdateCurrentWord(0);
    PlaceAt(board, {5, 0}, u'\u0645');
    PlaceAt(board, {5, 1}, u'\uFEE1');
    EXPECT_EQ(board.GetNumberOfRequaredLetter(word.front()), 2) << "both meem stones count";
    EXPECT_TRUE(SnakeBoard::SameLetter(u'\uFEFC', u'\uFEFB'))
        << "a word's final lam-alef is the isolated stone's";
    // The base meem of the alphabet, the word's own medial hah, an isolated beh and the base
    // teh marbuta collect the word.
    const std::u16string eaten = u"\u0645\uFEA4\uFE8F\u0629";
    SnakeBoard::Eaten last;
    for (std::size_t i = 0; i < eaten.size(); ++i)
    {
        SCOPED_TRACE(i);
        last = EatHere(board, eaten[i]);
        EXPECT_FALSE(last.wordBroken);
        if (i + 1 < eaten.size())
        {
            EXPECT_EQ(board.currentWord, word.substr(i + 1));
        }
    }
    EXPECT_TRUE(last.wordCompleted);
    EXPECT_EQ(last.points, 5);
    EXPECT_EQ(board.currentWordIdx, 1);
}

TEST_F(SnakeBoardTest, TheNextLetterOfTheWordIsPlacedWhenTheBoardLacksIt)
{
    board.UpdateCurrentWord(0);
    EXPECT_EQ(EatHere(board, u'S').newLetters.front(), u'E');
    // Two stones with "E" already: a random letter instead.
    PlaceAt(board, {5, 0}, u'E');
    PlaceAt(board, {5, 1}, u'E');
    EXPECT_EQ(board.GetNumberOfRequaredLetter(u'E'), 2);
    int asked = 0;
    for (int k = 0; k < 50; ++k)
    {
        board.currentWord = u"SEA";
        if (EatHere(board, u'S').newLetters.front() == u'E') ++asked;
    }
    EXPECT_LT(asked, 10) << "only as often as chance draws it";
}

TEST(SnakeBoardRules, TheEatenStoneIsGoneBeforeTheNextLetterIsChosen)
{
    // "AAB": after the first A the word needs another A; one more stands on the board besides
    // the eaten one, so the word's letter is placed and not a random one (the alphabet's Z).
    std::mt19937 seeded(3);
    SnakeBoard board(7, 7, u"Z", {u"AAB"}, seeded);
    board.CreateSnake();
    board.UpdateCurrentWord(0);
    PlaceAt(board, {5, 0}, u'A');
    const SnakeBoard::Eaten eaten = EatHere(board, u'A');
    EXPECT_EQ(board.currentWord, u"AB");
    EXPECT_EQ(eaten.newLetters, u"A");
}

TEST_F(SnakeBoardTest, NoBombWhileTheBodyIsShort)
{
    // floor(0.22 x 49) = 10: a body of 10 never gets a bomb.
    BodyOf(board, 10);
    for (int k = 0; k < 300; ++k)
    {
        const SnakeBoard::Placements placed = board.UpdateGridContent(u"A");
        ASSERT_EQ(placed.placed.size(), 1u);
        board.gridEmptyIdx.push_back(placed.placed.front().cell);
    }
    EXPECT_EQ(board.bombCount, 0);
    EXPECT_EQ(board.bombIdx, SnakeBoard::noCell);
}

TEST_F(SnakeBoardTest, ALongerBodyGetsOneBombAtATime)
{
    BodyOf(board, 11);
    int bombs = 0;
    for (int k = 0; k < 300; ++k)
    {
        const SnakeBoard::Placements placed = board.UpdateGridContent(u"A");
        for (const SnakeBoard::Placement& p : placed.placed)
        {
            if (p.bomb)
                ++bombs;
            else
                board.gridEmptyIdx.push_back(p.cell);
        }
        ASSERT_FALSE(placed.placed.empty());
        EXPECT_FALSE(placed.placed.back().bomb) << "the letter still finds its own cell";
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(board.bombCount, 1);
    ASSERT_NE(board.bombIdx, SnakeBoard::noCell);
    EXPECT_FALSE(IsFree(board.bombIdx));

    board.snake.headIdx = board.bombIdx;
    EXPECT_TRUE(board.TakeBomb());
    EXPECT_EQ(board.bombIdx, SnakeBoard::noCell);
    EXPECT_FALSE(board.TakeBomb()) << "once";
}

TEST(SnakeBoardRules, TheBombCutsOffPartOfTheBody)
{
    struct Case
    {
        int body;
        float percent;
        int cut;
    };
    std::mt19937 seeded(5);
    for (const Case c :
         {Case{5, 0.5f, 2}, {4, 0.5f, 2}, {5, 1.0f, 4}, {5, 0.0f, 0}, {0, 0.5f, 0}, {20, 0.05f, 2}})
    {
        SnakeBoard board(7, 7, u"AB", {u"A"}, seeded);
        board.CreateSnake();
        BodyOf(board, c.body);
        const std::deque<Cell> before = board.snake.bodyIdxs;
        EXPECT_EQ(board.CutWorm(c.percent), c.cut) << c.body << " at " << c.percent;
        ASSERT_EQ(board.snake.bodyIdxs.size(), static_cast<std::size_t>(c.body - c.cut));
        for (int i = 0; i < c.cut; ++i)
        {
            EXPECT_TRUE(board.IsFree(before[static_cast<std::size_t>(i)])) << "a cut cell is free again";
            EXPECT_FALSE(board.IsBody(before[static_cast<std::size_t>(i)])) << "and leaves the body";
        }
    }
}

// The first five stones of a game, over many draws on a tall board: none stands beside
// another or beside the head while the board has room, so they spread instead of piling up.
TEST(SnakeBoardRules, StonesKeepACellFromEachOtherAndFromTheHead)
{
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
    {
        std::mt19937 random{seed};
        SnakeBoard board{9, 14, std::u16string(latin), {u"LOVE"}, random};
        board.CreateSnake();
        const SnakeBoard::Placements placed = board.UpdateGridContent(u"LABCD");
        ASSERT_EQ(placed.placed.size(), 5u);
        std::vector<Cell> taken{board.snake.headIdx};
        for (const SnakeBoard::Placement& p : placed.placed)
        {
            for (const Cell other : taken)
                ASSERT_FALSE(std::abs(p.cell.x - other.x) <= 1 && std::abs(p.cell.y - other.y) <= 1)
                    << "seed " << seed << ": (" << p.cell.x << ", " << p.cell.y << ") beside (" << other.x
                    << ", " << other.y << ")";
            taken.push_back(p.cell);
        }
    }
}

// Where every free cell has a stone beside it, a letter still finds a free cell.
TEST_F(SnakeBoardTest, ACrowdedBoardStillTakesALetterBesideAStone)
{
    PlaceAt(board, {5, 5}, u'Q');
    board.gridEmptyIdx = {{5, 6}, {6, 5}};
    board.canDoBomb = false;
    const SnakeBoard::Placements placed = board.UpdateGridContent(u"A");
    ASSERT_EQ(placed.placed.size(), 1u);
    EXPECT_FALSE(placed.boardFull);
    EXPECT_TRUE(placed.placed.front().cell == (Cell{5, 6}) || placed.placed.front().cell == (Cell{6, 5}));
}

TEST_F(SnakeBoardTest, AFullBoardEndsThePlacing)
{
    board.gridEmptyIdx = {{6, 6}};
    board.canDoBomb = false;
    const SnakeBoard::Placements placed = board.UpdateGridContent(u"AB");
    ASSERT_EQ(placed.placed.size(), 1u);
    EXPECT_EQ(placed.placed.front().cell, (Cell{6, 6}));
    EXPECT_TRUE(placed.boardFull);
}

} // namespace
} // namespace pelluvia::test
