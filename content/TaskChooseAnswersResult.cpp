#include "content/TaskChooseAnswersResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

TaskChooseAnswersResult::TaskChooseAnswersResult(std::string_view json)
{
    if (const auto doc = JsonUtil::Parse(json))
        if (const Json* ids = JsonUtil::GetArray(*doc, "answer_ids")) answerIds = ResultJson::ReadInts(*ids);
}

Json TaskChooseAnswersResult::ResultKeys() const
{
    Json keys = Json::object();
    keys["answer_ids"] = answerIds ? Json(*answerIds) : Json::array();
    if (playTime > 0.0f) keys["play_time"] = playTime;
    if (playAudioPath && !playAudioPath->empty()) keys["play_audio_path"] = *playAudioPath;
    keys["answers_str"] = ResultJson::Text(answersStr);
    return keys;
}

void TaskChooseAnswersResult::ReadResult(const Json* result)
{
    if (!result || taskId == 0) return;
    if (const Json* ids = JsonUtil::GetArray(*result, "answer_ids"); ids && !ids->empty())
        answerIds = ResultJson::ReadInts(*ids);
    playTime = JsonUtil::GetFloat(*result, "play_time");
    const Json* path = JsonUtil::Find(*result, "play_audio_path");
    if (path && path->is_string()) playAudioPath = path->get<std::string>();
    if (const Json* answers = JsonUtil::Find(*result, "answers_str"); answers && answers->is_string())
        answersStr = ResultJson::ReadText(*result, "answers_str");
}

} // namespace pelluvia
