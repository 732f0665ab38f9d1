#include "tasks/words/TaskFindWordsScript.h"

#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/ColorUtils.h"
#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/tasks/TaskFindWords.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Anchor.h"
#include "engine/render/Color32.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace pelluvia
{

bool TaskFindWordsScript::Bind(Task& model)
{
    task = dynamic_cast<TaskFindWords*>(&model);
    if (!task) return false;
    if (task->wordsDescription.empty())
    {
        Dbg::LogWarning("No wordsDescription text! , quiting");
        return false;
    }
    const long long cells = static_cast<long long>(task->fieldRowNum) * task->fieldColNum;
    if (task->fieldRowNum < 1 || task->fieldColNum < 1 ||
        static_cast<long long>(task->letters.size()) < cells)
    {
        Dbg::LogWarning("There are empty rows or columns! , quiting");
        return false;
    }
    if (task->fieldRowNum > FindWordsLetterGrid::maxSide || task->fieldColNum > FindWordsLetterGrid::maxSide)
    {
        Dbg::LogWarning("TaskFindWords: a grid of " + std::to_string(task->fieldRowNum) + " x " +
                        std::to_string(task->fieldColNum) + " letters is too large, quiting");
        return false;
    }
    // The description's bracketed words are the words to find, upper case, in text order; a
    // word in several brackets is found once for all of them.
    for (std::u16string& word : TextWithMissingWords::ProcessMissingWords(task->wordsDescription).words)
        if (std::none_of(gridWords.begin(), gridWords.end(),
                         [&](const GridWord& w) { return w.word == word; }))
        {
            std::u16string letters = EngineExtension::ToUpperS(LetterForms::Base(word));
            gridWords.push_back({std::move(word), std::move(letters), {}, false});
        }
    if (gridWords.empty())
    {
        Dbg::LogWarning("TaskFindWords: the description has no words to find, quiting");
        return false;
    }
    return true;
}

namespace
{

// Moves the edge between `upper` and `lower` (built areas with box colliders, `lower` right
// below) down by `share` of lower's height, resizing their plates; false without both boxes.
bool LowerTheEdge(engine::Object& upper, engine::Object& lower, float share)
{
    auto* upperBox = upper.GetComponent<engine::BoxCollider>();
    auto* lowerBox = lower.GetComponent<engine::BoxCollider>();
    if (!upperBox || !lowerBox) return false;
    const float moved = lowerBox->size.y * share;
    for (auto [area, box, grow] : {std::tuple{&upper, upperBox, moved}, std::tuple{&lower, lowerBox, -moved}})
    {
        const engine::Vec3 at = area->LocalPosition();
        area->SetLocalPosition({at.x, at.y - moved / 2.0f, at.z});
        box->size.y += grow;
        if (auto* plate = area->GetComponent<PelSprite>()) plate->SetSize({plate->Size().x, box->size.y});
    }
    return true;
}

// Moves the lower edge of `area` (a built area with a box collider) down to world y `bottom`,
// its top kept, resizing its plate; false without a box or when the edge lies lower already.
bool ReachDown(engine::Object& area, float bottom)
{
    auto* box = area.GetComponent<engine::BoxCollider>();
    if (!box) return false;
    const float grow = area.Position().y - box->size.y / 2.0f - bottom;
    if (grow <= 0.0f) return false;
    const engine::Vec3 at = area.LocalPosition();
    area.SetLocalPosition({at.x, at.y - grow / 2.0f, at.z});
    box->size.y += grow;
    if (auto* plate = area.GetComponent<PelSprite>()) plate->SetSize({plate->Size().x, box->size.y});
    return true;
}

} // namespace

bool TaskFindWordsScript::Build(std::vector<Task::Area>& areas)
{
    // The enlarged-letter bubble the grid shows over the far end of a selection.
    LetterZoom::CreateGObj(&GetObject());
    if (const Task::Area* area = FindArea(areas, "work"))
    {
        letterItemColor = WordTiles::Or(area->itemsBgColor, letterItemColor);
        letterSelectItemColor = WordTiles::Or(area->selectedItemsBgColor, letterSelectItemColor);
        letterDoubleSelectItemColor =
            WordTiles::Or(area->selectedItemsFontColor, letterDoubleSelectItemColor);
        letterFontColor = WordTiles::Or(area->fontColor, letterFontColor);
        letterHintColor = WordTiles::Or(area->itemsFontEffectColor, letterHintColor);
    }
    // The default areas give the grid a strip a third of the screen high over as much room for
    // the description: the grid takes all of that room the description's lines leave. The lines
    // grow as large as the room the grid's square cells leave over them allows, or a small share
    // of the whole, so that a phone's small screen still shows them large enough to read; at
    // their least size they always fit.
    if (work2 && TaskAreasLayout::AreDefaults(task->areas))
    {
        // The defaults end short of the bar; the description's strip reaches down to it.
        ReachDown(*work2, -PelluviaController::ScreenHeight / 2.0f + PelluviaController::NaviBarHeight() +
                              PelluviaController::padding);
        const Task::Area* area = FindArea(areas, "work2");
        const float room = SizeOf(work2).y;
        const float width = area ? SizeOf(work2).x - PelluviaController::ScreenWidth *
                                                         ShownDescriptionPaddingX(*area) / 100.0f
                                 : 0.0f;
        const float margin = descriptionMargin * PelluviaController::padding;
        const float joint = room + SizeOf(work).y;
        const int rows = std::max(task->fieldRowNum, 1);
        const int cols = std::max(1, FindWordsLetterGrid::ColumnCount(task->letters, rows));
        const float gridNeed = SizeOf(work).x * static_cast<float>(rows) / static_cast<float>(cols);
        const float budget = std::max(joint - gridNeed, descriptionShareMax * joint) - margin;
        const float scale = TextWithMissingWords::FittingScale(*work2, task->wordsDescription, width, budget);
        const float lines =
            area ? TextWithMissingWords::TextHeight(*work2, task->wordsDescription, width, scale) : 0.0f;
        if (room > 0.0f && lines > 0.0f)
            LowerTheEdge(*work, *work2, std::clamp(1.0f - (lines + margin) / room, 0.0f, 0.9f));
    }
    const bool angled = task->view == TaskFindWords::View::FindWordsAngled;
    const engine::Vec2 size = SizeOf(work) * 0.95f;
    if (!grid.Build(*work, size, task->fieldRowNum, EngineExtension::ToUpperS(task->letters), letterItemColor,
                    letterFontColor, angled))
        return false;
    grid.SetMarkColors(letterSelectItemColor, letterDoubleSelectItemColor);
    if (const engine::Object* gridObj = grid.GridObject())
    {
        const float p = PelluviaController::padding;
        const engine::Vec2 plateSize{grid.CellSize() * static_cast<float>(grid.Cols()) + p,
                                     grid.CellSize() * static_cast<float>(grid.Rows()) + p};
        if (engine::Object* plate = TaskUtils::CreatePanel(
                work, gridObj->LocalPosition() + engine::Vec3{0.0f, 0.0f, 0.5f}, plateSize))
        {
            plate->SetName("GridPlate");
            if (auto* sprite = plate->GetComponent<PelSprite>()) sprite->SetColor(gridPlateColor);
        }
    }
    // Each word's tiles: from its model position in the straight view, searched when angled.
    for (GridWord& word : gridWords)
    {
        const FwWord* model = nullptr;
        for (const FwWord& w : task->words)
            if (EngineExtension::ToUpperS(LetterForms::Base(w.word)) == word.letters) model = &w;
        if (!angled && model)
            word.cells = CheckAllDirection(grid.Letters(), grid.Rows(), grid.Cols(), model->posRow - 1,
                                           model->posCol - 1, word.letters);
        else
            word.cells = grid.Search(word.letters);
        // A word of one letter has no run to check from its position: it keeps no cells and is
        // found by a tap on any tile holding its letter, so one must hold it.
        const bool oneLetter =
            !angled && model && word.letters.size() == 1 && !grid.Search(word.letters).empty();
        // The angled stroke follows rows and columns only, so a word its position spells
        // otherwise (on a diagonal) could never be drawn: it is given, typed into its boxes from
        // the start, its tiles shown as found. A word the grid does not spell at all is refused.
        if (word.cells.empty() && angled && model)
        {
            word.cells = CheckAllDirection(grid.Letters(), grid.Rows(), grid.Cols(), model->posRow - 1,
                                           model->posCol - 1, word.letters);
            if (!word.cells.empty())
            {
                Dbg::LogWarning("TaskFindWords: the word \"" + engine::Utf::ToUtf8(word.word) +
                                "\" is spelled only on a diagonal, which no stroke draws; it is given");
                word.found = true;
                word.given = true;
                continue;
            }
        }
        if (word.cells.empty() && !oneLetter)
        {
            Dbg::LogWarning("TaskFindWords: the word \"" + engine::Utf::ToUtf8(word.word) +
                            "\" is not spelled in the grid, quiting");
            return false;
        }
    }
    if (const Task::Area* area = FindArea(areas, "work2"); area && work2) SetDescription(*area);
    return true;
}

std::vector<int> TaskFindWordsScript::CheckAllDirection(std::u16string_view letters, int rows, int cols,
                                                        int row, int col, std::u16string_view word)
{
    if (letters.size() < static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) || word.size() < 2 ||
        row < 0 || col < 0 || row >= rows || col >= cols)
        return {};
    // Rising then falling column along the row, rising then falling row along the column, then
    // the diagonals: up-right, up-left, down-right, down-left.
    constexpr int directions[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const auto& d : directions)
        if (std::vector<int> cells =
                FindWordsLetterGrid::StraightRun(letters, rows, cols, row, col, word, d[0], d[1], 1);
            !cells.empty())
            return cells;
    return {};
}

float TaskFindWordsScript::DescriptionPaddingX(const Task::Area& area)
{
    return std::clamp(area.itemsPadding.x == 0.0f ? 8.0f : area.itemsPadding.x, 0.0f, 20.0f);
}

float TaskFindWordsScript::ShownDescriptionPaddingX(const Task::Area& area) const
{
    const float padding = DescriptionPaddingX(area);
    const float screen = PelluviaController::ScreenWidth;
    if (!work2 || screen <= PelluviaController::ScreenHeight || !TaskAreasLayout::AreDefaults(task->areas))
        return padding;
    return std::max(padding, 100.0f * (SizeOf(work2).x - descriptionMeasure * screen) / screen);
}

void TaskFindWordsScript::SetDescription(const Task::Area& area)
{
    work2->SetLocalPosition({work2->LocalPosition().x, work2->LocalPosition().y, -1.0f});
    const engine::Color link = area.itemsFontEffectColor;
    const bool linkSet = link.r != 0.0f || link.g != 0.0f || link.b != 0.0f || link.a != 0.0f;
    const std::string linkHex = linkSet ? ColorUtils::ColorToHex(engine::Color32::From(link)) : std::string();
    const float paddingX = ShownDescriptionPaddingX(area);
    // Under the grid of the default areas the description stands centred, as the grid does.
    const int alignment = TaskAreasLayout::AreDefaults(task->areas)
                              ? static_cast<int>(engine::Anchor::UpperCenter)
                              : area.itemsAlignment;
    TextWithMissingWords* made =
        TextWithMissingWords::CreateInstance(work2, task->wordsDescription, true, paddingX, alignment,
                                             linkHex, area.fontColor, task->showFirstLetter, task->showWords);
    if (!made) return;
    textWithMissingWords = *made;
    if (task->view == TaskFindWords::View::FindWordsAngled)
        task->SetAnswerStarsCount(static_cast<int>(gridWords.size()));
    made->SubscribOnStartTypeEffect(*this, [this] { OnStartType(); });
    made->SubscribOnEndTypeEffect(*this, [this] { OnEndType(); });
}

void TaskFindWordsScript::OnStartType()
{
    // The answer counts as soon as its word starts to be typed.
    SetCorrectnessTimer();
    CheckAllCorrect(false);
    isAnswerAnimationPlaying = true;
}

void TaskFindWordsScript::OnEndType()
{
    TextWithMissingWords* words = Description();
    if (!isCorrectAllAnswers && words) words->SetWordDescrPositionInVisibleArea();
    StopHintHelper();
    isAnswerAnimationPlaying = words && words->IsTyping();
}

bool TaskFindWordsScript::IsTyping() const
{
    const TextWithMissingWords* words = Description();
    return words && words->IsTyping();
}

void TaskFindWordsScript::Update()
{
    WordsTaskScript::Update();
    if (IsPaused() || !IsLoaded()) return;
    if (TextWithMissingWords* words = Description()) words->UpdateScroll();
}

bool TaskFindWordsScript::Accept()
{
    const std::u16string text = grid.SelectedText();
    std::u16string reversed(text.rbegin(), text.rend());
    for (GridWord& word : gridWords)
    {
        if (word.found || (word.letters != text && word.letters != reversed)) continue;
        word.found = true;
        grid.StoreLastSelectionAsWord();
        // The typing's start reports the answer; without a description it is reported here.
        if (!TypeWord(word, isLoadingResult) && !isLoadingResult) CheckAllCorrect(false);
        return true;
    }
    grid.ClearLastSelection(grid.SelectedWordsNum());
    return false;
}

bool TaskFindWordsScript::TypeWord(const GridWord& word, bool atOnce)
{
    TextWithMissingWords* description = Description();
    if (!description) return false;
    const std::vector<std::u16string>& blanks = description->Words();
    const auto blank = std::find(blanks.begin(), blanks.end(), word.word);
    if (blank == blanks.end()) return false;
    description->SetWordDescriptions(static_cast<int>(blank - blanks.begin()), atOnce);
    return true;
}

void TaskFindWordsScript::OnInterruptHelper()
{
    grid.Clear();
}

void TaskFindWordsScript::StartTaskHintsEffect(float)
{
    showWordsCoroutine.Stop();
    showWordsCoroutine = StartRoutine(ShowWordsFirstLetters());
}

engine::Routine TaskFindWordsScript::ShowWordsFirstLetters()
{
    co_await engine::WaitSeconds(0.1f);
    if (!IsDone())
    {
        firstLettersShown = true;
        for (std::size_t i = 0; i < gridWords.size(); ++i)
        {
            const GridWord& word = gridWords[i];
            if (word.found) continue;
            if (word.cells.empty())
                Dbg::LogWarning("!!! ShowWordsFirstLetters ------gridWords[i].cells = null  i = " +
                                std::to_string(i));
            else if (engine::Object* tile = grid.Tile(word.cells.front()))
                WordTiles::FadeText(*tile, WordTiles::TextColor(*tile), letterHintColor, 1.0f);
        }
        co_await engine::WaitSeconds(5.0f);
    }
    firstLettersShown = false;
    for (const GridWord& word : gridWords)
        if (engine::Object* tile = word.cells.empty() ? nullptr : grid.Tile(word.cells.front()))
            WordTiles::FadeText(*tile, WordTiles::TextColor(*tile), letterFontColor, 1.0f);
    showWordsCoroutine = {};
}

bool TaskFindWordsScript::OnLetterGridSelection()
{
    grid.EndDrag();
    if (grid.Selection().empty()) return false;
    // While the hand shows a word as a hint, what its demonstration drags counts for nothing.
    const bool handShowing =
        HandHelper::isAnimation() && HandHelper::IsTaskHelper() && !IsAutoTestingByHelper();
    if (handShowing)
    {
        grid.Clear();
        return false;
    }
    if (!Accept()) return false;
    ClickSounds::Play(ClickSound::XylophoneNote);
    SaveResult();
    return true;
}

void TaskFindWordsScript::CheckAllCorrect(bool loading)
{
    const int found = static_cast<int>(
        std::count_if(gridWords.begin(), gridWords.end(), [](const GridWord& w) { return w.found; }));
    SetSelectedAnswCount(found);
    if (found == static_cast<int>(gridWords.size()))
    {
        if (!IsDone()) Dbg::Log("CheckAllCorrect(): everything is correct, task is done.");
        Finish(loading);
    }
    else
    {
        NotifyOnNewAnswerGiven(false, loading);
        if (loading)
            if (TextWithMissingWords* description = Description())
                description->SetWordDescrPositionInVisibleArea();
    }
}

void TaskFindWordsScript::OnFrame()
{
    const FindWordsLetterGrid::Stroke stroke =
        grid.Track(PointerWorld(), InputS::GetMouseButtonDown(0), InputS::GetMouseButton(0),
                   InputS::GetMouseButtonUp(0));
    if (stroke == FindWordsLetterGrid::Stroke::Released) OnLetterGridSelection();
}

bool TaskFindWordsScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const auto next =
        std::find_if(gridWords.begin(), gridWords.end(), [](const GridWord& w) { return !w.found; });
    if (next == gridWords.end())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    // A word of one letter keeps no cells: the hand shows the first tile holding its letter.
    const std::vector<int> cells =
        next->cells.empty() && next->letters.size() == 1 ? grid.Search(next->letters) : next->cells;
    if (!hand || cells.empty()) return true;
    if (grid.Angled())
    {
        std::vector<engine::Vec3> path;
        for (int cell : cells)
            path.push_back(grid.CellPosition(cell));
        hand->AnimHelperPath(path, true, 0.1f);
        return true;
    }
    // Pressed on the first letter, dragged to the last and back before lifting, so a
    // demonstration selects nothing; the automatic test lifts on the last letter.
    const engine::Vec3 first = grid.CellPosition(cells.front());
    const engine::Vec3 lowered{first.x, first.y - HandHelper::Size().y / 4.0f, first.z};
    hand->AnimHelper(first, grid.CellPosition(cells.back()), lowered,
                     "move1(1.0);down(0.8);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
    return true;
}

std::string TaskFindWordsScript::SelectionCode(const std::vector<int>& cells) const
{
    if (cells.empty()) return {};
    if (!grid.Angled()) return std::to_string(cells.front()) + "," + std::to_string(cells.back());
    std::string code = std::to_string(cells.front());
    for (std::size_t j = 1; j + 1 < cells.size(); ++j)
    {
        const bool rowBefore = cells[j - 1] / grid.Cols() == cells[j] / grid.Cols();
        const bool rowAfter = cells[j] / grid.Cols() == cells[j + 1] / grid.Cols();
        if (rowBefore != rowAfter) code += "-" + std::to_string(cells[j]);
    }
    return code + "-" + std::to_string(cells.back());
}

std::vector<int> TaskFindWordsScript::DecodeSelection(std::string_view code) const
{
    std::vector<int> points;
    std::string number;
    for (char c : std::string(code) + "-")
    {
        if (c >= '0' && c <= '9' && number.size() < 9)
            number.push_back(c);
        else if (c == ',' || c == '-')
        {
            if (number.empty()) return {};
            points.push_back(std::stoi(number));
            number.clear();
        }
        else
            return {};
    }
    const int cells = grid.Rows() * grid.Cols();
    for (int point : points)
        if (point >= cells) return {};
    if (points.empty()) return {};
    std::vector<int> path{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const std::vector<int> run = grid.Line(points[i - 1], points[i]);
        if (run.empty()) return {};
        path.insert(path.end(), run.begin() + 1, run.end());
    }
    return path;
}

void TaskFindWordsScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskFindWordsResult>(task->taskId);
    std::string selections;
    // A given word's tiles are marked again when the screen is built, not stored.
    const auto given = [this](const std::vector<int>& cells)
    {
        return std::any_of(gridWords.begin(), gridWords.end(),
                           [&](const GridWord& w) { return w.given && w.cells == cells; });
    };
    for (const FindWordsLetterGrid::fwWord& found : grid.SelectedWords())
    {
        if (found.cellIdxs.empty() || given(found.cellIdxs)) continue;
        if (!selections.empty()) selections += ";";
        selections += SelectionCode(found.cellIdxs);
    }
    saved->selections = engine::Utf::ToUtf16(selections);
    SaveCurrentResult(std::move(saved));
}

void TaskFindWordsScript::LoadResult()
{
    // The words given from the start stand in their boxes and count, as restored ones do.
    bool given = false;
    for (const GridWord& word : gridWords)
    {
        if (!word.given) continue;
        if (word.cells.size() > 1)
        {
            grid.SetSelection(word.cells);
            grid.StoreLastSelectionAsWord();
        }
        given = TypeWord(word, true) || given;
    }
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    if (stored && stored->selections)
    {
        std::stringstream list(engine::Utf::ToUtf8(*stored->selections));
        std::string code;
        while (std::getline(list, code, ';'))
        {
            const std::vector<int> cells = DecodeSelection(code);
            if (cells.empty()) continue;
            grid.SetSelection(cells);
            if (!Accept()) Dbg::LogWarning("TaskFindWords: stored selection " + code + " dropped");
        }
    }
    else if (!given)
        return;
    CheckAllCorrect(true);
}

} // namespace pelluvia
