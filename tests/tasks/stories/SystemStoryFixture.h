#pragma once

#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/storyImage.h"

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace pelluvia::test
{

// Fills `story` as task 1 of `lesson` in a system lesson: no hand helper, no hint panel, laid
// out in the work area "work" (full width, 80 percent of the screen high) under a title area
// "bubble" `titleHeight` percent high, or in the work area alone when `titleHeight` is 0.
inline void MakeSystemStory(TaskAnimatedStory& story, std::shared_ptr<Lesson> lesson,
                            float titleHeight = 0.0f)
{
    story.taskId = 1;
    story.lesson = std::move(lesson);
    story.isShowHandHelper = false;
    story.isBibleHintPanel = false;
    Task::Area work;
    work.areaType = Task::AreaType::Work;
    work.name = "work";
    work.rect = {0.0f, 0.0f, 100.0f, 80.0f};
    story.areas = {work};
    if (titleHeight <= 0.0f) return;
    Task::Area title;
    title.areaType = Task::AreaType::Title;
    title.name = "bubble";
    title.rect = {0.0f, 0.0f, 100.0f, titleHeight};
    story.areas.insert(story.areas.begin(), title);
}

// A text of a system story without a picture: `text`, shown under the app text key `key`.
inline storyImage StoryText(std::string id, std::string key, std::u16string text)
{
    storyImage image;
    image.id = std::move(id);
    image.key = std::move(key);
    image.textContent = std::move(text);
    return image;
}

// Makes `story` the task in play, on `taskObject` and as the current task; the story must
// outlive every screen made on it.
inline void PlayStory(TaskAnimatedStory& story, engine::Object& taskObject)
{
    taskObject.GetComponent<CurrentTask>()->task = &story;
    Task::SetCurrentTask(&story);
}

} // namespace pelluvia::test
