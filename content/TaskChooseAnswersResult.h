#pragma once

#include "content/TaskResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Result of a "choose_answers" task (every view, the snake game, the sort screen, the music
// and video scenes): the chosen answer ids, the playback position and file of a media scene,
// and the screen's own answer text.
class TaskChooseAnswersResult final : public TaskResult
{
public:
    std::optional<std::vector<std::int32_t>> answerIds;
    // Seconds; written only when above 0.
    float playTime = 0.0f;
    std::optional<std::string> playAudioPath;
    std::optional<std::u16string> answersStr;
    // Positions of the chosen answers; memory only, never written.
    std::optional<std::vector<std::int32_t>> answerInxs;

    TaskChooseAnswersResult() = default;
    explicit TaskChooseAnswersResult(int taskId_) : TaskResult(taskId_) {}
    TaskChooseAnswersResult(int taskId_, std::vector<std::int32_t> answerIds_)
        : TaskResult(taskId_), answerIds(std::move(answerIds_))
    {
    }
    // Reads only a top-level "answer_ids" array of the text; sets no task id.
    explicit TaskChooseAnswersResult(std::string_view json);

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
