#pragma once

#include <string>
#include <vector>

namespace pelluvia
{

class TaskCrossword;

// The letters of a crossword without any drawing: the R x C cells spanned by the across words'
// columns and the down words' rows, the words over them (across first, then down, each in data
// order), the letters typed and the judgement of each key. Cell index = C x row + column, both
// from 0; an across word's letters take rising columns. Letters are UTF-16 units; keys arrive
// upper-cased.
class CrosswordGrid final
{
public:
    struct Cell
    {
        // The answer letter; 0 for a cell no word crosses.
        char16_t letter = 0;
        int word = -1;
        int place = -1;
        // The down word crossing an across letter, and its place there; -1 when none.
        int word2 = -1;
        int place2 = -1;
        // The letter typed (0 for none).
        char16_t input = 0;
        // The letter is right and stays.
        bool right = false;
    };
    struct Word
    {
        int id = 0;
        int number = 0;
        bool across = true;
        bool shown = false;
        std::u16string text;
        std::u16string clue;
        std::vector<int> cells;
    };
    struct Number
    {
        int word = 0;
        int number = 0;
    };
    // What one key did.
    struct Typed
    {
        // The cursor's place in the selected word afterwards.
        int place = 0;
        bool wrong = false;
        // A letter became right by this key (not by an earlier one or a hint).
        bool right = false;
        // The words that became right, in index order.
        std::vector<int> completed;
        // Diamonds earned: 1 for a right letter before the word's last place (a letter the find
        // button reveals is typed like any other),
        // 5 for completing the selected word when its letter at the cursor was not locked.
        int letterDiamonds = 0;
        int wordDiamonds = 0;
        bool erased = false;
        // The key's cell belonged only to right words before the key: it changed nothing.
        bool locked = false;
    };

    // Rows or columns far above any real lesson: such a grid is refused.
    static constexpr int maxSide = 100;

    // The grid of the model's words. False, with the reason in `error`, when a word runs outside
    // the grid, two words disagree on a shared letter or the grid would be wider or taller than
    // maxSide: nothing is then built.
    bool Build(const TaskCrossword& model, std::string& error);

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    // The words run right to left (Arabic, Hebrew): column 0 stands rightmost on screen, so an
    // across word reads from its first letter leftwards.
    bool RightToLeft() const { return rightToLeft; }
    // The place of a column on screen counted from the left; the same mapping turns a place on
    // screen back into its column.
    int ScreenColumn(int column) const { return rightToLeft ? cols - 1 - column : column; }
    const std::vector<Cell>& Cells() const { return cells; }
    const std::vector<Word>& Words() const { return words; }
    // The number labels sorted by number (equal numbers in the order of creation).
    const std::vector<Number>& Numbers() const { return numbers; }
    const Cell& At(int cell) const { return cells[static_cast<std::size_t>(cell)]; }

    // Every cell of the word holds its letter as typed.
    bool WordCorrect(int word) const;
    bool AllCorrect() const;
    // Fills the word's cells with its letters, all right.
    void SetWordCompleted(int word);
    // The word a tap on the cell selects; `selected` is the word selected now and `sameTap`
    // whether the cell was the one tapped last.
    int WordForTap(int cell, int selected, bool sameTap) const;
    // The place of the cell in the word, or -1.
    int PlaceOf(int word, int cell) const;
    // Types key (one upper-case unit, u'\b' for backspace) at `place` of the selected word.
    Typed Type(int word, int place, char16_t key);
    // The find button may reveal the cell's letter: it holds one that is not yet right.
    bool Revealable(int cell) const;
    // The unfinished word after `word`: by number, or nearest by cell distance; -1 when none.
    int NextWord(int word, bool byNumber) const;
    // The letters typed into the word (a space for an empty cell).
    std::u16string Entered(int word) const;
    // Restores typed letters of a word from a stored answer.
    void Restore(int word, std::u16string_view letters);
    // Puts the word's cells back to `letters` (as Entered gave them, a space for an empty cell),
    // right ones included, so that letters typed since are taken back.
    void PutBack(int word, std::u16string_view letters);

private:
    bool Locked(int cell) const;

    int rows = 0;
    int cols = 0;
    bool rightToLeft = false;
    std::vector<Cell> cells;
    std::vector<Word> words;
    std::vector<Number> numbers;
};

} // namespace pelluvia
