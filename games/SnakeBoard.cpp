/*
 * Keeps the rules of a letter-collecting snake on a grid and reports what happened as small result
 * records, without drawing. A caller sets the first word with UpdateCurrentWord, places the snake
 * and the stones, then repeats MoveSnake, and Eat when CanEat holds, handing the returned letters
 * back to UpdateGridContent. gridEmptyIdx is the list new stones are drawn from, so the cells of
 * stones, bomb, head and body have to be kept out of it. Eat leaves eatSomething set for the next
 * MoveSnake, which then keeps the tail and so grows the snake.
 */
#include "games/SnakeBoard.h"

#include "app/LetterForms.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

// The board is at least 1 x 1 whatever sizes come in. stones is sized from columns and rows, which
// works because the class declares those two before it.
SnakeBoard::SnakeBoard(int columns_, int rows_, std::u16string alphabet_, std::vector<std::u16string> words_,
                       std::mt19937& random)
    : columns(std::max(1, columns_)), rows(std::max(1, rows_)), alphabet(std::move(alphabet_)),
      words(std::move(words_)), rnd(random),
      stones(static_cast<std::size_t>(columns), std::vector<char16_t>(static_cast<std::size_t>(rows), 0))
{
    // Cells are listed row by row. The order counts: with a seeded generator, the same draw must
    // pick the same cell.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            gridEmptyIdx.push_back({x, y});
}

// A 12 x 5 board at aspect 0.5 has shape 2.4, which is 4.8 times off. Its 60 cells become
// round(sqrt(60 * 0.5)) = 5 columns and 60 / 5 = 12 rows, and the final step leaves 5 x 12 alone.
void SnakeBoard::FitToAspect(int& columns_, int& rows_, float aspect)
{
    // A wide board in a tall area (or a tall one in a wide area), far from the area's shape,
    // drew its stones a fingertip small across the area's narrow side: its cells are laid out
    // again, about as many, in the area's shape.
    const float board = static_cast<float>(columns_) / static_cast<float>(std::max(rows_, 1));
    // A square board counts as neither wide nor tall, so it skips the new layout and goes straight
    // to the one-cell adjustment.
    const bool across = (board > 1.0f && aspect < 1.0f) || (board < 1.0f && aspect > 1.0f);
    if (aspect > 0.0f && across && (board / aspect > maxStretch || aspect / board > maxStretch))
    {
        const float cells = static_cast<float>(columns_ * rows_);
        columns_ = std::max(2, static_cast<int>(std::lround(std::sqrt(cells * aspect))));
        // The rows come from the rounded column count, which keeps the product near the old number
        // of cells.
        rows_ = std::max(2, static_cast<int>(std::lround(cells / static_cast<float>(columns_))));
    }
    // A 7 x 7 board at aspect 0.6 becomes 6 x 8; a 6 x 8 one already differs by two and stays.
    if (aspect < 0.83f && rows_ - columns_ <= 1)
    {
        --columns_;
        ++rows_;
    }
    else if (aspect > 1.12f && columns_ - rows_ <= 1)
    {
        --rows_;
        ++columns_;
    }
}

int SnakeBoard::Random(int n)
{
    // Zero and one give 0 without a draw, as the distribution needs an upper bound not below the
    // lower one. For an empty list that 0 is no valid index, so callers check for emptiness first.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(rnd);
}

char16_t SnakeBoard::RandomLetter()
{
    if (alphabet.empty()) return u'?';
    return alphabet[static_cast<std::size_t>(Random(static_cast<int>(alphabet.size())))];
}

void SnakeBoard::TakeFree(Cell c)
{
    std::erase(gridEmptyIdx, c);
}

void SnakeBoard::GiveFree(Cell c)
{
    // A cell listed twice would be drawn twice as often, and would still be listed after
    // UpdateGridContent erased one entry, so two stones could land on it.
    if (InBoard(c) && std::find(gridEmptyIdx.begin(), gridEmptyIdx.end(), c) == gridEmptyIdx.end())
        gridEmptyIdx.push_back(c);
}

void SnakeBoard::CreateSnake()
{
    // Integer division rounds down: a 10 x 7 board starts the head at (2, 3).
    snake = Snake();
    snake.headIdx = {columns / 5, rows / 2};
    TakeFree(snake.headIdx);
}

char16_t SnakeBoard::LetterAt(Cell c) const
{
    // Answering 0 off the board lets Spaced look round a border cell without bounds checks of its
    // own.
    if (!InBoard(c)) return 0;
    return stones[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)];
}

bool SnakeBoard::IsBody(Cell c) const
{
    return std::find(snake.bodyIdxs.begin(), snake.bodyIdxs.end(), c) != snake.bodyIdxs.end();
}

bool SnakeBoard::IsFree(Cell c) const
{
    return std::find(gridEmptyIdx.begin(), gridEmptyIdx.end(), c) != gridEmptyIdx.end();
}

bool SnakeBoard::Spaced(Cell c) const
{
    const auto near = [c](Cell o) { return std::abs(o.x - c.x) <= 1 && std::abs(o.y - c.y) <= 1; };
    // noCell is (-1, -1), which would count as a neighbour of (0, 0), so a missing bomb has to be
    // ruled out first.
    if (near(snake.headIdx) || (bombIdx != noCell && near(bombIdx))) return false;
    for (int y = c.y - 1; y <= c.y + 1; ++y)
        for (int x = c.x - 1; x <= c.x + 1; ++x)
            if (LetterAt({x, y}) != 0) return false;
    return true;
}

std::size_t SnakeBoard::PickFreeCell()
{
    // Stones drawn anywhere piled up side by side now and then, one against the head, with
    // most of the board empty: a cell with a free ring round it is drawn when there is one.
    std::vector<std::size_t> spaced;
    // Indexes are gathered rather than cells, because the caller erases the chosen entry by its
    // position.
    for (std::size_t i = 0; i < gridEmptyIdx.size(); ++i)
        if (Spaced(gridEmptyIdx[i])) spaced.push_back(i);
    if (spaced.empty()) return static_cast<std::size_t>(Random(static_cast<int>(gridEmptyIdx.size())));
    return spaced[static_cast<std::size_t>(Random(static_cast<int>(spaced.size())))];
}

SnakeBoard::Placements SnakeBoard::UpdateGridContent(std::u16string_view lettersToShow)
{
    Placements out;
    const int count = GridItemsCount();
    for (char16_t letter : lettersToShow)
    {
        bool placed = false;
        while (!placed)
        {
            if (gridEmptyIdx.empty())
            {
                // Letters and a bomb placed before the cells ran out stay in the result and still
                // have to be shown.
                out.boardFull = true;
                return out;
            }
            const std::size_t pick = PickFreeCell();
            const Cell cell = gridEmptyIdx[pick];
            // The cell leaves the free list before it is known whether a bomb or the letter takes
            // it, as both occupy it.
            gridEmptyIdx.erase(gridEmptyIdx.begin() + static_cast<std::ptrdiff_t>(pick));
            const int body = static_cast<int>(snake.bodyIdxs.size());
            // On an 8 x 8 board the body must exceed int(0.22 * 64) = 14 cells. With 15 the draw
            // must be above 85, which 14 of 100 values are, so a longer snake meets bombs more
            // often.
            if (canDoBomb && body > static_cast<int>(0.22f * static_cast<float>(count)) &&
                Random(100) > 100 - body)
            {
                // The bomb takes this cell; the letter goes to another one.
                canDoBomb = false;
                bombIdx = cell;
                ++bombCount;
                out.placed.push_back({cell, 0, true, 0});
            }
            else
            {
                stones[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = letter;
                // Draws 0, 1 and 2 all clamp to variant 0, while 3 gives 1 and 4 gives 2, so the
                // plain variant comes up three times in five.
                out.placed.push_back({cell, letter, false, std::clamp(Random(5) - 2, 0, 2)});
                placed = true;
            }
            const int bodyNow = static_cast<int>(snake.bodyIdxs.size());
            // A new bomb is armed once the old one is gone and the snake is long or has lived over
            // 50 steps. The count test ends this after the third bomb.
            if ((bodyNow > static_cast<int>(0.41f * static_cast<float>(count)) || snake.lifeLength > 50) &&
                bombIdx == noCell && bombCount <= 2)
                canDoBomb = true;
        }
    }
    return out;
}

SnakeBoard::Cell SnakeBoard::Neighbour(Cell c, Direction direction, int distance)
{
    switch (direction)
    {
    case Direction::N:
        return {c.x, c.y - distance};
    case Direction::S:
        return {c.x, c.y + distance};
    case Direction::W:
        return {c.x - distance, c.y};
    case Direction::E:
        return {c.x + distance, c.y};
    case Direction::Z:
        break;
    }
    return c;
}

SnakeBoard::Direction SnakeBoard::Opposite(Direction direction)
{
    switch (direction)
    {
    case Direction::N:
        return Direction::S;
    case Direction::S:
        return Direction::N;
    case Direction::W:
        return Direction::E;
    case Direction::E:
        return Direction::W;
    case Direction::Z:
        break;
    }
    return Direction::Z;
}

bool SnakeBoard::CheckDirection(Direction direction, int distance) const
{
    if (direction == Direction::Z) return true;
    const Cell target = Neighbour(snake.headIdx, direction, distance);
    if (!InBoard(target)) return false;
    // The front of bodyIdxs is the tail. Right after a meal the tail stays put, and entering its
    // cell then counts as a bite in MoveSnake.
    if (!snake.bodyIdxs.empty() && target == snake.bodyIdxs.front()) return true;
    return !IsBody(target);
}

SnakeBoard::Direction SnakeBoard::Wanted(float dx, float dy)
{
    // Equal lengths count as vertical, and a swipe of no length reads as S.
    if (std::abs(dx) > std::abs(dy)) return dx > 0.0f ? Direction::E : Direction::W;
    return dy > 0.0f ? Direction::N : Direction::S;
}

bool SnakeBoard::UpdateDirection(float dx, float dy)
{
    const Direction wanted = Wanted(dx, dy);
    // The test uses the direction of the last step, not the pending one: heading E, a quick N and
    // then W before the next step would otherwise turn the head back into its neck.
    if (snake.prevDirection != Direction::Z && wanted == Opposite(snake.prevDirection)) return false;
    if (!CheckDirection(wanted, 1)) return false;
    snake.direction = wanted;
    return true;
}

namespace
{

// The swipe that asks for a direction.
void SwipeOf(SnakeBoard::Direction direction, float& dx, float& dy)
{
    using D = SnakeBoard::Direction;
    dx = direction == D::E ? 1.0f : direction == D::W ? -1.0f : 0.0f;
    dy = direction == D::N ? 1.0f : direction == D::S ? -1.0f : 0.0f;
}

SnakeBoard::Direction Clockwise(SnakeBoard::Direction d)
{
    using D = SnakeBoard::Direction;
    return d == D::N ? D::E : d == D::E ? D::S : d == D::S ? D::W : d == D::W ? D::N : D::Z;
}

SnakeBoard::Direction CounterClockwise(SnakeBoard::Direction d)
{
    using D = SnakeBoard::Direction;
    return d == D::N ? D::W : d == D::E ? D::N : d == D::S ? D::E : d == D::W ? D::S : D::Z;
}

} // namespace

SnakeBoard::Step SnakeBoard::MoveSnake()
{
    Step step;
    step.from = snake.headIdx;
    // The head's cell is given back first and taken again if the snake is stuck or a body segment
    // fills it.
    GiveFree(snake.headIdx);
    bool free = false;
    for (int attempt = 0; attempt < 5 && !free; ++attempt)
    {
        if (CheckDirection(snake.direction, 1))
        {
            free = true;
            break;
        }
        float dx = 0.0f;
        float dy = 0.0f;
        SwipeOf(Clockwise(snake.direction), dx, dy);
        // A successful turn goes round the loop once more, where CheckDirection confirms it. If
        // both turns are refused the direction stays, and the remaining attempts fail alike.
        if (UpdateDirection(dx, dy)) continue;
        SwipeOf(CounterClockwise(snake.direction), dx, dy);
        UpdateDirection(dx, dy);
    }
    if (!free || snake.direction == Direction::Z)
    {
        TakeFree(snake.headIdx);
        step.cantMove = true;
        return step;
    }
    const Cell to = Neighbour(snake.headIdx, snake.direction, 1);
    snake.prevDirection = snake.direction;
    TakeFree(to);
    ++snake.lifeLength;
    snake.headIdx = to;
    step.moved = true;
    step.to = to;
    // Until the first letter is eaten the head moves alone. Afterwards its old cell joins the
    // body's end: [a, b] becomes [a, b, h], and dropping the tail leaves [b, h], while a meal
    // keeps all three.
    if (!snake.eatenLetters.empty())
    {
        snake.bodyIdxs.push_back(step.from);
        TakeFree(step.from);
        step.segmentAdded = true;
        if (eatSomething)
            eatSomething = false;
        else
        {
            const Cell tail = snake.bodyIdxs.front();
            snake.bodyIdxs.pop_front();
            // The head may have moved into the tail's cell: that cell is not free.
            if (tail != snake.headIdx) GiveFree(tail);
            step.tailRemoved = true;
        }
    }
    // This comes after the tail has left, or following the tail into its cell would count as a
    // bite.
    step.bitten = !CheckFail();
    return step;
}

bool SnakeBoard::CheckFail() const
{
    return !IsBody(snake.headIdx);
}

bool SnakeBoard::SameLetter(char16_t a, char16_t b)
{
    return a == b || LetterForms::Isolated(a) == LetterForms::Isolated(b);
}

bool SnakeBoard::CanEat() const
{
    return LetterAt(snake.headIdx) != 0;
}

int SnakeBoard::GetNumberOfRequaredLetter(char16_t c) const
{
    int n = 0;
    for (const auto& column : stones)
        n += static_cast<int>(std::count_if(column.begin(), column.end(),
                                            [c](char16_t stone) { return SameLetter(stone, c); }));
    return n;
}

void SnakeBoard::UpdateCurrentWord(int i)
{
    currentWord = i >= 0 && i < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(i)] : u"";
}

SnakeBoard::Eaten SnakeBoard::Eat()
{
    Eaten out;
    const char16_t letter = LetterAt(snake.headIdx);
    out.letter = letter;
    // CanEat must hold, since the index is not checked here. Clearing the stone now also keeps it
    // out of the count of needed letters below.
    stones[static_cast<std::size_t>(snake.headIdx.x)][static_cast<std::size_t>(snake.headIdx.y)] = 0;
    snake.eatenLetters.insert(snake.eatenLetters.begin(), letter);
    // At each third letter an extra stone is drawn for, and 59 of the 100 values grant it.
    if (snake.eatenLetters.size() % 3 == 0) addExtra = Random(100) >= 41;

    const std::u16string* word = currentWordIdx < static_cast<int>(words.size())
                                     ? &words[static_cast<std::size_t>(currentWordIdx)]
                                     : nullptr;
    // With the word "cat" and "at" left, 'a' leaves "t", 'c' starts over with "at" left, and 'x'
    // restores "cat" and reports a broken word. A wrong letter before any progress reports
    // nothing, as 3 < 3 fails.
    if (!currentWord.empty() && word)
    {
        if (SameLetter(letter, currentWord.front()))
        {
            currentWord.erase(0, 1);
            snake.speed *= 1.01f;
        }
        else if (!word->empty() && SameLetter(letter, word->front()))
        {
            currentWord = word->substr(1);
            snake.speed *= 1.01f;
        }
        else
        {
            out.wordBroken = currentWord.size() < word->size();
            currentWord = *word;
        }
    }

    out.points = 1;
    if (currentWord.empty() && word)
    {
        // An empty remainder means a finished word, worth its length plus one: "cat" gives 4. This
        // is why the first word must be set before the first meal.
        out.wordCompleted = true;
        out.points = static_cast<int>(word->size()) + 1;
        ++currentWordIdx;
        UpdateCurrentWord(currentWordIdx);
    }
    eatSomething = true;

    // The next needed letter is placed again when one or none lies on the board, so at least one
    // can be reached once the caller places the letters.
    if (!currentWord.empty() && GetNumberOfRequaredLetter(currentWord.front()) <= 1)
        out.newLetters.push_back(currentWord.front());
    else
        out.newLetters.push_back(RandomLetter());
    if (addExtra)
    {
        out.newLetters.push_back(RandomLetter());
        addExtra = false;
    }
    return out;
}

bool SnakeBoard::TakeBomb()
{
    if (bombIdx == noCell || snake.headIdx != bombIdx) return false;
    bombIdx = noCell;
    return true;
}

int SnakeBoard::CutWorm(float percent)
{
    if (snake.bodyIdxs.empty()) return 0;
    // Ten cells at 0.25 lose floor(2.5) = 2. The cap of 0.9 leaves at least one cell, and a short
    // body at a low share may lose none.
    const int n = static_cast<int>(
        std::floor(std::clamp(percent, 0.1f, 0.9f) * static_cast<float>(snake.bodyIdxs.size())));
    for (int i = 0; i < n; ++i)
    {
        GiveFree(snake.bodyIdxs.front());
        snake.bodyIdxs.pop_front();
    }
    return n;
}

} // namespace pelluvia
