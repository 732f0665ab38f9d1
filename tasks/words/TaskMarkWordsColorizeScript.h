#pragma once

#include "tasks/words/TaskMarkWordsScript.h"

#include <vector>

namespace pelluvia
{

// The colour view of the mark-words task: the answers stand as outlined, empty letters, and the
// child paints them letter by letter (a tap or a stroke) with the paint chosen in "work2". An
// answer whose letters are all painted earns 10 diamonds once; the task is done when every
// letter of every answer is painted.
class TaskMarkWordsColorizeScript final : public TaskMarkWordsScript
{
public:
    static constexpr int diamondsPerAnswer = 10;

    bool TapPiece(int piece) override;
    // Chooses the paint of that index.
    void ChoosePaint(int index);
    int PaintIndex() const { return paintIndex; }
    engine::Object* PaintObj(int index) const;
    static engine::Color PaintColor(int index);
    static constexpr int paintCount = 6;

protected:
    bool SplitLetters() const override { return true; }
    void BuildExtras(std::vector<Task::Area>& areas) override;
    void OnPressElsewhere(engine::Vec3 world) override;
    void OnFrame() override;
    bool HandStep() override;
    void LoadResult() override;

private:
    void ShowLetter(int piece);
    bool GroupPainted(int group) const;

    std::vector<engine::Object*> paints;
    std::vector<bool> groupPaid;
    int paintIndex = 0;
    bool stroke = false;
};

} // namespace pelluvia
