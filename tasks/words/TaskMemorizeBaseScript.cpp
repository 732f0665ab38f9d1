#include "tasks/words/TaskMemorizeBaseScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/FeatureSwitches.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "content/tasks/TaskKeyPhrase.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/CharInfo.h"

#include <algorithm>
#include <vector>

namespace pelluvia
{

namespace
{

// Moves the top edge of an area with a box collider up by `topUp` and its bottom edge down by
// `bottomDown` (scene units; negative values move them the other way), its sprite following.
void MoveEdges(engine::Object& area, float topUp, float bottomDown)
{
    auto* box = area.GetComponent<engine::BoxCollider>();
    if (!box) return;
    const float height = box->size.y + topUp + bottomDown;
    // The sprite's size sets the collider it carries as well.
    if (auto* sprite = area.GetComponent<PelSprite>()) sprite->SetSize({sprite->Size().x, height});
    box->size.y = height;
    const engine::Vec3 at = area.LocalPosition();
    area.SetLocalPosition({at.x, at.y + (topUp - bottomDown) / 2.0f, at.z});
}

} // namespace

std::u16string TaskMemorizeBaseScript::BoardVerse(std::u16string_view verse, bool givenInBrackets)
{
    std::u16string out;
    bool given = false;
    for (std::size_t i = 0; i < verse.size();)
    {
        const char16_t c = verse[i];
        if (c == u'[' || c == u']')
        {
            given = c == u'[';
            ++i;
            continue;
        }
        if (given || !givenInBrackets || TextUtils::IsSpaceMark(c) || TextUtils::IsPunctuationMark(c))
        {
            out.push_back(c);
            ++i;
            continue;
        }
        // A word outside the brackets, up to a space, a bracket or a mark after it.
        std::size_t end = i;
        while (end < verse.size() && verse[end] != u'[' && !TextUtils::IsSpaceMark(verse[end]))
            ++end;
        std::size_t last = end;
        while (last > i && TextUtils::IsPunctuationMark(verse[last - 1]))
            --last;
        out += u'(';
        out.append(verse.substr(i, last - i));
        out += u')';
        out.append(verse.substr(last, end - last));
        i = end;
    }
    return out;
}

bool TaskMemorizeBaseScript::Bind(Task& model)
{
    // The last letters settle into the verse before the task is checked done.
    donePanelShowDelayDef = 1.5f;
    task = dynamic_cast<TaskMemorizeKeyVerse*>(&model);
    if (task)
    {
        missingLetters = task->missingLetters;
        remainingLetters = task->remainingLetters;
        verse = BoardVerse(task->verse, task->view == TaskMemorizeKeyVerse::View::Default &&
                                            missingLetters.empty() && remainingLetters.empty() &&
                                            task->verse.find(u'(') == std::u16string::npos);
        addRandomLetter = task->addRandomLetter;
        showCounter = task->recordCounter && !FeatureSwitches::HasFlag("HideCounterMemorize");
    }
    else if (dynamic_cast<TaskKeyPhrase*>(&model))
        verse = model.title;
    else
        return false;
    if (verse.find_first_not_of(u" \n") == std::u16string::npos)
    {
        Dbg::LogWarning("TaskMemorizeKeyVerse: no verse to learn");
        return false;
    }
    return true;
}

bool TaskMemorizeBaseScript::Build(std::vector<Task::Area>& areas)
{
    if (const Task::Area* area = FindArea(areas, "work"))
    {
        // The verse board lies just in front of the other areas.
        if (work)
        {
            const engine::Vec3 at = work->LocalPosition();
            work->SetLocalPosition({at.x, at.y, -1.0f});
        }
        verseColor = area->itemsBgColor;
        // A hidden cell shows the found colour faintly, or the theme's faint white without one.
        verseBlankColor = ColorUtils::IsClear(verseColor)
                              ? ColorUtils::pelluviaColors[PelluviaColors::WhiteTransp]
                              : engine::Color{verseColor.r, verseColor.g, verseColor.b, 0.33f};
        verseHighlightedColor = area->selectedItemsBgColor;
        verseTextColor = area->itemsFontColor;
        verseHighlightedTextColor = area->selectedItemsFontColor;
        itemFontEffectColor = area->itemsFontEffectColor;
    }
    float bubbleBottom = 0.0f;
    if (const Task::Area* area = FindArea(areas, "bubble"))
    {
        const auto* bubble = static_cast<const engine::Object*>(area->oArea);
        bubbleAreaHeight = SizeOf(bubble).y;
        if (bubble)
        {
            bubbleBottom = bubble->LocalPosition().y - bubbleAreaHeight / 2.0f;
            bubbleBottomWorld = bubble->Position().y - bubbleAreaHeight / 2.0f;
            flyCeiling = bubbleBottomWorld;
        }
    }
    ExtendAreaForCounter(bubbleBottom - (work->LocalPosition().y + SizeOf(work).y / 2.0f));
    ExtendKeyboardAreaToBar();
    // A "+n" rises from the play area and fades out inside it, off the verse board and the title.
    if (work2)
    {
        const float playTop = work2->Position().y + SizeOf(work2).y / 2.0f;
        flyCeiling = flyCeiling ? std::min(*flyCeiling, playTop) : playTop;
    }
    if (const Task::Area* area = FindArea(areas, "work2"))
    {
        playAreaElementColor = WordTiles::Or(area->itemsBgColor, playAreaElementColor);
        playAreaElementTextColor = WordTiles::Or(area->itemsFontColor, playAreaElementTextColor);
    }
    if (const auto* stored =
            dynamic_cast<const TaskMemorizeKeyVerseResult*>(LessonResult::GetTaskResult(currentTask)))
    {
        storedText = stored->text;
        additionalPoints = stored->additionalPoints;
    }
    const float p = PelluviaController::padding;
    TextByLetters::VColors colors;
    colors.textPhCorrectHex = verseColor;
    colors.textPhIncorrectHex = verseBlankColor;
    colors.verseHighlightedColor = verseHighlightedColor;
    colors.verseTextColor = verseTextColor;
    colors.verseHighlightedTextColor = verseHighlightedTextColor;
    colors.bubbleColor = VerseBoardColor();
    // The board keeps a margin inside its area, off the window's sides and the title above.
    const engine::Vec2 boardSize =
        SizeOf(work) - engine::Vec2{boardMarginX * 2.0f * p, boardMarginY * 2.0f * p};
    // The board stands in the middle of its area.
    const auto createBoard = [&](engine::Vec2 size)
    {
        return TextByLetters::CreateInstance(
            work, verse, true, size, {p, p}, 4, colors, missingLetters, remainingLetters, BoardView(),
            [this](int idx, int) { currentLetterIndex = idx; }, engine::Vec3(0.0f));
    };
    TextByLetters* made = createBoard(boardSize);
    if (!made) return false;
    // A short verse takes larger letters, as large as its board holds them.
    const engine::Vec2 spacing{3.0f, 5.0f};
    // The gems' board is as high as its rows and a margin: its area is made for longer verses,
    // and a verse of one or two rows left much of the card empty. In a tall window the card stands
    // in the middle of its area; in a wide one, where the letter grid's few rows are bound by
    // their height, the card keeps its top and the area below it, the grid's, takes the room.
    if (BoardView() == TextByLetters::viewPhrase)
    {
        const std::vector<engine::Object*> rows = made->InitLettersObjs(
            {}, false, spacing, made->FittingScale(spacing, largestScale, startScale), false);
        const float hug = rows.empty() ? boardSize.y
                                       : made->letterHeight + rows.front()->LocalPosition().y -
                                             rows.back()->LocalPosition().y + 2.0f * rowsMargin * p;
        if (hug < boardSize.y)
        {
            GetWorld().DestroyImmediate(made->GetObject());
            made = createBoard({boardSize.x, hug});
            if (!made) return false;
            const bool wide = PelluviaController::ScreenWidth > PelluviaController::ScreenHeight;
            const float freed = boardSize.y - made->areaSize.y;
            if (wide && freed > 0.0f && work2 && work2->Parent() == work->Parent() &&
                work2->LocalPosition().y < work->LocalPosition().y)
            {
                // The board moves up with its area's middle.
                MoveEdges(*work, 0.0f, -freed);
                MoveEdges(*work2, freed, 0.0f);
                const float playTop = work2->Position().y + SizeOf(work2).y / 2.0f;
                flyCeiling = bubbleBottomWorld ? std::min(*bubbleBottomWorld, playTop) : playTop;
            }
        }
    }
    board = engine::Handle<TextByLetters>(made);
    engine::Object* area = work2 ? work2 : work;
    coloredLettersObjs = SetColoredButtonArea(*area, SizeOf(area));
    made->InitLettersObjs(coloredLettersObjs, true, spacing,
                          made->FittingScale(spacing, largestScale, startScale),
                          BoardView() == TextByLetters::viewDefault);
    if (BoardView() == TextByLetters::viewDefault) made->resultChars = storedText;
    made->SubscribeOnMarkLetterAsCorrect(
        *this, [this](engine::Object& cell, const engine::Color& color, bool isSetViewed)
        { MarkLetterAsCorrect(cell, color, isSetViewed); });
    made->SubscribeOnSetCharacterVisible(
        *this,
        [this](engine::Object& cell, bool value, std::u16string_view text, const engine::Color& color)
        {
            if (TextByLetters* b = board.Get()) b->SetCharacterVisible(cell, value, text, color);
        });
    made->PreProcessingLetterObjects();
    // The words of the verse: runs of cells of one word id, punctuation left out.
    int lastMark = -2;
    for (int i = 0; i < static_cast<int>(made->verseLettersObjs.size()); ++i)
    {
        const engine::Object* object = made->verseLettersObjs[static_cast<std::size_t>(i)].Get();
        const MKVLetterScript* cell = object ? object->GetComponent<MKVLetterScript>() : nullptr;
        if (!cell || cell->idMark == -1 || cell->isPunctuation)
        {
            lastMark = -2;
            continue;
        }
        if (cell->idMark != lastMark || verseWords.empty()) verseWords.push_back({});
        lastMark = cell->idMark;
        verseWords.back().text += cell->text;
        verseWords.back().cells.push_back(i);
    }
    made->SubscribeDoRunTask(*this, [this] { TaskScript::RunTask(true); });
    made->SubscribeOnMarkCurrentItem(*this, [this](bool isDefColor) { MarkCurrentItem(isDefColor); });
    made->SubscribeOnMarkId(*this, [this](int idMark) { currMarkId = idMark; });
    return true;
}

void TaskMemorizeBaseScript::RunTask(bool isRunPlayVoiceover)
{
    // Run again (the fly-in has begun): only the framework's own start.
    if (animationCoroutine || !board)
    {
        TaskScript::RunTask(isRunPlayVoiceover);
        return;
    }
    OnRunTask();
}

void TaskMemorizeBaseScript::OnRunTask()
{
    if (TextByLetters* b = board.Get()) animationCoroutine = b->StartRoutine(b->AnimLettersToColor());
}

void TaskMemorizeBaseScript::SetPause(bool value)
{
    TaskScript::SetPause(value);
    if (TextByLetters* b = board.Get()) b->SetPause(value);
}

void TaskMemorizeBaseScript::Update()
{
    TextByLetters* b = board.Get();
    if (IsPaused() || !IsLoaded() || !b || b->isAnimationRun) return;
    b->UpdateThis();
    // A task done before it was opened scrolls but is not played again.
    if (CurrStatusFromResult() == TaskResult::Status::Done) return;
    WordsTaskScript::Update();
}

void TaskMemorizeBaseScript::MarkCurrentItem(bool)
{
    TextByLetters* b = board.Get();
    if (engine::Object* cell = Cell(currentLetterIndex); b && cell)
        b->SetSprColor(*cell, ColorUtils::IsClear(verseHighlightedColor)
                                  ? ColorUtils::Theme(PelluviaColors::White)
                                  : verseHighlightedColor);
}

engine::Color TaskMemorizeBaseScript::FoundCellColor(int idMark) const
{
    if (!ColorUtils::IsClear(verseHighlightedColor)) return verseHighlightedColor;
    return ItemAnim::GetColorPalette8(std::max(0, idMark) % 7);
}

engine::Color TaskMemorizeBaseScript::FoundTextColor(int idMark) const
{
    if (!ColorUtils::IsClear(verseHighlightedTextColor)) return verseHighlightedTextColor;
    // Black, unless the word's colour is so dark that white reads better on it.
    const engine::Color background = ShownFoundColor(FoundCellColor(idMark));
    const engine::Color black = ColorUtils::Theme(PelluviaColors::Black);
    const engine::Color white = ColorUtils::Theme(PelluviaColors::White);
    return ColorUtils::ContrastRatio(black, background) >= ColorUtils::ContrastRatio(white, background)
               ? black
               : white;
}

engine::Color TaskMemorizeBaseScript::ShownFoundColor(const engine::Color& color) const
{
    // Without a highlighted colour of the area the word's own colour is lit up.
    if (!ColorUtils::IsClear(verseHighlightedColor)) return color;
    return {std::min(1.0f, color.r * 2.0f), std::min(1.0f, color.g * 2.0f), std::min(1.0f, color.b * 2.0f),
            0.9f};
}

void TaskMemorizeBaseScript::MarkLetterAsCorrect(engine::Object& cellObj, const engine::Color& color,
                                                 bool isSetViewed)
{
    TextByLetters* b = board.Get();
    auto* cell = cellObj.GetComponent<MKVLetterScript>();
    if (!b || !cell) return;
    cell->isMarked = true;
    cell->chosen = true;
    b->SetSprColor(cellObj, ShownFoundColor(color));
    if (isSetViewed && currStatus == TaskResult::Status::Opened) SetViewed();
}

bool TaskMemorizeBaseScript::RevealPunctuation(int index)
{
    MKVLetterScript* cell = Letter(index);
    TextByLetters* b = board.Get();
    if (!b || !cell || !cell->isPunctuation || cell->isSelected) return false;
    cell->isSelected = true;
    b->SetCharacterVisible(cell->GetObject(), true, cell->text, FoundTextColor(cell->idMark));
    MarkLetterAsCorrect(cell->GetObject(), FoundCellColor(cell->idMark), false);
    return true;
}

void TaskMemorizeBaseScript::SetLetterVerse(int index)
{
    MKVLetterScript* cell = Letter(index);
    TextByLetters* b = board.Get();
    if (!b || !cell) return;
    b->SetCharacterVisible(cell->GetObject(), true, cell->text, FoundTextColor(cell->idMark));
    MarkLetterAsCorrect(cell->GetObject(), FoundCellColor(cell->idMark), true);
    // The mark right before the letter, and the one before that only when that one was shown.
    if (RevealPunctuation(index - 1)) RevealPunctuation(index - 2);
    // After it, up to the next letter: a mark not followed by a letter (a mark inside a word,
    // as an apostrophe, waits for the letters after it).
    const auto isLetter = [this](int i)
    {
        const MKVLetterScript* after = Letter(i);
        return after && !after->text.empty() && engine::CharInfo::IsLetter(after->text[0]);
    };
    const int count = static_cast<int>(b->verseLettersObjs.size());
    for (int i = index + 1; i < count && !isLetter(i); ++i)
    {
        const MKVLetterScript* after = Letter(i);
        if (after && !after->text.empty() && !TextUtils::IsSpaceMark(after->text[0]) && !isLetter(i + 1))
            RevealPunctuation(i);
    }
}

TextByLetters* TaskMemorizeBaseScript::Board() const
{
    return board.Get();
}

engine::Object* TaskMemorizeBaseScript::Cell(int index) const
{
    const TextByLetters* b = board.Get();
    if (!b || index < 0 || index >= static_cast<int>(b->verseLettersObjs.size())) return nullptr;
    return b->verseLettersObjs[static_cast<std::size_t>(index)].Get();
}

MKVLetterScript* TaskMemorizeBaseScript::Letter(int index) const
{
    engine::Object* object = Cell(index);
    return object ? object->GetComponent<MKVLetterScript>() : nullptr;
}

bool TaskMemorizeBaseScript::WordFound(int word) const
{
    if (word < 0 || word >= static_cast<int>(verseWords.size())) return false;
    for (int index : verseWords[static_cast<std::size_t>(word)].cells)
    {
        const MKVLetterScript* cell = Letter(index);
        if (cell && !cell->isMarked && !cell->isSelected) return false;
    }
    return true;
}

int TaskMemorizeBaseScript::NextWord() const
{
    for (int w = 0; w < static_cast<int>(verseWords.size()); ++w)
        if (!WordFound(w)) return w;
    return -1;
}

void TaskMemorizeBaseScript::MarkWordFound(int word, bool withDiamonds)
{
    if (word < 0 || word >= static_cast<int>(verseWords.size())) return;
    int letters = 0;
    for (int index : verseWords[static_cast<std::size_t>(word)].cells)
        if (engine::Object* object = Cell(index))
        {
            const MKVLetterScript* cell = object->GetComponent<MKVLetterScript>();
            if (cell && !cell->isMarked && !cell->isSelected) ++letters;
            SetLetterVerse(index);
        }
    if (withDiamonds && letters > 0 && !isLoadingResult)
    {
        additionalPoints += letters;
        const engine::Object* first = Cell(verseWords[static_cast<std::size_t>(word)].cells.front());
        Diamonds(letters, first ? first->Position() : GetObject().Position());
    }
}

bool TaskMemorizeBaseScript::MarkWordLetter(int word, std::size_t k, bool fly,
                                            std::optional<engine::Vec3> flyFrom)
{
    if (k >= WordLength(word)) return false;
    engine::Object* object = Cell(verseWords[static_cast<std::size_t>(word)].cells[k]);
    if (!object) return false;
    const MKVLetterScript* cell = object->GetComponent<MKVLetterScript>();
    const bool fresh = cell && !cell->isMarked && !cell->isSelected;
    SetLetterVerse(verseWords[static_cast<std::size_t>(word)].cells[k]);
    if (fresh && !isLoadingResult)
    {
        ++additionalPoints;
        Diamonds(1, flyFrom.value_or(object->Position()), fly);
    }
    return true;
}

std::size_t TaskMemorizeBaseScript::WordLength(int word) const
{
    if (word < 0 || word >= static_cast<int>(verseWords.size())) return 0;
    return verseWords[static_cast<std::size_t>(word)].cells.size();
}

void TaskMemorizeBaseScript::ExtendAreaForCounter(float diffAreas)
{
    if (!showCounter || !task || task->view != TaskMemorizeKeyVerse::View::Default) return;
    const float need = counterRoom - diffAreas;
    if (need <= 0.0f) return;
    const auto shrinkTop = [](engine::Object& area, float by)
    {
        if (auto* sprite = area.GetComponent<PelSprite>())
            sprite->SetSize({sprite->Size().x, sprite->Size().y - by});
        if (auto* box = area.GetComponent<engine::BoxCollider>()) box->size.y -= by;
        const engine::Vec3 at = area.LocalPosition();
        area.SetLocalPosition({at.x, at.y - by / 2.0f, at.z});
    };
    // The board gives up at most `boardRoom`: below that its letters no longer fit. The rest
    // comes off the top of a keyboard area right below it, into which the board moves down.
    const float fromBoard = std::min(need, boardRoom);
    const float rest = need - fromBoard;
    const bool work2Below = rest > 0.0f && work2 && work2->Parent() == work->Parent() &&
                            work2->LocalPosition().y < work->LocalPosition().y &&
                            SizeOf(work2).y > 2.0f * rest;
    shrinkTop(*work, work2Below ? fromBoard : need);
    if (!work2Below) return;
    const engine::Vec3 at = work->LocalPosition();
    work->SetLocalPosition({at.x, at.y - rest, at.z});
    shrinkTop(*work2, rest);
}

void TaskMemorizeBaseScript::ExtendKeyboardAreaToBar()
{
    // The coloured keyboard and, with the new navigation, whose done panel lies on the bar, the
    // letter grid take the room down to the bar; the older done panel stands higher and would
    // cover the grid's lowest rows.
    const bool keyboard = task && task->view == TaskMemorizeKeyVerse::View::Default;
    const bool grid = PelluviaController::IsNewNavi && BoardView() == TextByLetters::viewPhrase;
    if ((!keyboard && !grid) || !work2) return;
    auto* box = work2->GetComponent<engine::BoxCollider>();
    if (!box) return;
    const float barTop = -PelluviaController::ScreenHeight / 2.0f + PelluviaController::NaviBarHeight() +
                         PelluviaController::padding;
    const engine::Vec3 centre = work2->Position();
    const float top = centre.y + box->size.y / 2.0f;
    const float grow = centre.y - box->size.y / 2.0f - barTop;
    if (grow <= 0.0f || top <= barTop) return;
    box->size.y += grow;
    if (auto* sprite = work2->GetComponent<PelSprite>()) sprite->SetSize({sprite->Size().x, box->size.y});
    work2->SetPosition({centre.x, top - box->size.y / 2.0f, centre.z});
}

void TaskMemorizeBaseScript::CheckAllWords(bool loading)
{
    int found = 0;
    for (int w = 0; w < static_cast<int>(verseWords.size()); ++w)
        if (WordFound(w)) ++found;
    SetSelectedAnswCount(found);
    if (found == static_cast<int>(verseWords.size()))
        Finish(loading);
    else
        NotifyOnNewAnswerGiven(false, loading);
}

void TaskMemorizeBaseScript::LoadResult()
{
    if (BoardView() != TextByLetters::viewDefault && !storedText.empty())
    {
        // One stored character per visible cell: a word whose cells all hold a letter was found.
        std::vector<char16_t> perCell(Board()->verseLettersObjs.size(), u'_');
        std::size_t k = 0;
        for (std::size_t i = 0; i < perCell.size() && k < storedText.size(); ++i)
        {
            const engine::Object* object = Board()->verseLettersObjs[i].Get();
            const auto* renderer = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
            if (!renderer || !renderer->Enabled()) continue;
            perCell[i] = storedText[k++];
        }
        for (int w = 0; w < static_cast<int>(verseWords.size()); ++w)
        {
            bool all = true;
            for (int index : verseWords[static_cast<std::size_t>(w)].cells)
                all = all && perCell[static_cast<std::size_t>(index)] != u'_';
            if (all) MarkWordFound(w, false);
        }
    }
    OnCreateVerseLetters();
    if (TextByLetters* b = Board()) b->SetFlyTargets(coloredLettersObjs);
    CheckAllWords(true);
}

void TaskMemorizeBaseScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded() || !currentTask) return;
    const TextByLetters* b = board.Get();
    // Before the fly-in has begun nothing was played.
    if (!b || b->isAnimationRun) return;
    auto saved = std::make_unique<TaskMemorizeKeyVerseResult>(currentTask->taskId);
    saved->text = b->CreateResultStr();
    saved->additionalPoints = additionalPoints;
    saved->currentBestResult = CurrentBestResult();
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
