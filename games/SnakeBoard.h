#pragma once

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace pelluvia
{

// The rules of the snake game without any object: the board's cells, the free-cell list, the
// snake's head and body, the stones' letters, the bomb, the words to collect and the points.
// The screen (TaskSnakeScript) asks it what happens and shows it. Cells are (column x, row y),
// row 0 on top. Random draws come from the generator given at construction (the toolkit's
// shared one in the app, a seeded one in tests), which must outlive the board. Main thread only.
class SnakeBoard final
{
public:
    enum class Direction
    {
        Z = 0, // none
        N = 1, // row - 1
        S = 2, // row + 1
        W = 3, // column - 1
        E = 4, // column + 1
    };

    struct Cell
    {
        int x = -1;
        int y = -1;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    static constexpr Cell noCell{-1, -1};

    // The snake's state (speed is a factor, 1 at the start).
    struct Snake
    {
        int lifeLength = 0;
        float speed = 1.0f;
        Direction direction = Direction::E;
        Direction prevDirection = Direction::Z;
        // Every eaten letter, the newest first.
        std::u16string eatenLetters;
        Cell headIdx;
        // The body's cells, tail first.
        std::deque<Cell> bodyIdxs;
    };

    // What one placement of UpdateGridContent did.
    struct Placement
    {
        Cell cell;
        char16_t letter = 0;
        bool bomb = false;
        // Sprite variant 0..2 of the stone ("letterStone" + variant).
        int variant = 0;
    };
    struct Placements
    {
        std::vector<Placement> placed;
        // No free cell was left for a letter: the game ends.
        bool boardFull = false;
    };

    // What one step did.
    struct Step
    {
        bool moved = false;
        Cell from;
        Cell to;
        // A body segment joined between from and to.
        bool segmentAdded = false;
        // The tail segment left (its cell is free again).
        bool tailRemoved = false;
        // No direction was free after 5 attempts, or the head now lies on the body.
        bool cantMove = false;
        bool bitten = false;
    };

    // What eating the stone under the head did.
    struct Eaten
    {
        char16_t letter = 0;
        int points = 0;
        // The current word restarted after part of it (the failure sound).
        bool wordBroken = false;
        // A word was completed; the next one (if any) is current now.
        bool wordCompleted = false;
        // The letters to place next (UpdateGridContent).
        std::u16string newLetters;
    };

    SnakeBoard(int columns, int rows, std::u16string alphabet, std::vector<std::u16string> words,
               std::mt19937& random);

    // Columns and rows swapped or grown as the area's aspect (width / height) asks: a board
    // wider than tall in a taller than wide area (or the other way), more than maxStretch times
    // off the area's shape, is first laid out again with about as many cells in the area's
    // shape (at least 2 x 2); then one column more as a row when
    // aspect < 0.83 and rows - columns <= 1, else one row more as a column when aspect > 1.12
    // and columns - rows <= 1.
    static void FitToAspect(int& columns, int& rows, float aspect);
    static constexpr float maxStretch = 2.0f;

    // The snake at (columns / 5, rows / 2), heading E; every other cell is free.
    void CreateSnake();
    // Places the letters in order on random free cells (a bomb may take a cell first): on a
    // cell whose eight neighbours hold no stone, bomb or head while there is such a cell, else
    // on any free cell.
    Placements UpdateGridContent(std::u16string_view lettersToShow);
    // The target cell of a step lies on the board and off the body (the tail's cell is allowed:
    // the tail leaves it in the same step). Z is always allowed.
    bool CheckDirection(Direction direction, int distance) const;
    // The direction of a swipe (|dx| > |dy|: E or W; else N for dy > 0, S otherwise).
    static Direction Wanted(float dx, float dy);
    // Takes the swipe's direction unless it reverses the last step or is not free.
    bool UpdateDirection(float dx, float dy);
    // One step of the snake (up to 5 attempts, turning clockwise first at an obstacle).
    Step MoveSnake();
    // The head stands on a stone with a letter.
    bool CanEat() const;
    // Eats the stone under the head (CanEat must hold): letters, word progress, points, speed.
    Eaten Eat();
    // The head stands on the bomb: it is gone (bombIdx none).
    bool TakeBomb();
    // Cuts floor(clamp(percent, 0.1, 0.9) x body length) tail cells off; they are free again.
    // Returns how many.
    int CutWorm(float percent);
    // The head is off the body.
    bool CheckFail() const;
    // Two letters are one when their isolated forms are (an Arabic letter in any of its forms,
    // a lam-alef ligature's included, is the same letter as its isolated form).
    static bool SameLetter(char16_t a, char16_t b);
    // The shown stones whose letter is c (SameLetter).
    int GetNumberOfRequaredLetter(char16_t c) const;
    // A letter of the alphabet, drawn uniformly.
    char16_t RandomLetter();
    // A random integer in [0, n).
    int Random(int n);

    // The word to collect ("" when i is outside the words) becomes current.
    void UpdateCurrentWord(int i);

    int Columns() const { return columns; }
    int Rows() const { return rows; }
    int GridItemsCount() const { return columns * rows; }
    // The letter on a cell's stone; 0 when the stone is hidden.
    char16_t LetterAt(Cell c) const;
    bool InBoard(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }
    static Cell Neighbour(Cell c, Direction direction, int distance = 1);
    static Direction Opposite(Direction direction);
    bool IsBody(Cell c) const;
    bool IsFree(Cell c) const;

    Snake snake;
    std::vector<Cell> gridEmptyIdx;
    std::u16string currentWord;
    int currentWordIdx = 0;
    bool canDoBomb = true;
    int bombCount = 0;
    Cell bombIdx = noCell;
    bool eatSomething = false;
    bool addExtra = false;
    const std::vector<std::u16string>& Words() const { return words; }

private:
    // No shown stone, bomb or head on the cell's eight neighbours.
    bool Spaced(Cell c) const;
    // The index in gridEmptyIdx (not empty) of a random free cell, a spaced one when there is.
    std::size_t PickFreeCell();
    void TakeFree(Cell c);
    void GiveFree(Cell c);

    int columns;
    int rows;
    std::u16string alphabet;
    std::vector<std::u16string> words;
    std::mt19937& rnd;
    // The stones' letters, [x][y]; 0 = hidden.
    std::vector<std::vector<char16_t>> stones;
};

} // namespace pelluvia
