#include "content/TaskChooseAnswersBehaviour.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskChatTypes.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

void TaskChooseAnswersBehaviour::Init()
{
    auto* model = dynamic_cast<TaskChooseAnswers*>(CurrentTask());
    if (model && model->view == TaskChooseAnswers::View::Chat) FillChatItems(*model);
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskChooseAnswersBehaviour::ScreenFor(const TaskChooseAnswers& t)
{
    using View = TaskChooseAnswers::View;
    const auto screen = [](std::string screenClass)
    { return ScreenChoice::WithScreen(std::move(screenClass), "TaskChooseAnswers"); };
    switch (t.view)
    {
    case View::AudioStory:
    case View::Music:
        return screen("MusicScene");
    case View::Chat:
        return ScreenChoice::WithScreen("TaskChatScript", "TaskChooseAnswers",
                                        static_cast<int>(TaskChatTypes::ChatType::ChooseAnswer));
    case View::Carousel:
        return screen("TaskChooseAnswersCarouselScript");
    case View::Drop:
        return screen("TaskChooseAnswersDropScript");
    case View::Images:
        return screen("TaskChooseAnswersImagesScript");
    case View::ImagePairs:
        return screen("TaskChooseAnswersImagePairsScript");
    case View::Opposites:
        return ScreenChoice::FromTemplate("Prefabs/Tasks/ChooseAnswers/TaskChooseAnswersOpposites",
                                          "TaskChooseAnswers");
    case View::PositionedButtons:
        return ScreenChoice::FromTemplate("Prefabs/Tasks/ChooseAnswers/TaskChooseAnswersPositionedButtons",
                                          "TaskChooseAnswers");
    case View::Shop:
        return screen("ShopScene");
    case View::Snake:
        return screen("TaskSnakeScript");
    case View::Sort:
        return screen("TaskSortScript");
    case View::Toggle:
        return screen("TaskChooseAnswersToggleScript");
    case View::UserInfo:
        return screen("UserInfoScript");
    case View::Video:
        return screen("VideoScene");
    case View::Default:
    case View::Bubble:
        break;
    }
    return screen("TaskChooseAnswersDefaultScript");
}

void TaskChooseAnswersBehaviour::FillChatItems(TaskChooseAnswers& t)
{
    t.chooseItems.clear();
    for (const Answer& answer : t.answers)
    {
        engine::Color colour{0.0f, 0.0f, 0.0f, 0.0f};
        std::string first;
        for (const std::string& piece : TaskJson::Split(answer.itemBgColor, ';'))
        {
            const std::vector<std::string> parts = TaskJson::Split(piece, ',');
            if (!parts.empty())
            {
                first = parts[0];
                break;
            }
        }
        if (!first.empty()) colour = ColorUtils::HexToColor(first, std::to_string(t.taskId));
        ChooseItem item(answer.id, answer.text, answer.isCorrect, colour, "");
        if (!answer.imagePaths.empty())
        {
            item.imagePath = answer.imagePaths[0];
            if (!answer.imageTexts.empty()) item.imageText = answer.imageTexts[0];
        }
        t.chooseItems.push_back(std::move(item));
    }
}

} // namespace pelluvia
