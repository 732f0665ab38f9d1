#include "tasks/letters/TaskUnjumbleLettersScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/FbImage.h"
#include "content/tasks/TaskUnjumble.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordRowScript2.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{

std::u16string Without(std::u16string text, std::u16string_view chars)
{
    std::erase_if(text, [chars](char16_t c) { return chars.find(c) != std::u16string_view::npos; });
    return text;
}

} // namespace

// ---- reading ----

std::vector<TaskUnjumbleLettersScript::WordInfo>
TaskUnjumbleLettersScript::ReadWords(const std::vector<std::u16string>& textLines)
{
    std::vector<WordInfo> infos;
    bool inside = false;
    for (std::size_t row = 0; row < textLines.size(); ++row)
    {
        const std::u16string& line = textLines[row];
        // Pieces end after every brace.
        std::vector<std::u16string> pieces;
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == u'{' || line[i] == u'}')
            {
                pieces.push_back(line.substr(start, i + 1 - start));
                start = i + 1;
            }
        if (start < line.size()) pieces.push_back(line.substr(start));
        for (const std::u16string& piece : pieces)
        {
            if (piece == u"{")
            {
                inside = true;
                continue;
            }
            if (inside)
            {
                std::u16string word = TextUtils::Trim(Without(piece, u"}"));
                if (!word.empty()) infos.push_back({std::move(word), static_cast<int>(row), std::nullopt});
                inside = piece.find(u'}') == std::u16string::npos;
                continue;
            }
            for (const std::u16string& entry :
                 TextUtils::Split(TextUtils::Trim(Without(piece, u"{}")), u" ", false))
            {
                std::u16string word = TextUtils::Trim(entry);
                if (!word.empty()) infos.push_back({word, static_cast<int>(row), word});
            }
            inside = piece.find(u'{') != std::u16string::npos;
        }
    }
    return infos;
}

// ---- creation ----

void TaskUnjumbleLettersScript::CreateScreen()
{
    task = dynamic_cast<TaskUnjumble*>(InitCurrentTask());
    if (!task) return;
    if (task->text.empty())
    {
        for (const std::string& entry : task->words)
        {
            if (entry.empty()) Dbg::LogWarning("word is empty!");
            lines.push_back(entry.empty() ? u"----" : engine::Utf::ToUtf16(entry));
        }
        if (task->words.empty())
        {
            Dbg::LogWarning("task.words is null!");
            lines.push_back(u"----");
        }
    }
    else
    {
        for (const std::u16string& line : TextUtils::Split(task->text, u"\n", false))
            if (std::u16string trimmed = TextUtils::Trim(Without(line, u"\r")); !trimmed.empty())
                lines.push_back(std::move(trimmed));
    }
    wordsInfo = ReadWords(lines);
    if (wordsInfo.empty())
    {
        Refuse("TaskUnjumble: no words to sort");
        return;
    }
    isShowFinishEffect = false;
    LoadResult();
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskUnjumbleLettersScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskUnjumbleResult*>(LessonResult::GetTaskResult(task));
    bool usable = stored && !stored->words.empty();
    if (usable && stored->words.size() != wordsInfo.size()) usable = false;
    for (std::size_t k = 0; usable && k < wordsInfo.size(); ++k)
        usable = IsAnagram(stored->words[k], wordsInfo[k].word);
    if (stored && !stored->words.empty() && !usable)
        Dbg::LogWarning("TaskUnjumble: the stored words no longer match the task; they are discarded");
    shuffled.assign(wordsInfo.size(), false);
    for (std::size_t k = 0; k < wordsInfo.size(); ++k)
    {
        WordInfo& info = wordsInfo[k];
        if (!info.wordRes) continue;
        shuffled[k] = true;
        if (usable)
            info.wordRes = stored->words[k] == info.word ? std::optional<std::u16string>() : stored->words[k];
        else
            info.wordRes = TextUtils::Shuffle(info.word);
    }
}

void TaskUnjumbleLettersScript::SetAreas(std::vector<Task::Area>& areas)
{
    // The default areas split the screen under the title in two; the rows take both, down to
    // the navigation bar, so that they stand in the middle of the free screen rather than in
    // its upper part over a bare lower one.
    TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areas, TaskAreasLayout::StretchFloorY());
    for (Task::Area& area : areas)
        if (area.name == "work") workArea = static_cast<engine::Object*>(area.oArea);
    // Only the pictured words' pictures are asked for; the answer comes back in word order.
    const std::vector<std::string> paths = PicturePaths();
    std::vector<std::string> asked;
    std::vector<std::size_t> askedWord;
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (!paths[k].empty())
        {
            asked.push_back(paths[k]);
            askedWord.push_back(k);
        }
    if (!workArea || asked.empty())
    {
        BuildRows({});
        return;
    }
    const engine::Handle<TaskUnjumbleLettersScript> self(this);
    Storage::GetTextures(std::move(asked),
                         [self, askedWord](std::vector<std::shared_ptr<engine::Texture>> answer)
                         {
                             TaskUnjumbleLettersScript* screen = self.Get();
                             if (!screen) return;
                             std::vector<std::shared_ptr<engine::Texture>> textures(screen->wordsInfo.size());
                             for (std::size_t i = 0; i < askedWord.size() && i < answer.size(); ++i)
                                 textures[askedWord[i]] = std::move(answer[i]);
                             screen->BuildRows(std::move(textures));
                         });
}

std::vector<std::string> TaskUnjumbleLettersScript::PicturePaths() const
{
    std::vector<std::string> paths(wordsInfo.size());
    for (std::size_t k = 0; k < wordsInfo.size(); ++k)
    {
        const std::u16string word = engine::Culture::ToUpper(wordsInfo[k].word);
        for (const FbImage& image : task->fbImages)
        {
            // The picture's word names it in the task's language; its key may be another's.
            const bool names = engine::Culture::ToUpper(TextUtils::Trim(image.word)) == word ||
                               (!image.key.empty() && image.key == word);
            if (names && !image.imagePath.empty())
            {
                paths[k] = image.imagePath;
                break;
            }
        }
    }
    return paths;
}

void TaskUnjumbleLettersScript::BuildRows(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    textures.resize(wordsInfo.size());
    // A download that failed leaves no texture or a one-pixel stand-in: that word has no card.
    std::vector<bool> pictured(wordsInfo.size(), false);
    const std::vector<std::string> paths = PicturePaths();
    for (std::size_t k = 0; k < wordsInfo.size(); ++k)
    {
        pictured[k] = textures[k] && textures[k]->Width() > 1 && textures[k]->Height() > 1;
        if (!paths[k].empty() && !pictured[k])
            Dbg::LogWarning("TaskUnjumble: the picture " + paths[k] + " did not load; its word has none");
    }
    engine::Object* work = workArea;
    if (work)
    {
        const auto* box = work->GetComponent<engine::BoxCollider>();
        const float W = box ? box->size.x : PelluviaController::ScreenWidth * 0.9f;
        const float H = box ? box->size.y : PelluviaController::ScreenHeight * 0.6f;
        const float padX = PelluviaController::ScreenHeight / 100.0f * 0.5f;
        const float padY = PelluviaController::ScreenHeight / 100.0f * 3.0f;
        const float base = 8.4f * PelluviaController::padding;
        // The work area spans the window: the longest line keeps a clear margin from either
        // edge, so its end tiles do not read as running off the screen.
        const float margin = std::max(PelluviaController::padding, 0.06f * W);
        const float room = std::max(W - 2.0f * margin, 0.0f);
        const float minLetter =
            minTileShare * std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
        // Room for the cards: as many per row as the most pictured words of a line, above the
        // tiles where the area is taller than wide, else before them.
        PictureRoom cards;
        std::vector<int> perLine(lines.size(), 0);
        for (std::size_t k = 0; k < wordsInfo.size(); ++k)
            if (pictured[k])
                cards.perRow =
                    std::max(cards.perRow, ++perLine[static_cast<std::size_t>(wordsInfo[k].rowIdx)]);
        if (cards.perRow > 0)
        {
            cards.side = pictureSide;
            cards.above = H > W;
        }
        // The words as laid out: each word whole, unless its line's tiles come out too small and
        // a given word spanning spaces stands in the way of the wrap; then each of its parts is
        // laid out as a word of its own, so it may wrap at its spaces like the words around it.
        std::vector<WordInfo> parts = wordsInfo;
        std::vector<std::size_t> partWord(wordsInfo.size());
        for (std::size_t k = 0; k < partWord.size(); ++k)
            partWord[k] = k;
        RowLayout layout = LayOutRows(parts, lines.size(), room, H, base, {padX, padY}, minLetter, cards);
        if (base * layout.scale < minLetter)
        {
            std::vector<WordInfo> split;
            std::vector<std::size_t> splitWord;
            for (std::size_t k = 0; k < wordsInfo.size(); ++k)
            {
                const WordInfo& info = wordsInfo[k];
                const std::vector<std::u16string> pieces = shuffled[k]
                                                               ? std::vector<std::u16string>{info.word}
                                                               : TextUtils::Split(info.word, u" ", false);
                for (const std::u16string& piece : pieces)
                {
                    split.push_back({piece, info.rowIdx, shuffled[k] ? info.wordRes : std::nullopt});
                    splitWord.push_back(k);
                }
            }
            RowLayout wrapped =
                LayOutRows(split, lines.size(), room, H, base, {padX, padY}, minLetter, cards);
            if (split.size() > parts.size() && wrapped.scale > layout.scale)
            {
                parts = std::move(split);
                partWord = std::move(splitWord);
                layout = std::move(wrapped);
            }
        }
        const float scale = layout.scale;
        letterHeight = base * scale;
        const float sx = padX * scale;
        const float sy = padY * scale;
        const auto rows = static_cast<std::size_t>(layout.rows);
        // Rows: each row's words side by side, a letter apart, the row centred. A word's row
        // object is its tiles with a letter spacing of margin on either side.
        // Over the rows the cards grow into the height the rows leave, up to twice their size
        // and the area's width, so a few short words do not leave a tall area half empty.
        if (cards.above)
        {
            const float free = (H - sy) / static_cast<float>(rows) - 2.0f * sy - letterHeight;
            cards.side = std::clamp(std::min(free, room) / letterHeight, cards.side, 2.0f * pictureSide);
        }
        const float pitch = cards.Pitch(letterHeight, sy);
        const float y0 = (static_cast<float>(rows) - 1.0f) * pitch / 2.0f;
        // Where the tiles and the cards of a row stand from the row's middle.
        const float card = cards.side * letterHeight;
        const float cardGap = PictureRoom::gap * letterHeight;
        const float tilesY = cards.above ? -(card + sy) / 2.0f : 0.0f;
        const float cardsY = cards.above ? (letterHeight + sy) / 2.0f : 0.0f;
        std::vector<std::vector<std::size_t>> rowCards(rows);
        for (std::size_t k = 0; k < parts.size(); ++k)
            if ((k == 0 || partWord[k - 1] != partWord[k]) && pictured[partWord[k]])
                rowCards[static_cast<std::size_t>(layout.rowOfWord[k])].push_back(partWord[k]);
        const auto lead = [&](std::size_t r)
        { return cards.above ? 0.0f : static_cast<float>(rowCards[r].size()) * (card + cardGap); };
        const auto rowWidth = [&](const WordInfo& info)
        { return sx + static_cast<float>(info.word.size()) * (letterHeight + sx); };
        std::vector<float> lineWidth(rows, 0.0f);
        for (std::size_t k = 0; k < parts.size(); ++k)
        {
            float& width = lineWidth[static_cast<std::size_t>(layout.rowOfWord[k])];
            if (width > 0.0f) width += letterHeight;
            width += rowWidth(parts[k]);
        }
        // A row of a right-to-left line sets its words from its right end.
        std::vector<float> lineX(rows, 0.0f);
        std::vector<float> lineSide(rows, 1.0f);
        for (std::size_t k = 0; k < parts.size(); ++k)
        {
            const auto r = static_cast<std::size_t>(layout.rowOfWord[k]);
            lineX[r] = -lineWidth[r] / 2.0f;
            lineSide[r] = LetterTiles::ReadingSide(lines[static_cast<std::size_t>(parts[k].rowIdx)]);
        }
        // Beside the rows the cards stand in one column at the block's leading edge, and each
        // row's tiles are centred in the room after it.
        float widest = 0.0f;
        float leadMost = 0.0f;
        for (std::size_t r = 0; r < rows; ++r)
        {
            widest = std::max(widest, lineWidth[r]);
            leadMost = std::max(leadMost, lead(r));
        }
        for (std::size_t r = 0; r < rows; ++r)
            lineX[r] += leadMost / 2.0f;
        for (std::size_t k = 0; k < parts.size(); ++k)
        {
            const WordInfo& info = parts[k];
            const std::size_t word = partWord[k];
            // The first part of a word is its row; a given word's further parts only show.
            const bool first = k == 0 || partWord[k - 1] != word;
            const auto r = static_cast<std::size_t>(layout.rowOfWord[k]);
            const float width = rowWidth(info);
            engine::Object& rowObj = GetWorld().CreateObject(
                "h_word_" + std::to_string(word) + (first ? "" : "_" + std::to_string(k)), work);
            rowObj.SetTag("item");
            rowObj.SetLocalPosition({lineSide[r] * (lineX[r] + width / 2.0f),
                                     y0 - static_cast<float>(r) * pitch + tilesY, -letterHeight});
            lineX[r] += width + letterHeight;
            auto& row = rowObj.AddComponent<WordRowScript2>();
            row.CreateLetters(info.word, info.wordRes.value_or(u""), static_cast<int>(word), 0, letterHeight,
                              sx, {0.0f, 0.0f, 0.0f, 0.0f});
            if (first) wordObjs.push_back(&row);
        }
        for (std::size_t r = 0; r < rows; ++r)
        {
            // Cards in reading order: before the row's tiles, or centred over them.
            const float count = static_cast<float>(rowCards[r].size());
            float x =
                cards.above ? -(count * card + (count - 1.0f) * cardGap) / 2.0f : -(widest + leadMost) / 2.0f;
            for (std::size_t word : rowCards[r])
            {
                engine::Object& frame =
                    LetterTiles::CreatePicture(*work, "picture_" + std::to_string(word), wordsInfo[word].word,
                                               textures[word], {card, card});
                frame.SetLocalPosition({lineSide[r] * (x + card / 2.0f),
                                        y0 - static_cast<float>(r) * pitch + cardsY, -letterHeight / 2.0f});
                pictures.push_back(&frame);
                x += card + cardGap;
            }
        }
        if (LessonResult::GetTaskResult(task)) CheckAllCorrect(true);
    }
    SetTask();
}

TaskUnjumbleLettersScript::RowLayout
TaskUnjumbleLettersScript::LayOutRows(const std::vector<WordInfo>& infos, std::size_t lineCount, float width,
                                      float height, float letter, engine::Vec2 spacing, float minLetter,
                                      const PictureRoom& cardRoom)
{
    // Wraps every line at its words so that no row holds more than `columns` characters (a
    // word longer than that stands alone); the space between two words counts as one. Every
    // line starts a row of its own.
    const auto wrap = [&](std::size_t columns)
    {
        RowLayout layout;
        layout.rowOfWord.assign(infos.size(), 0);
        int row = -1;
        for (std::size_t line = 0; line < std::max<std::size_t>(lineCount, 1); ++line)
        {
            ++row;
            std::size_t used = 0;
            for (std::size_t k = 0; k < infos.size(); ++k)
            {
                if (static_cast<std::size_t>(infos[k].rowIdx) != line) continue;
                const std::size_t size = infos[k].word.size();
                if (used > 0 && used + 1 + size > columns)
                {
                    ++row;
                    used = 0;
                }
                used += (used > 0 ? 1 : 0) + size;
                layout.columns = std::max(layout.columns, used);
                layout.rowOfWord[k] = row;
            }
        }
        layout.rows = row + 1;
        const float tiles = static_cast<float>(layout.columns) * (letter + spacing.x) + spacing.x;
        layout.scale = std::min(
            {2.0f, width / cardRoom.Width(tiles, letter),
             height / (static_cast<float>(layout.rows) * cardRoom.Pitch(letter, spacing.y) + spacing.y)});
        return layout;
    };
    std::size_t longestWord = 1;
    for (const WordInfo& info : infos)
        longestWord = std::max(longestWord, info.word.size());
    // Each line is one row while its letters stay legible; a line too long for that wraps at
    // its words into the rows that give the biggest letters.
    RowLayout best = wrap(std::numeric_limits<std::size_t>::max());
    if (letter * best.scale >= minLetter) return best;
    for (std::size_t columns = best.columns; columns-- > longestWord;)
    {
        RowLayout candidate = wrap(columns);
        if (candidate.scale > best.scale) best = std::move(candidate);
    }
    return best;
}

float TaskUnjumbleLettersScript::PictureRoom::Width(float tiles, float letter) const
{
    if (perRow <= 0) return tiles;
    const float count = static_cast<float>(perRow);
    const float row = count * side * letter + (count - 1.0f) * gap * letter;
    return above ? std::max(tiles, row) : tiles + row + gap * letter;
}

float TaskUnjumbleLettersScript::PictureRoom::Pitch(float letter, float spacingY) const
{
    if (perRow <= 0) return letter + spacingY;
    return above ? (1.0f + side) * letter + 2.0f * spacingY : std::max(1.0f, side) * letter + spacingY;
}

// ---- pointer ----

void TaskUnjumbleLettersScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(drag.dragObj == nullptr);
    if (InputS::GetMouseButtonDown(0) && !drag.dragObj) drag.Press(HitUnderPointer(), letterHeight);
    if (PointerLifted(drag.dragObj != nullptr))
    {
        if (WordRowScript2* row = drag.Release()) Check(*row);
    }
    else if (drag.dragObj)
        drag.Hold(PointerInScene());
}

void TaskUnjumbleLettersScript::OnInterruptHelper()
{
    if (WordRowScript2* row = drag.Release()) Check(*row);
}

// ---- checks ----

void TaskUnjumbleLettersScript::Check(WordRowScript2& row)
{
    if (row.CheckCorrect(true))
    {
        StopHintHelper();
        SaveResult();
        effectCo.Stop();
        effectCo = StartRoutine(EffectWordCorrect());
        return;
    }
    CheckAllCorrect(false);
}

engine::Routine TaskUnjumbleLettersScript::EffectWordCorrect()
{
    PlaySuccess();
    co_await engine::WaitSeconds(0.5f);
    effectCo = {};
    CheckAllCorrect(false);
}

bool TaskUnjumbleLettersScript::CheckAllCorrect(bool isLoad)
{
    int right = 0;
    int total = 0;
    for (std::size_t k = 0; k < wordsInfo.size() && k < wordObjs.size(); ++k)
    {
        if (!shuffled[k]) continue;
        ++total;
        const WordInfo& info = wordsInfo[k];
        if (!info.wordRes || *info.wordRes == info.word || wordObjs[k]->isCorrect) ++right;
    }
    SetSelectedAnswCount(right);
    NotifyOnNewAnswerGiven(right == total, isLoad);
    return right == total;
}

// ---- the hand ----

bool TaskUnjumbleLettersScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    for (const WordRowScript2* row : wordObjs)
        if (row->ShowHint(hand)) return true;
    if (hand) hand->AnimHelperStop(false);
    return false;
}

// ---- result ----

void TaskUnjumbleLettersScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    if (wordObjs.empty())
    {
        Dbg::LogWarning("wordObjs is null, thus no result saved.");
        return;
    }
    auto saved = std::make_unique<TaskUnjumbleResult>(task->taskId, static_cast<int>(task->unjumble));
    for (std::size_t k = 0; k < wordObjs.size(); ++k)
    {
        // A given word is stored whole, also when its parts stand in rows of their own.
        std::u16string text = shuffled[k] ? wordObjs[k]->Arrangement() : wordsInfo[k].word;
        if (wordsInfo[k].wordRes) wordsInfo[k].wordRes = text;
        saved->words.push_back(std::move(text));
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
