#include "tasks/words/TaskRevealTextScript.h"

#include "app/Dbg.h"
#include "content/LessonResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/tasks/TaskFindWords.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/WordTiles.h"
#include "ui/ClickSounds.h"
#include "ui/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

bool TaskRevealTextScript::Bind(Task& model)
{
    task = dynamic_cast<TaskFindWords*>(&model);
    if (!task) return false;
    rows = task->fieldRowNum;
    cols = task->fieldColNum;
    if (rows < 1 || cols < 1 || rows > FindWordsLetterGrid::maxSide || cols > FindWordsLetterGrid::maxSide ||
        task->matrix.size() < static_cast<std::size_t>(rows * cols))
    {
        Dbg::LogWarning("TaskRevealText: the pattern does not fill the grid, quiting");
        return false;
    }
    if (std::none_of(task->matrix.begin(), task->matrix.end(), [](bool dotted) { return dotted; }))
    {
        Dbg::LogWarning("TaskRevealText: the pattern has no dotted box, quiting");
        return false;
    }
    allowedMistakesNumber = std::clamp(3 - Settings::LevelOfDifficulty(), 0, 3);
    return true;
}

bool TaskRevealTextScript::IsDotted(int box) const
{
    return task && box >= 0 && box < rows * cols && task->matrix[static_cast<std::size_t>(box)];
}

engine::Object* TaskRevealTextScript::Box(int box) const
{
    if (box < 0 || box >= static_cast<int>(boxes.size())) return nullptr;
    return boxes[static_cast<std::size_t>(box)];
}

bool TaskRevealTextScript::Build(std::vector<Task::Area>& areas)
{
    if (const Task::Area* area = FindArea(areas, "work"))
    {
        boxColor = WordTiles::Or(area->itemsBgColor, boxColor);
        litColor = WordTiles::Or(area->selectedItemsBgColor, litColor);
        dotColor = WordTiles::Or(area->itemsFontColor, dotColor);
    }
    // The grid takes both work areas when there are two: the minimap is not drawn.
    const engine::Vec2 workSize = SizeOf(work);
    float top = work->Position().y + workSize.y / 2.0f;
    float bottom = work->Position().y - workSize.y / 2.0f;
    if (work2) bottom = std::min(bottom, work2->Position().y - SizeOf(work2).y / 2.0f);
    const engine::Vec2 size{workSize.x * 0.95f, (top - bottom) * 0.95f};
    cellSize = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    gridObj = &GetWorld().CreateObject("RevealGrid", work);
    engine::Vec3 centre = work->InverseTransformPoint({work->Position().x, (top + bottom) / 2.0f, 0.0f});
    gridObj->SetLocalPosition({centre.x, centre.y, -1.0f});
    lit.assign(static_cast<std::size_t>(rows * cols), false);
    boxes.assign(lit.size(), nullptr);
    for (int box = 0; box < rows * cols; ++box)
    {
        engine::Object* tile = WordTiles::Tile(
            *gridObj,
            "gridLetter_" + std::to_string(box % cols) + ":" + std::to_string(rows - 1 - box / cols),
            {cellSize * 0.9f, cellSize * 0.9f}, IsDotted(box) ? u"\u2022" : u"", boxColor, dotColor, 60.0f);
        if (!tile) continue;
        const float x = (static_cast<float>(box % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(box / cols)) * cellSize;
        tile->SetLocalPosition({x, y, -1.0f});
        boxes[static_cast<std::size_t>(box)] = tile;
    }
    return true;
}

int TaskRevealTextScript::BoxAt(engine::Vec3 world) const
{
    if (!gridObj || cellSize <= 0.0f) return -1;
    const engine::Vec3 local = gridObj->InverseTransformPoint(world);
    const int c = static_cast<int>(std::lround(local.x / cellSize + static_cast<float>(cols - 1) / 2.0f));
    const int r = static_cast<int>(std::lround(static_cast<float>(rows - 1) / 2.0f - local.y / cellSize));
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    return r * cols + c;
}

void TaskRevealTextScript::Light(int box, bool value)
{
    lit[static_cast<std::size_t>(box)] = value;
    if (engine::Object* tile = Box(box)) WordTiles::SetColor(*tile, value ? litColor : boxColor);
}

void TaskRevealTextScript::DarkenMistakes()
{
    for (int box = 0; box < rows * cols; ++box)
        if (lit[static_cast<std::size_t>(box)] && !IsDotted(box)) Light(box, false);
}

bool TaskRevealTextScript::CheckAllCorrect(bool loading)
{
    int mistakes = 0;
    int litDots = 0;
    int dots = 0;
    for (int box = 0; box < rows * cols; ++box)
    {
        if (IsDotted(box)) ++dots;
        if (!lit[static_cast<std::size_t>(box)]) continue;
        if (IsDotted(box))
            ++litDots;
        else
            ++mistakes;
    }
    SetSelectedAnswCount(dots > 0 ? litDots * (currentTask ? currentTask->AnswerStarsCount() : 1) / dots : 0);
    if (litDots < dots || mistakes > allowedMistakesNumber)
    {
        NotifyOnNewAnswerGiven(false, loading);
        return false;
    }
    Solved();
    Finish(loading);
    return true;
}

void TaskRevealTextScript::Solved()
{
    stroke = false;
    for (int box = 0; box < rows * cols; ++box)
    {
        engine::Object* tile = Box(box);
        if (!tile) continue;
        if (IsDotted(box))
        {
            WordTiles::SetText(*tile, u"");
            WordTiles::SetColor(*tile, litColor);
        }
        else
            WordTiles::SetColor(*tile, engine::Color{boxColor.r, boxColor.g, boxColor.b, 0.0f});
    }
}

void TaskRevealTextScript::OnFrame()
{
    if (InputS::GetMouseButtonDown(0)) stroke = BoxAt(PointerWorld()) >= 0;
    if (stroke && InputS::GetMouseButton(0))
    {
        const int box = BoxAt(PointerWorld());
        if (box >= 0 && !lit[static_cast<std::size_t>(box)])
        {
            Light(box, true);
            if (!IsDotted(box)) ClickSounds::Play(ClickSound::PenScratch);
            if (CheckAllCorrect(false))
            {
                SaveResult();
                return;
            }
        }
    }
    if (stroke && InputS::GetMouseButtonUp(0))
    {
        stroke = false;
        DarkenMistakes();
        // Checked again: the last dotted box may have lit with too many mistakes.
        if (CheckAllCorrect(false)) SaveResult();
    }
}

bool TaskRevealTextScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    // One stroke over the dotted boxes still dark, row by row, each run drawn left to right.
    std::vector<engine::Vec3> path;
    for (int box = 0; box < rows * cols; ++box)
        if (IsDotted(box) && !lit[static_cast<std::size_t>(box)] && Box(box))
        {
            path.push_back(Box(box)->Position());
            if (path.size() >= 12) break;
        }
    if (path.empty())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    // Jumps between separated boxes would light the boxes between them: the hand lifts there.
    const int first = BoxAt(path.front());
    std::vector<engine::Vec3> run{path.front()};
    int last = first;
    for (std::size_t k = 1; k < path.size(); ++k)
    {
        const int box = BoxAt(path[k]);
        const bool neighbour = std::abs(box / cols - last / cols) + std::abs(box % cols - last % cols) == 1;
        if (!neighbour) break;
        run.push_back(path[k]);
        last = box;
    }
    if (hand) hand->AnimHelperPath(run, true, HandHelper::LessIfTest(0.25f));
    return true;
}

std::string TaskRevealTextScript::Selections() const
{
    std::string selections;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c)
            selections.push_back(lit[static_cast<std::size_t>(r * cols + c)] ? 'x' : '.');
    return selections;
}

void TaskRevealTextScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("No current task, can't save result");
        return;
    }
    auto saved = std::make_unique<TaskFindWordsResult>(task->taskId);
    saved->selections = engine::Utf::ToUtf16(Selections());
    SaveCurrentResult(std::move(saved));
}

void TaskRevealTextScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    if (!stored || !stored->selections || stored->selections->empty()) return;
    const std::u16string& s = *stored->selections;
    for (std::size_t k = 0; k < s.size() && k < lit.size(); ++k)
    {
        const int r = rows - 1 - static_cast<int>(k) / cols;
        const int c = static_cast<int>(k) % cols;
        Light(r * cols + c, s[k] == u'x');
    }
    CheckAllCorrect(true);
}

} // namespace pelluvia
