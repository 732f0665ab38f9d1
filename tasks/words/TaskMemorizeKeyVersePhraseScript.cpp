#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/WordPalette.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

std::vector<engine::Object*> TaskMemorizeKeyVersePhraseScript::SetColoredButtonArea(engine::Object&,
                                                                                    engine::Vec2)
{
    return {};
}

std::vector<int> TaskMemorizeKeyVersePhraseScript::FindPlacement(int length, int cols, int rows,
                                                                 const std::vector<bool>& free,
                                                                 std::mt19937& random)
{
    if (length < 1) return {};
    const auto isFree = [&](int r, int c)
    { return r >= 0 && c >= 0 && r < rows && c < cols && free[static_cast<std::size_t>(r * cols + c)]; };
    constexpr int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Four rounds of random starts on the edges; a run may turn once.
    for (int round = 0; round < 4; ++round)
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            const int side = static_cast<int>(random() % 4);
            int r = 0;
            int c = 0;
            const int d = side;
            if (side == 0)
            {
                r = static_cast<int>(random() % rows);
                c = 0;
            }
            if (side == 1)
            {
                r = 0;
                c = static_cast<int>(random() % cols);
            }
            if (side == 2)
            {
                r = static_cast<int>(random() % rows);
                c = cols - 1;
            }
            if (side == 3)
            {
                r = rows - 1;
                c = static_cast<int>(random() % cols);
            }
            const int turnAt =
                round == 0 ? length : 1 + static_cast<int>(random() % static_cast<unsigned>(length));
            const int turn = (d + (random() % 2 == 0 ? 1 : 3)) % 4;
            std::vector<int> cells;
            int dir = d;
            for (int k = 0; k < length; ++k)
            {
                if (k == turnAt) dir = turn;
                if (k > 0)
                {
                    r += steps[dir][0];
                    c += steps[dir][1];
                }
                if (!isFree(r, c) || std::find(cells.begin(), cells.end(), r * cols + c) != cells.end())
                    break;
                cells.push_back(r * cols + c);
            }
            if (static_cast<int>(cells.size()) == length) return cells;
        }
    return {};
}

std::vector<int> TaskMemorizeKeyVersePhraseScript::ForcedPlacement(int length, int cols, int rows)
{
    std::vector<int> cells;
    for (int k = 0; k < length && k < cols * rows; ++k)
    {
        const int r = k / cols;
        const int s = k % cols;
        cells.push_back(r * cols + (r % 2 == 0 ? s : cols - 1 - s));
    }
    return cells;
}

char16_t TaskMemorizeKeyVersePhraseScript::RandomLetter()
{
    if (alphabet.empty()) return u'A';
    return alphabet[random() % alphabet.size()];
}

void TaskMemorizeKeyVersePhraseScript::OnCreateVerseLetters()
{
    std::size_t longest = 1;
    for (const VerseWord& word : VerseWords())
    {
        longest = std::max(longest, word.text.size());
        for (char16_t c : word.text)
            if (alphabet.find(c) == std::u16string::npos) alphabet.push_back(c);
    }
    const int cols = static_cast<int>(std::clamp<std::size_t>(longest, 5, 8));
    const int rows = std::max(
        5, static_cast<int>((longest + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols)));
    std::u16string letters;
    for (int k = 0; k < rows * cols; ++k)
        letters.push_back(RandomLetter());
    engine::Object* area = work2 ? work2 : work;
    grid.Build(*area, SizeOf(area) * 0.92f, rows, letters, WordPalette::Neutral(), playAreaElementTextColor,
               true);
    // A trace runs along rows and columns; sliding back over it undoes it.
    grid.SetStraightRuns(true);
    grid.SetDragThreshold(4.0f);
    placedWord.assign(letters.size(), -1);
    placedOrder.assign(VerseWords().size(), {});
    FillWords();
}

std::vector<int> TaskMemorizeKeyVersePhraseScript::PlacedCells(int word) const
{
    if (word < 0 || static_cast<std::size_t>(word) >= placedOrder.size()) return {};
    for (int cell : placedOrder[static_cast<std::size_t>(word)])
        if (placedWord[static_cast<std::size_t>(cell)] != word) return {};
    return placedOrder[static_cast<std::size_t>(word)];
}

void TaskMemorizeKeyVersePhraseScript::Place(int word, const std::vector<int>& cells)
{
    const std::u16string& text = VerseWords()[static_cast<std::size_t>(word)].text;
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        placedWord[static_cast<std::size_t>(cells[k])] = word;
        grid.SetLetter(cells[k], text[k]);
    }
    placedOrder[static_cast<std::size_t>(word)] = cells;
}

void TaskMemorizeKeyVersePhraseScript::FillWords()
{
    const int cols = grid.Cols();
    const int rows = grid.Rows();
    int placed = 0;
    for (int w = 0; w < static_cast<int>(VerseWords().size()) && placed < wordsAtOnce; ++w)
    {
        if (WordFound(w)) continue;
        ++placed;
        if (!PlacedCells(w).empty()) continue;
        std::vector<bool> free(placedWord.size());
        for (std::size_t cell = 0; cell < free.size(); ++cell)
            free[cell] = placedWord[cell] < 0;
        const int length = static_cast<int>(VerseWords()[static_cast<std::size_t>(w)].text.size());
        std::vector<int> cells = FindPlacement(length, cols, rows, free, random);
        if (cells.empty())
        {
            Dbg::LogDebug("Don't find path for fill word!!!");
            std::size_t lengthMax = 0;
            for (const VerseWord& word : VerseWords())
                lengthMax = std::max(lengthMax, word.text.size());
            AppRoot::SendEvent("fillNewWordInGrid", {{"tryCount", cols + rows + 1},
                                                     {"letterRowCount", rows},
                                                     {"letterColumCount", cols},
                                                     {"wordLengthMax", static_cast<int>(lengthMax)},
                                                     {"wordsCount", static_cast<int>(VerseWords().size())}});
            // The next word must be in the grid: clear it and write the word in.
            if (w != NextWord()) break;
            Dbg::LogWarning("TaskMemorizeKeyVersePhrase: no room for the next word, the grid is cleared");
            std::fill(placedWord.begin(), placedWord.end(), -1);
            for (int cell = 0; cell < rows * cols; ++cell)
                grid.SetLetter(cell, RandomLetter());
            std::fill(free.begin(), free.end(), true);
            cells = FindPlacement(length, cols, rows, free, random);
            if (cells.empty()) cells = ForcedPlacement(length, cols, rows);
        }
        Place(w, cells);
    }
    Recolour();
}

void TaskMemorizeKeyVersePhraseScript::Recolour()
{
    const std::vector<int>& stroke = grid.Selection();
    for (int cell = 0; cell < static_cast<int>(placedWord.size()); ++cell)
    {
        const int word = placedWord[static_cast<std::size_t>(cell)];
        engine::Color color = word >= 0 ? WordPalette::Word(word) : WordPalette::Neutral();
        if (std::find(stroke.begin(), stroke.end(), cell) != stroke.end()) color = {1.0f, 1.0f, 1.0f, 1.0f};
        grid.SetColor(cell, color);
    }
}

void TaskMemorizeKeyVersePhraseScript::CheckStroke()
{
    const int next = NextWord();
    if (next < 0) return;
    if (grid.SelectedText() == VerseWords()[static_cast<std::size_t>(next)].text)
    {
        const std::vector<int> stroke = grid.Selection();
        grid.Clear();
        ClickSounds::Play(ClickSound::XylophoneNote);
        MarkWordFound(next, false);
        // A diamond for each letter, rising from its tile.
        for (int cell : stroke)
        {
            ++additionalPoints;
            Diamonds(1, grid.CellPosition(cell));
        }
        // The used tiles take new letters; words placed elsewhere stay.
        for (int cell = 0; cell < static_cast<int>(placedWord.size()); ++cell)
            if (placedWord[static_cast<std::size_t>(cell)] == next ||
                std::find(stroke.begin(), stroke.end(), cell) != stroke.end())
            {
                const int other = placedWord[static_cast<std::size_t>(cell)];
                if (other >= 0 && other != next)
                    for (int c : placedOrder[static_cast<std::size_t>(other)])
                        placedWord[static_cast<std::size_t>(c)] = -1;
                placedWord[static_cast<std::size_t>(cell)] = -1;
                grid.SetLetter(cell, RandomLetter());
            }
        CheckAllWords(false);
        if (!IsDone()) FillWords();
        Recolour();
        SaveResult();
        return;
    }
    if (grid.Selection().size() > 1) ClickSounds::Play(ClickSound::Failure);
    grid.Clear();
    Recolour();
}

void TaskMemorizeKeyVersePhraseScript::OnFrame()
{
    const FindWordsLetterGrid::Stroke stroke =
        grid.Track(PointerWorld(), InputS::GetMouseButtonDown(0), InputS::GetMouseButton(0),
                   InputS::GetMouseButtonUp(0));
    if (stroke == FindWordsLetterGrid::Stroke::None) return;
    // A trace is judged when the finger lifts, not while it passes over a word.
    if (stroke == FindWordsLetterGrid::Stroke::Released)
        CheckStroke();
    else
        Recolour();
}

bool TaskMemorizeKeyVersePhraseScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const int next = NextWord();
    const std::vector<int> cells = PlacedCells(next);
    if (cells.empty())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    std::vector<engine::Vec3> path;
    for (int cell : cells)
        path.push_back(grid.CellPosition(cell));
    hand->AnimHelperPath(path, true, HandHelper::LessIfTest(0.35f));
    return true;
}

} // namespace pelluvia
