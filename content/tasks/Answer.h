#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

class TaskChooseAnswers;

// One answer of a choose-answers task.
class Answer final : public TaskPart
{
public:
    Answer() = default;
    // Reads one entry of "answers"; the task's view must already be known.
    Answer(TaskChooseAnswers* owner, const engine::Json& node);

    int id = 0;
    bool isCorrect = false;
    // The lesson jumps to that task when this answer is chosen; -1 for none.
    int gotoTaskId = -1;
    std::u16string text;
    // Positioned-buttons view: "left" or "right", and the offset.
    std::string buttonPosition;
    float buttonOffset = 0.0f;
    // One slot per picture; skipped pictures leave empty slots.
    std::vector<std::u16string> imageTexts;
    std::vector<std::string> imagePaths;
    std::string imageSoundPath;
    // Made from music-scene data without audio of its own.
    bool isDefaultAudio = false;
    std::string imageVideoUrl;
    // A hex colour as written (the chat view reads the first of several).
    std::string itemBgColor;
    std::string bgImagePath;
    bool isPreferred = false;
    // Language codes the answer applies to; none means every language.
    std::optional<std::vector<std::string>> lgTags;
};

} // namespace pelluvia
