#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"

#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/words/WordPalette.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/TextDirection.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

std::vector<engine::Object*> TaskMemorizeKeyVersePhraseScript::SetColoredButtonArea(engine::Object&,
                                                                                    engine::Vec2)
{
    return {};
}

namespace
{

// The cell in the same row at the other end: the grid mirrored left to right.
int MirroredCell(int cell, int cols)
{
    return cell - cell % cols + cols - 1 - cell % cols;
}

std::vector<int> MirroredCells(std::vector<int> cells, int cols)
{
    for (int& cell : cells)
        cell = MirroredCell(cell, cols);
    return cells;
}

} // namespace

std::vector<int> TaskMemorizeKeyVersePhraseScript::FindPlacement(int length, int cols, int rows,
                                                                 const std::vector<bool>& free,
                                                                 bool& isRowCheck, std::mt19937& random,
                                                                 bool rightToLeft)
{
    if (length < 1 || cols < 1 || rows < 1 || free.size() < static_cast<std::size_t>(cols * rows)) return {};
    if (rightToLeft)
    {
        std::vector<bool> mirrored(free.size());
        for (int cell = 0; cell < cols * rows; ++cell)
            mirrored[static_cast<std::size_t>(cell)] =
                free[static_cast<std::size_t>(MirroredCell(cell, cols))];
        return MirroredCells(FindPlacement(length, cols, rows, mirrored, isRowCheck, random), cols);
    }
    const auto isFree = [&](int r, int c)
    { return r >= 0 && c >= 0 && r < rows && c < cols && free[static_cast<std::size_t>(r * cols + c)]; };
    // Line `line` along rows (alongRow) or columns, from its first tile; with `turn`, a run
    // blocked after some tiles turns at its last one into the crossing line, towards higher
    // line numbers first.
    const auto tryLine = [&](bool alongRow, int line, bool turn)
    {
        const int lineLength = alongRow ? cols : rows;
        std::vector<int> path;
        int j = 0;
        for (; j < lineLength && static_cast<int>(path.size()) < length; ++j)
        {
            const int r = alongRow ? line : j;
            const int c = alongRow ? j : line;
            if (!isFree(r, c)) break;
            path.push_back(r * cols + c);
        }
        if (static_cast<int>(path.size()) == length) return path;
        if (!turn || path.empty()) return std::vector<int>{};
        const int corner = j - 1;
        for (const int step : {1, -1})
        {
            std::vector<int> turned = path;
            for (int o = line + step; static_cast<int>(turned.size()) < length; o += step)
            {
                const int r = alongRow ? o : corner;
                const int c = alongRow ? corner : o;
                if (!isFree(r, c)) break;
                turned.push_back(r * cols + c);
            }
            if (static_cast<int>(turned.size()) == length) return turned;
        }
        return std::vector<int>{};
    };
    // Straight runs first along the first direction, then across; runs with a turn across, then
    // along the first direction. The lines of a round are tried from a random one on.
    for (int search = 0; search < cols + rows + 1; ++search)
    {
        bool alongRow = isRowCheck;
        for (int round = 0; round < 4; ++round)
        {
            if (round == 1 || round == 3) alongRow = !alongRow;
            const int lines = alongRow ? rows : cols;
            const int start = static_cast<int>(random() % static_cast<unsigned>(lines));
            for (int k = 0; k < lines; ++k)
                if (std::vector<int> path = tryLine(alongRow, (start + k) % lines, round >= 2); !path.empty())
                {
                    // The next word first tries the direction across this word's line.
                    isRowCheck = !alongRow;
                    return path;
                }
        }
    }
    isRowCheck = !isRowCheck;
    return {};
}

std::vector<int> TaskMemorizeKeyVersePhraseScript::ForcedPlacement(int length, int cols, int rows,
                                                                   bool rightToLeft)
{
    if (rightToLeft && cols > 0) return MirroredCells(ForcedPlacement(length, cols, rows), cols);
    std::vector<int> cells;
    for (int k = 0; k < length && k < cols * rows; ++k)
    {
        const int r = k / cols;
        const int s = k % cols;
        cells.push_back(r * cols + (r % 2 == 0 ? s : cols - 1 - s));
    }
    return cells;
}

int TaskMemorizeKeyVersePhraseScript::RandomColour(int colours)
{
    return static_cast<int>(random() % colours);
}

char16_t TaskMemorizeKeyVersePhraseScript::RandomLetter()
{
    if (alphabet.empty()) return u'A';
    // From the first letter to the next-to-last; a dash gives way to the first letter.
    const char16_t letter = alphabet[random() % std::max<std::size_t>(1, alphabet.size() - 1)];
    return TextUtils::IsDashMark(letter) ? alphabet.front() : letter;
}

engine::Vec2 TaskMemorizeKeyVersePhraseScript::GridSize(int wordLengthMax)
{
    int cols = std::clamp(wordLengthMax, 5, 8);
    int rows = 5;
    // Room for the longest word down a column and along a row with one turn, as long as the
    // tiles stay large enough to trace.
    while (cols + rows < wordLengthMax + 2 && std::max(cols, rows) < maxGridSide)
    {
        ++cols;
        ++rows;
    }
    return {static_cast<float>(cols), static_cast<float>(rows)};
}

engine::Vec2 TaskMemorizeKeyVersePhraseScript::GridShape(int wordLengthMax, engine::Vec2 box)
{
    const engine::Vec2 start = GridSize(wordLengthMax);
    const int startTiles = static_cast<int>(start.x) * static_cast<int>(start.y);
    const int minSum = std::min(wordLengthMax + 2, static_cast<int>(start.x + start.y));
    const auto cell = [box](int cols, int rows)
    { return std::min(box.x / static_cast<float>(cols), box.y / static_cast<float>(rows)); };
    // `tiles` in as few rows as make them largest (a shape with more rows only when that makes
    // them over 5 % larger), as long as the longest piece still fits with one turn; none (0 x 0)
    // when no shape keeps it.
    const auto shape = [&](int tiles)
    {
        engine::Vec2 best{0.0f, 0.0f};
        float bestCell = 0.0f;
        for (int rows = minRows; rows <= maxGridSide; ++rows)
        {
            const int cols = (tiles + rows - 1) / rows;
            if (cols < minRows || cols > 2 * maxGridSide || cols + rows < minSum) continue;
            if (cell(cols, rows) > bestCell * 1.05f)
            {
                best = {static_cast<float>(cols), static_cast<float>(rows)};
                bestCell = cell(cols, rows);
            }
        }
        return best;
    };
    // Few tiles, each large: a six-year-old looks for a word among them.
    const engine::Vec2 few = shape(std::min(startTiles, std::max(gridTiles, wordLengthMax)));
    if (few.x > 0.0f) return few;
    const engine::Vec2 all = shape(startTiles);
    return all.x > 0.0f ? all : start;
}

void TaskMemorizeKeyVersePhraseScript::OnCreateVerseLetters()
{
    std::u16string lettersOfVerse;
    for (const VerseWord& word : VerseWords())
    {
        lettersOfVerse += word.text;
        for (char16_t c : word.text)
            if (alphabet.find(c) == std::u16string::npos) alphabet.push_back(c);
    }
    // The longest piece of the verse between space marks, punctuation included.
    int wordLengthMax = 1;
    int piece = 0;
    for (char16_t c : Verse())
    {
        piece = TextUtils::IsSpaceMark(c) ? 0 : piece + 1;
        wordLengthMax = std::max(wordLengthMax, piece);
    }
    engine::Object* area = work2 ? work2 : work;
    // The tiles take 90 % of the area's width, two paddings or more off each side of the window,
    // and 85 % of its height (two paddings off it or more), so that they keep clear of the
    // window's sides, the verse board and the bar. A tall window's play area gives them 75 % of
    // its width and 70 % of its height: a few tiles a row with room at the sides, and room above
    // them where the "+1"s rise.
    const bool tall = PelluviaController::ScreenHeight > PelluviaController::ScreenWidth;
    const engine::Vec2 box = SizeOf(area);
    const float p = PelluviaController::padding;
    const engine::Vec2 usable{
        std::min(box.x * (tall ? 0.75f : 0.9f), box.x - 4.0f * p),
        std::max(std::min(box.y - 2.0f * p, box.y * (tall ? 0.7f : 0.85f)), box.y * 0.5f)};
    const engine::Vec2 size = GridShape(wordLengthMax, usable);
    const int cols = static_cast<int>(size.x);
    const int rows = static_cast<int>(size.y);
    // At first the grid shows the verse's own letters, topped up with its alphabet.
    std::u16string letters = lettersOfVerse;
    while (!alphabet.empty() && letters.size() < static_cast<std::size_t>(cols * rows))
        letters += alphabet;
    letters.resize(static_cast<std::size_t>(cols * rows), u'A');
    letters = TaskUtils::RandomString(letters);
    grid.Build(*area, usable, rows, letters, WordPalette::Neutral(), playAreaElementTextColor, true);
    // A trace runs along rows and columns; sliding back over it undoes it.
    grid.SetStraightRuns(true);
    grid.SetDragThreshold(4.0f);
    // The enlarged-letter bubble over the tile the finger reached.
    LetterZoom::CreateGObj(&GetObject());
    placedWord.assign(letters.size(), -1);
    // Every tile rests in a colour of its own, so a word's tiles of one colour hide among them.
    tileColour.resize(letters.size());
    for (int& colour : tileColour)
        colour = RandomColour();
    placedOrder.assign(VerseWords().size(), {});
    coloredLettersObjs.clear();
    for (int cell = 0; cell < cols * rows; ++cell)
    {
        coloredLettersObjs.push_back(grid.Tile(cell));
        // Bold letters, which a child picks out on a coloured tile at a glance.
        if (engine::Object* tile = grid.Tile(cell)) WordTiles::SetBold(*tile);
    }
    // The verse is read, not tapped; the words found before go on from the first not found.
    if (TextByLetters* verseBoard = Board()) verseBoard->isClickable = false;
    idxFillWord = 0;
    for (int w = 0; w < static_cast<int>(VerseWords().size()); ++w)
        if (WordFound(w)) ++idxFillWord;
    Recolour();
}

void TaskMemorizeKeyVersePhraseScript::OnRunTask()
{
    TaskMemorizeBaseScript::OnRunTask();
    for (int k = 0; k < wordsAtOnce; ++k)
        FillNewWordInGrid(-1);
    Recolour();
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
    // A word may take any of the palette's colours; a resting tile only the first seven.
    const int colour = RandomColour(WordPalette::drawnCount);
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        placedWord[static_cast<std::size_t>(cells[k])] = word;
        tileColour[static_cast<std::size_t>(cells[k])] = colour;
        grid.SetLetter(cells[k], text[k]);
    }
    placedOrder[static_cast<std::size_t>(word)] = cells;
}

void TaskMemorizeKeyVersePhraseScript::FillNewWordInGrid(int idxWordForce)
{
    if (idxWordForce == idxFillWord)
    {
        WriteWord(idxFillWord, false);
        WriteWord(idxFillWord, false);
        return;
    }
    if (idxWordForce < 0)
    {
        // A word found by tracing other tiles before it could be written needs none.
        while (idxFillWord < static_cast<int>(VerseWords().size()) &&
               (WordFound(idxFillWord) || taken.contains(idxFillWord)))
            ++idxFillWord;
        WriteWord(idxFillWord, false);
    }
    else
        WriteWord(idxWordForce, true);
}

void TaskMemorizeKeyVersePhraseScript::WriteWord(int w, bool forced)
{
    if (w < 0 || w >= static_cast<int>(VerseWords().size())) return;
    const std::u16string& text = VerseWords()[static_cast<std::size_t>(w)].text;
    if (text.empty() || TextUtils::IsDashMark(text.front()))
    {
        ++idxFillWord;
        return;
    }
    const int cols = grid.Cols();
    const int rows = grid.Rows();
    std::vector<bool> free(placedWord.size());
    for (std::size_t cell = 0; cell < free.size(); ++cell)
        free[cell] = placedWord[cell] < 0;
    const int length = static_cast<int>(text.size());
    // An Arabic word runs along its row from the right.
    const bool rightToLeft = engine::TextDirection::IsRightToLeft(text);
    std::vector<int> cells = FindPlacement(length, cols, rows, free, isRowCheck, random, rightToLeft);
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
        // Any other word waits for the next turn; the word the child is to trace now must be
        // in the grid, or the task could not go on: the grid is cleared for it.
        if (w != CurrentWord()) return;
        Dbg::LogWarning("TaskMemorizeKeyVersePhrase: no room for the next word, the grid is cleared");
        std::fill(placedWord.begin(), placedWord.end(), -1);
        for (int cell = 0; cell < rows * cols; ++cell)
            grid.SetLetter(cell, RandomLetter());
        std::fill(free.begin(), free.end(), true);
        cells = FindPlacement(length, cols, rows, free, isRowCheck, random, rightToLeft);
        if (cells.empty()) cells = ForcedPlacement(length, cols, rows, rightToLeft);
    }
    Place(w, cells);
    if (!forced) ++idxFillWord;
}

void TaskMemorizeKeyVersePhraseScript::FillAfterMoving(int moved)
{
    // A trace may have taken tiles of the current word: it is written anew.
    if (const int current = CurrentWord(); current >= 0)
    {
        int tiles = 0;
        for (int placed : placedWord)
            if (placed == current) ++tiles;
        if (tiles != static_cast<int>(WordLength(current)))
        {
            for (int& placed : placedWord)
                if (placed == current) placed = -1;
            FillNewWordInGrid(current);
        }
    }
    for (int k = 0; k < moved; ++k)
        FillNewWordInGrid(-1);
    Recolour();
}

void TaskMemorizeKeyVersePhraseScript::Recolour()
{
    const std::vector<int>& stroke = grid.Selection();
    for (int cell = 0; cell < static_cast<int>(placedWord.size()); ++cell)
    {
        engine::Color color = WordPalette::Drawn(tileColour[static_cast<std::size_t>(cell)]);
        if (std::find(stroke.begin(), stroke.end(), cell) != stroke.end()) color = {1.0f, 1.0f, 1.0f, 1.0f};
        grid.SetColor(cell, color);
        // The letter itself reads on its tile, dark on every colour of the palette: a rim round a
        // thin letter read as an outline on the coral and blue tiles.
        if (engine::Object* tile = grid.Tile(cell))
            WordTiles::SetTextColor(*tile, ColorUtils::ReadableOn(playAreaElementTextColor, color));
    }
}

int TaskMemorizeKeyVersePhraseScript::CurrentWord() const
{
    return takenWord >= 0 ? takenWord : NextWord();
}

void TaskMemorizeKeyVersePhraseScript::CheckWord()
{
    const std::vector<int> stroke = grid.Selection();
    const std::u16string text = grid.SelectedText();
    grid.Clear();
    // While the hand shows a word as a hint, what its demonstration traces counts for nothing.
    const bool handShowing =
        HandHelper::isAnimation() && HandHelper::IsTaskHelper() && !IsAutoTestingByHelper();
    if (stroke.empty() || handShowing)
    {
        Recolour();
        return;
    }
    const int current = CurrentWord();
    // The first word of the verse with this text that is still to find.
    int word = -1;
    for (int w = 0; w < static_cast<int>(VerseWords().size()) && word < 0; ++w)
        if (VerseWords()[static_cast<std::size_t>(w)].text == text && !WordFound(w) && !taken.contains(w))
            word = w;
    if (word >= 0 && (word == current || (IsMovingLetters() && word == current + 1)))
    {
        // The word waiting until now goes back to the resting colour; its letters will come.
        if (current >= 0 && current != word) MarkCurrentItem(true);
        takenWord = word;
        taken.insert(word);
        groupCells.push_back({word, stroke});
        // The word's own tiles are free again.
        for (int& placed : placedWord)
            if (placed == word) placed = -1;
        Recolour();
        trail.Stop();
        if (!IsMovingLetters()) effectSetLetterCo = StartRoutine(EffectSetLetter());
        return;
    }
    Recolour();
    if (word >= 0)
    {
        // A word of the verse, but not the one wanted now.
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        for (int cell : stroke)
            if (engine::Object* tile = grid.Tile(cell))
                tweens.ShakeRotation(*tile, shakeSeconds, shakeStrength, 10, 90.0f, true);
        return;
    }
    if (!IsMovingLetters())
    {
        effectCoroutine.Stop();
        effectCoroutine = StartRoutine(EffectBlinkColor());
    }
    ClickSounds::Play(ClickSound::Failure);
    FlyStarsToPath();
}

engine::Routine TaskMemorizeKeyVersePhraseScript::EffectSetLetter()
{
    effectCoroutine.Stop();
    effectCoroutine = {};
    MarkCurrentItem(true);
    int moved = 0;
    while (!groupCells.empty())
    {
        // The word stays queued while its letters fly, so that leaving meanwhile still sets it.
        const GroupCells entry = groupCells.front();
        const VerseWord& verseWord = VerseWords()[static_cast<std::size_t>(entry.word)];
        if (TextByLetters* verseBoard = Board(); verseBoard && !verseWord.cells.empty())
            if (engine::Object* first = Cell(verseWord.cells.front()))
                verseBoard->ScrollToLetterVerse(*first);
        engine::Handle<engine::Object> firstCopy;
        for (std::size_t i = 0; i < entry.tmpCells.size(); ++i)
        {
            const int cell = entry.tmpCells[i];
            const engine::Object* tile = grid.Tile(cell);
            engine::Object* target = i < verseWord.cells.size() ? Cell(verseWord.cells[i]) : nullptr;
            if (!tile) continue;
            // A copy of the tile, in front of everything, flies to its letter's place in the verse.
            const engine::Vec3 at = tile->Position();
            if (engine::Object* copy =
                    target ? WordTiles::Tile(GetObject(), "flyLetter", TaskUtils::AreaSize(*tile),
                                             grid.CellText(cell),
                                             WordPalette::Drawn(tileColour[static_cast<std::size_t>(cell)]),
                                             WordTiles::TextColor(*tile), 0.0f)
                           : nullptr)
            {
                WordTiles::SetBold(*copy);
                copy->SetPosition({at.x, at.y, at.z - 350.0f});
                copy->AddComponent<ItemAnim>().MathMoveToTransform(*target, flySeconds);
                if (!firstCopy) firstCopy = engine::Handle<engine::Object>(copy);
            }
            if (engine::Object* launched = grid.Tile(cell))
                engine::TweenManager::Of(GetWorld()).Scale(*launched, 1.0f, 0.06f).SetDelay(scaleBackDelay);
            // The tile takes a new letter and is free, unless its letter is the only one of its
            // kind in the grid.
            const char16_t letter = grid.Letters()[static_cast<std::size_t>(cell)];
            if (std::count(grid.Letters().begin(), grid.Letters().end(), letter) > 1)
            {
                grid.SetLetter(cell, RandomLetter());
                placedWord[static_cast<std::size_t>(cell)] = -1;
            }
            // A tile still spelling another word keeps that word's colour.
            if (placedWord[static_cast<std::size_t>(cell)] < 0)
                tileColour[static_cast<std::size_t>(cell)] = RandomColour();
            ++additionalPoints;
            LetterDiamond(cell);
        }
        Recolour();
        // Until the first copy has landed (at most 10 s).
        float waited = 0.0f;
        while (firstCopy && waited < 10.0f)
        {
            co_await engine::WaitSeconds(0.05f);
            waited += GetWorld().GetTime().deltaTime;
            co_await engine::NextFrame();
        }
        groupCells.pop_front();
        SetWordLetters(entry.word);
        ++moved;
    }
    if (!IsDone()) FillAfterMoving(moved);
    Recolour();
    SaveResult();
    effectSetLetterCo = {};
}

void TaskMemorizeKeyVersePhraseScript::LetterDiamond(int cell)
{
    // The "+1" stands in the seam over its tile, between the letters of its row and the row above,
    // and fades there: over a tile it would hide the new letter the child looks for next. Over
    // the top row it rises into the room under the verse board.
    const float pitch = grid.CellSize();
    const float height = diamondShare * pitch;
    engine::Vec3 at = grid.CellPosition(cell);
    at.y += pitch / 2.0f;
    std::optional<float> ceiling = flyCeiling;
    if (grid.Cols() > 0 && cell >= grid.Cols()) ceiling = at.y + pitch / 2.0f - glyphShare * pitch / 2.0f;
    Diamonds(1, at, true, {0.0f, 1.0f, 1.0f, 1.0f}, height, ceiling);
}

void TaskMemorizeKeyVersePhraseScript::SetWordLetters(int word)
{
    MarkWordFound(word, false);
    for (std::size_t k = 0; k < WordLength(word); ++k)
        ClickSounds::Play(ClickSound::XylophoneNote);
    taken.erase(word);
    // The next letter to find is the first one after the word's, whatever was taken meanwhile;
    // its word stands out in white.
    takenWord = -1;
    CheckAllWords(false);
    if (!IsDone()) MarkCurrentItem(true);
}

void TaskMemorizeKeyVersePhraseScript::SaveResult()
{
    // Letters still on their way stand in the verse at once.
    if (IsMovingLetters())
    {
        effectSetLetterCo.Stop();
        effectSetLetterCo = {};
        int moved = 0;
        for (; !groupCells.empty(); ++moved)
        {
            const int word = groupCells.front().word;
            groupCells.pop_front();
            SetWordLetters(word);
        }
        if (!IsDone()) FillAfterMoving(moved);
    }
    TaskMemorizeBaseScript::SaveResult();
}

void TaskMemorizeKeyVersePhraseScript::MarkCurrentItem(bool isDefColor)
{
    TextByLetters* verseBoard = Board();
    const int word = CurrentWord();
    if (!verseBoard || word < 0) return;
    const engine::Color color =
        ColorUtils::Theme(isDefColor ? PelluviaColors::White : PelluviaColors::Yellow);
    for (int index : VerseWords()[static_cast<std::size_t>(word)].cells)
        if (engine::Object* object = Cell(index)) verseBoard->SetSprColor(*object, color);
}

engine::Routine TaskMemorizeKeyVersePhraseScript::EffectBlinkColor()
{
    const int word = CurrentWord();
    if (TextByLetters* verseBoard = Board(); verseBoard && word >= 0)
        if (engine::Object* first = Cell(VerseWords()[static_cast<std::size_t>(word)].cells.front()))
            verseBoard->ScrollToLetterVerse(*first);
    for (int k = 0; k < blinkCount; ++k)
    {
        co_await engine::WaitSeconds(blinkSeconds);
        MarkCurrentItem(true);
        co_await engine::WaitSeconds(blinkSeconds);
        MarkCurrentItem(false);
    }
    effectCoroutine = {};
}

std::vector<int> TaskMemorizeKeyVersePhraseScript::HelperPoints(int word) const
{
    const std::vector<int> cells = PlacedCells(word);
    if (cells.empty()) return {};
    std::vector<int> points{cells.front()};
    const int cols = grid.Cols();
    for (std::size_t k = 1; k + 1 < cells.size(); ++k)
        if ((cells[k - 1] / cols == cells[k] / cols) != (cells[k] / cols == cells[k + 1] / cols))
            points.push_back(cells[k]);
    if (cells.size() > 1) points.push_back(cells.back());
    return points;
}

void TaskMemorizeKeyVersePhraseScript::FlyStarsToPath()
{
    std::vector<engine::Vec3> points;
    for (int cell : HelperPoints(CurrentWord()))
        points.push_back(grid.CellPosition(cell));
    trail.Fly(*this, std::move(points));
}

void TaskMemorizeKeyVersePhraseScript::SetFingerTile(int cell, int steps)
{
    if (cell == fingerCell) return;
    auto& tweens = engine::TweenManager::Of(GetWorld());
    // Steps of 0.02 s each.
    if (engine::Object* tile = grid.Tile(fingerCell))
        tweens.Scale(*tile, 1.0f, 0.02f * static_cast<float>(steps));
    if (engine::Object* tile = grid.Tile(cell)) tweens.Scale(*tile, fingerScale, 0.06f);
    fingerCell = cell;
}

void TaskMemorizeKeyVersePhraseScript::OnFrame()
{
    const bool down = InputS::GetMouseButtonDown(0);
    const FindWordsLetterGrid::Stroke stroke =
        grid.Track(PointerWorld(), down, InputS::GetMouseButton(0), InputS::GetMouseButtonUp(0));
    // The tile under the finger stands out while it is pressed; between tiles the last one does.
    // Without a press, and with no hand playing one, no enlarged letter is left over the grid.
    if (!grid.Selecting())
    {
        SetFingerTile(-1, 1);
        if (!HandHelper::isAnimation()) LetterZoom::Deactivate();
    }
    else if (const int under = grid.CellAt(PointerWorld(), 0.8f); grid.Tile(under))
        SetFingerTile(under, 3);
    if (stroke == FindWordsLetterGrid::Stroke::None) return;
    // A press on a tile ends the blink of the current word, which stays yellow.
    if (down && grid.Selecting() && effectCoroutine)
    {
        effectCoroutine.Stop();
        effectCoroutine = {};
        MarkCurrentItem(false);
    }
    // A trace is judged when the finger lifts, not while it passes over a word.
    if (stroke == FindWordsLetterGrid::Stroke::Released)
        CheckWord();
    else
        Recolour();
}

void TaskMemorizeKeyVersePhraseScript::OnInterruptHelper()
{
    grid.Clear();
    LetterZoom::Deactivate();
    SetFingerTile(-1, 3);
    Recolour();
}

bool TaskMemorizeKeyVersePhraseScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const std::vector<int> points = IsPaused() ? std::vector<int>{} : HelperPoints(CurrentWord());
    if (points.empty())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    const engine::Vec3 first = grid.CellPosition(points[0]);
    const engine::Vec3 second = grid.CellPosition(points[points.size() > 1 ? 1 : 0]);
    const engine::Vec3 third = grid.CellPosition(points.back());
    hand->AnimHelper(first, second, third, points.size() > 2 ? handThreePoints : handTwoPoints, true);
    return true;
}

} // namespace pelluvia
