/*
 * Lays the words of a crossword over a flat array of cells and judges what is typed into them.
 * Build must succeed first; the other methods work on the cells and words it leaves, which refer
 * to each other by index. A cell stores its typed letter once, so a change made through one word
 * is seen by the word crossing it. Whether a word is finished is not stored but worked out from
 * its cells by WordCorrect, on which tapping, typing and the search for the next word all rest.
 * Entered, Restore and PutBack carry typed letters out of the grid and back.
 */
#include "tasks/words/CrosswordGrid.h"

#include "app/LetterForms.h"
#include "content/tasks/TaskCrossword.h"

#include "engine/text/TextDirection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

bool CrosswordGrid::Build(const TaskCrossword& model, std::string& error)
{
    rows = 1;
    cols = 1;
    rightToLeft = false;
    cells.clear();
    words.clear();
    numbers.clear();
    // Columns and rows are counted from 1 in the document and truncated toward zero.
    // A position that is no number, or one far off, stays far off without overflowing.
    const auto place = [](float v)
    { return std::isfinite(v) ? static_cast<long long>(std::trunc(std::clamp(v, -1.0e6f, 1.0e6f))) : 0LL; };
    // 2.9 counts as column 2. NaN and infinity become 0, which `outside` refuses because positions
    // start at 1.
    const auto column = [&](const CwData& w) { return place(w.iCol); };
    const auto row = [&](const CwData& w) { return place(w.iRow); };
    // Letters are compared in their base forms: a shaped word holds a letter in the form its
    // neighbours give it, which differs from word to word at a shared cell.
    std::vector<std::u16string> texts[2];
    for (int pass = 0; pass < 2; ++pass)
        for (const CwData& w : pass == 0 ? model.hcwData : model.vcwData)
        {
            texts[pass].push_back(LetterForms::Base(w.word));
            rightToLeft = rightToLeft || engine::TextDirection::IsRightToLeft(w.word);
        }
    const auto length = [&](int pass, std::size_t i)
    { return static_cast<long long>(texts[pass][i].size()); };
    // A word of 5 letters at column 3 reaches column 3 + 5 - 1 = 7. Only across words widen the
    // grid and only down words make it taller; a word reaching past that in the other direction is
    // refused below.
    long long wide = 1;
    long long tall = 1;
    for (std::size_t i = 0; i < model.hcwData.size(); ++i)
        wide = std::max<long long>(wide, length(0, i) + column(model.hcwData[i]) - 1);
    for (std::size_t i = 0; i < model.vcwData.size(); ++i)
        tall = std::max<long long>(tall, length(1, i) + row(model.vcwData[i]) - 1);
    // Checked while the sizes are still long long, before they are narrowed to int and multiplied
    // into a cell count.
    if (wide > maxSide || tall > maxSide)
    {
        error = "the grid of " + std::to_string(tall) + " x " + std::to_string(wide) + " cells is too large";
        rows = cols = 0;
        return false;
    }
    rows = static_cast<int>(tall);
    cols = static_cast<int>(wide);
    const auto outside = [&](const CwData& w, long long len, bool across)
    {
        const long long c = column(w);
        const long long r = row(w);
        if (c < 1 || r < 1) return true;
        return across ? (r > rows || c + len - 1 > cols) : (c > cols || r + len - 1 > rows);
    };
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < texts[pass].size(); ++i)
            if (const CwData& w = pass == 0 ? model.hcwData[i] : model.vcwData[i];
                outside(w, length(pass, i), pass == 0))
            {
                error = "the word \"" + std::string(w.word.begin(), w.word.end()) + "\" (id " +
                        std::to_string(w.id) + ") runs outside the grid";
                rows = cols = 0;
                return false;
            }
    cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Cell{});
    // Down words are indexed after the across words: with 4 across words the first down word is
    // word 4.
    const int across = static_cast<int>(model.hcwData.size());
    for (int pass = 0; pass < 2; ++pass)
    {
        const std::vector<CwData>& list = pass == 0 ? model.hcwData : model.vcwData;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const CwData& data = list[i];
            const int w = pass == 0 ? static_cast<int>(i) : across + static_cast<int>(i);
            Word word;
            word.id = data.id;
            // Without a positive number in the data the word's index, counted from 0, serves as
            // its label.
            word.number = data.number > 0 ? data.number : w;
            word.across = pass == 0;
            word.shown = data.shown;
            word.text = texts[pass][i];
            word.clue = data.description;
            // With 7 columns, row 2 and column 3 give 7 x 1 + 3 - 1 = cell 9. From there an across
            // word steps by 1 and a down word by 7.
            const int start = cols * (static_cast<int>(row(data)) - 1) + static_cast<int>(column(data)) - 1;
            for (int k = 0; k < static_cast<int>(word.text.size()); ++k)
            {
                const int at = start + (pass == 0 ? k : k * cols);
                Cell& cell = cells[static_cast<std::size_t>(at)];
                const char16_t letter = word.text[static_cast<std::size_t>(k)];
                if (cell.word >= 0)
                {
                    // A cell holds two words at most, and two across words may not share one even
                    // if their letters agree. The earlier word is already in `words`, because a
                    // word never meets its own cells, so its id can be read for the message.
                    if (cell.letter != letter || cell.word2 >= 0 || pass == 0)
                    {
                        error = "the words " + std::to_string(words[static_cast<std::size_t>(cell.word)].id) +
                                " and " + std::to_string(data.id) + " disagree on a shared letter";
                        rows = cols = 0;
                        cells.clear();
                        words.clear();
                        numbers.clear();
                        return false;
                    }
                    cell.word2 = w;
                    cell.place2 = k;
                }
                else
                {
                    cell.letter = letter;
                    cell.word = w;
                    cell.place = k;
                }
                word.cells.push_back(at);
            }
            // A word without letters has no first cell to carry a label. Leaving it out lets users
            // of Numbers() take cells.front() of each word listed.
            if (!word.cells.empty()) numbers.push_back({w, word.number});
            words.push_back(std::move(word));
        }
    }
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const Number& a, const Number& b) { return a.number < b.number; });
    // Words given away are filled in only now, when all words and crossings are in place; a letter
    // filled in here also counts for the crossing word.
    for (int w = 0; w < static_cast<int>(words.size()); ++w)
        if (words[static_cast<std::size_t>(w)].shown) SetWordCompleted(w);
    return true;
}

bool CrosswordGrid::WordCorrect(int word) const
{
    if (word < 0 || word >= static_cast<int>(words.size())) return false;
    const Word& w = words[static_cast<std::size_t>(word)];
    // Compares the typed letters and not the `right` flags. A word without cells counts as
    // correct, so it never holds up AllCorrect and is never offered by NextWord.
    for (std::size_t k = 0; k < w.cells.size(); ++k)
        if (At(w.cells[k]).input != w.text[k]) return false;
    return true;
}

bool CrosswordGrid::AllCorrect() const
{
    for (int w = 0; w < static_cast<int>(words.size()); ++w)
        if (!WordCorrect(w)) return false;
    return true;
}

void CrosswordGrid::SetWordCompleted(int word)
{
    if (word < 0 || word >= static_cast<int>(words.size())) return;
    const Word& w = words[static_cast<std::size_t>(word)];
    for (std::size_t k = 0; k < w.cells.size(); ++k)
    {
        Cell& cell = cells[static_cast<std::size_t>(w.cells[k])];
        cell.input = w.text[k];
        cell.right = true;
    }
}

int CrosswordGrid::WordForTap(int cell, int selected, bool sameTap) const
{
    if (cell < 0 || cell >= static_cast<int>(cells.size())) return -1;
    const Cell& c = At(cell);
    if (c.word < 0) return -1;
    const bool firstRight = WordCorrect(c.word);
    // A missing second word counts as right, so the choices below never fall on index -1.
    const bool secondRight = c.word2 < 0 || WordCorrect(c.word2);
    int chosen = c.word;
    // An unfinished word that begins in this cell goes first, the cell's first word before its
    // second. Otherwise the first word is taken, unless it is finished and the second is not.
    if (c.place == 0 && !firstRight)
        chosen = c.word;
    else if (c.word2 >= 0 && c.place2 == 0 && !secondRight)
        chosen = c.word2;
    else if (!secondRight && firstRight)
        chosen = c.word2;
    // Tapping the same cell again switches between two unfinished words. If words 0 and 6 cross
    // where 6 begins, the first tap gives 6, the next gives 0, and the one after gives 6 again
    // because the choice then differs from the selected word.
    if (chosen == selected && !firstRight && !secondRight && sameTap && c.word2 >= 0)
        chosen = chosen == c.word ? c.word2 : c.word;
    return chosen;
}

int CrosswordGrid::PlaceOf(int word, int cell) const
{
    if (word < 0 || word >= static_cast<int>(words.size())) return -1;
    const std::vector<int>& list = words[static_cast<std::size_t>(word)].cells;
    const auto it = std::find(list.begin(), list.end(), cell);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool CrosswordGrid::Locked(int cell) const
{
    const Cell& c = At(cell);
    return WordCorrect(c.word) && (c.word2 < 0 || WordCorrect(c.word2));
}

CrosswordGrid::Typed CrosswordGrid::Type(int word, int place, char16_t key)
{
    Typed typed;
    typed.place = place;
    if (word < 0 || word >= static_cast<int>(words.size())) return typed;
    const Word& w = words[static_cast<std::size_t>(word)];
    const int length = static_cast<int>(w.cells.size());
    if (place < 0 || place >= length) return typed;
    const int at = w.cells[static_cast<std::size_t>(place)];
    const bool locked = Locked(at);
    typed.locked = locked;
    // The state before the key is kept so that `completed` lists only words this key finished, not
    // those that were right already.
    std::vector<bool> wasRight(words.size());
    for (std::size_t other = 0; other < words.size(); ++other)
        wasRight[other] = WordCorrect(static_cast<int>(other));
    Cell& cell = cells[static_cast<std::size_t>(at)];
    if (key == u'\b')
    {
        if (locked) return typed;
        // Backspace looks backwards from the cell before the cursor, wraps round the word and
        // skips right letters; the cursor's own cell comes last. It stops at the first cell not
        // yet right even if that is empty, and then the cursor moves but `erased` stays false.
        for (int step = 1; step <= length; ++step)
        {
            // The remainder of a negative number is negative or zero in C++, hence the added
            // length: in a word of 5, place 0 and step 1 give -1, then 4.
            const int back = ((place - step) % length + length) % length;
            Cell& earlier = cells[static_cast<std::size_t>(w.cells[static_cast<std::size_t>(back)])];
            if (earlier.right) continue;
            typed.place = back;
            typed.erased = earlier.input != 0;
            earlier.input = 0;
            return typed;
        }
        return typed;
    }
    // A letter already right is not overwritten, whatever the key. A wrong key stays visible as
    // input until it is typed over or erased.
    if (!cell.right)
    {
        cell.input = key;
        if (key != cell.letter)
            typed.wrong = true;
        else
        {
            cell.right = true;
            typed.right = true;
            if (place != length - 1) typed.letterDiamonds = 1;
        }
    }
    // After the last place the cursor returns to place 0.
    if (!locked) typed.place = (place + 1) % length;
    for (int other = 0; other < static_cast<int>(words.size()); ++other)
    {
        // A key can finish the selected word and, through a right letter in a shared cell, the
        // word crossing it. Both are reported, but only the selected one earns diamonds.
        const bool involved = other == word || (cell.right && (cell.word == other || cell.word2 == other));
        if (!involved || wasRight[static_cast<std::size_t>(other)] || !WordCorrect(other)) continue;
        typed.completed.push_back(other);
        if (other == word && !locked) typed.wordDiamonds = 5;
        SetWordCompleted(other);
    }
    return typed;
}

bool CrosswordGrid::Revealable(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(cells.size())) return false;
    const Cell& c = At(cell);
    return c.word >= 0 && !c.right;
}

int CrosswordGrid::NextWord(int word, bool byNumber) const
{
    const int count = static_cast<int>(words.size());
    if (byNumber)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i].word == word)
            {
                start = i;
                break;
            }
        // Starts at the word's own label and goes once round the list. With labels in the order of
        // words 0, 4, 1 and word 4 selected, word 1 is tried before word 0.
        for (std::size_t k = 0; k < numbers.size(); ++k)
        {
            const int w = numbers[(start + k) % numbers.size()].word;
            if (w != word && !WordCorrect(w)) return w;
        }
        return -1;
    }
    // With no cell to measure from, the first unfinished word in index order is taken.
    if (word < 0 || word >= count || words[static_cast<std::size_t>(word)].cells.empty())
    {
        for (int w = 0; w < count; ++w)
            if (!WordCorrect(w)) return w;
        return -1;
    }
    const int from = words[static_cast<std::size_t>(word)].cells.front();
    // Larger than any distance in the grid: with at most 100 cells a side, first letters lie less
    // than 141 cells apart.
    double best = 77777.0;
    int next = -1;
    for (int w = 0; w < count; ++w)
    {
        if (w == word || WordCorrect(w) || words[static_cast<std::size_t>(w)].cells.empty()) continue;
        const int to = words[static_cast<std::size_t>(w)].cells.front();
        // Measured between first letters. With 7 columns, cells 9 and 22 lie 1 column and 2 rows
        // apart, about 2.24; on a tie the lower index wins.
        const double d = std::hypot(to % cols - from % cols, to / cols - from / cols);
        if (d < best)
        {
            best = d;
            next = w;
        }
    }
    return next;
}

std::u16string CrosswordGrid::Entered(int word) const
{
    std::u16string text;
    if (word < 0 || word >= static_cast<int>(words.size())) return text;
    // One unit is written for each cell, blanks included, so that positions still match when
    // Restore or PutBack reads the text.
    for (int at : words[static_cast<std::size_t>(word)].cells)
        text.push_back(At(at).input ? At(at).input : u' ');
    return text;
}

void CrosswordGrid::Restore(int word, std::u16string_view letters)
{
    if (word < 0 || word >= static_cast<int>(words.size())) return;
    const Word& w = words[static_cast<std::size_t>(word)];
    for (std::size_t k = 0; k < w.cells.size() && k < letters.size(); ++k)
    {
        Cell& cell = cells[static_cast<std::size_t>(w.cells[k])];
        // Letters already right are kept, so restoring one word cannot spoil a shared cell that
        // its crossing word has settled.
        if (cell.right || letters[k] == u' ' || letters[k] == 0) continue;
        cell.input = letters[k];
        cell.right = letters[k] == cell.letter;
    }
    if (WordCorrect(word)) SetWordCompleted(word);
}

void CrosswordGrid::PutBack(int word, std::u16string_view letters)
{
    if (word < 0 || word >= static_cast<int>(words.size())) return;
    const Word& w = words[static_cast<std::size_t>(word)];
    for (std::size_t k = 0; k < w.cells.size() && k < letters.size(); ++k)
    {
        Cell& cell = cells[static_cast<std::size_t>(w.cells[k])];
        cell.input = letters[k] == u' ' ? char16_t{0} : letters[k];
        // The flag is worked out anew and may fall back to false, which also makes the crossing
        // word unfinished again at a shared cell.
        cell.right = cell.input != 0 && cell.input == cell.letter;
    }
}

} // namespace pelluvia
