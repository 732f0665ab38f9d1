#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>

namespace pelluvia
{

class AnswerItems;
class Lesson;
class Task;

// Puts a task's answer-stars row on a background sprite of the pull-down panel (sizes in scene
// units). Present only where a background carries it; without a row the requests do nothing.
class ThumbBackGrdHelper final : public PelluviaBehaviour
{
public:
    // The lesson scene's task at taskIdx and the background's size.
    void Init(int taskIdx, engine::Vec2 backGrdSize);
    void SetActiveAnswersObj(bool value);
    void CreateThumbnailAnswerItem();
    // Rebuilds the row for t's star count when t is another task, then RefreshAnwrItemsSelected.
    void RefreshAnwrItemsSelected1(bool isDone, Task* t);
    // The selected answer stars of t's stored result (nothing for null t).
    void RefreshAnwrItemsSelected(bool isDone, Task* t);
    void SetAnswerCorrect(int correctAnswerCount);
    AnswerItems* GetAnswerItems() const { return answerItems.Get(); }

private:
    engine::Vec2 dimensions{0.0f};
    Task* task = nullptr;
    std::shared_ptr<Lesson> _lesson;
    engine::Handle<AnswerItems> answerItems;
    float answerAreaHeight = 0.0f;
    int itemSelectedCount = 0;
    int itemSelectedCountPrev = -1;
    Task* taskLast = nullptr;
};

} // namespace pelluvia
