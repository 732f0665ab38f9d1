#pragma once

#include "tasks/words/WordsTaskScript.h"

#include <string>
#include <vector>

namespace pelluvia
{

class TaskFindWords;

// The reveal-text screen: a grid of square boxes in "work", the task's pattern marking some with
// a dot. The child paints over the grid; every box touched lights up. Undotted lit boxes are
// mistakes and go dark when the finger lifts. The task is solved when every dotted box is lit
// with no more than 3 - level undotted boxes lit (checked on each newly lit box and again on
// release); the undotted boxes then fade and the hidden text stands. The boxes are saved as "x"
// (lit) or "." per box, bottom row first.
class TaskRevealTextScript final : public WordsTaskScript
{
public:
    void SaveResult() override;

    int AllowedMistakes() const { return allowedMistakesNumber; }
    // Box index: row from the top x columns + column.
    bool IsLit(int box) const { return lit[static_cast<std::size_t>(box)]; }
    bool IsDotted(int box) const;
    engine::Object* Box(int box) const;
    std::string Selections() const;
    // The check after a change; true when solved.
    bool CheckAllCorrect(bool loading);

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    int BoxAt(engine::Vec3 world) const;
    void Light(int box, bool value);
    void DarkenMistakes();
    void Solved();

    TaskFindWords* task = nullptr;
    int rows = 0;
    int cols = 0;
    int allowedMistakesNumber = 0;
    float cellSize = 0.0f;
    std::vector<bool> lit;
    std::vector<engine::Object*> boxes;
    engine::Object* gridObj = nullptr;
    bool stroke = false;
    engine::Color boxColor{0.9f, 0.86f, 0.8f, 1.0f};
    engine::Color dotColor{0.55f, 0.45f, 0.4f, 1.0f};
    engine::Color litColor{0.98f, 0.7f, 0.25f, 1.0f};
};

} // namespace pelluvia
