#include "content/tasks/TaskRegistry.h"

#include "content/tasks/TaskAnimatedStoryBehaviour.h"
#include "content/tasks/TaskAnimationBehaviour.h"
#include "content/tasks/TaskAudioBehaviour.h"
#include "content/tasks/TaskBubbleBehaviour.h"
#include "content/tasks/TaskChooseAnswersBehaviour.h"
#include "content/tasks/TaskClassifyBehaviour.h"
#include "content/tasks/TaskColorizeImageBehaviour.h"
#include "content/tasks/TaskColorizePhraseBehaviour.h"
#include "content/tasks/TaskCrosswordBehaviour.h"
#include "content/tasks/TaskDrawImageBehaviour.h"
#include "content/tasks/TaskDummyBehaviour.h"
#include "content/tasks/TaskErrorBehaviour.h"
#include "content/tasks/TaskFillBlanksBehaviour.h"
#include "content/tasks/TaskFindWordsBehaviour.h"
#include "content/tasks/TaskFirstLetterBehaviour.h"
#include "content/tasks/TaskImageBehaviour.h"
#include "content/tasks/TaskInputTextBehaviour.h"
#include "content/tasks/TaskKeyPhraseBehaviour.h"
#include "content/tasks/TaskMapBehaviour.h"
#include "content/tasks/TaskMarkWordsBehaviour.h"
#include "content/tasks/TaskMatchBehaviour.h"
#include "content/tasks/TaskMemorizeKeyVerseBehaviour.h"
#include "content/tasks/TaskMiniGameBehaviour.h"
#include "content/tasks/TaskSlideshowBehaviour.h"
#include "content/tasks/TaskSortBehaviour.h"
#include "content/tasks/TaskTextsMapBehaviour.h"
#include "content/tasks/TaskUnjumbleBehaviour.h"
#include "content/tasks/TaskVideoBehaviour.h"
#include "content/tasks/TaskWriteFirstLetterBehaviour.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskAnimation.h"
#include "content/tasks/TaskAudio.h"
#include "content/tasks/TaskBubble.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskClassify.h"
#include "content/tasks/TaskColorizeImage.h"
#include "content/tasks/TaskColorizePhrase.h"
#include "content/tasks/TaskCrossword.h"
#include "content/tasks/TaskDrawImage.h"
#include "content/tasks/TaskDummy.h"
#include "content/tasks/TaskError.h"
#include "content/tasks/TaskFillBlanks.h"
#include "content/tasks/TaskFinalScreen.h"
#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskFirstLetter.h"
#include "content/tasks/TaskImage.h"
#include "content/tasks/TaskInputText.h"
#include "content/tasks/TaskKeyPhrase.h"
#include "content/tasks/TaskMap.h"
#include "content/tasks/TaskMarkWords.h"
#include "content/tasks/TaskMatch.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "content/tasks/TaskMiniGame.h"
#include "content/tasks/TaskSeaBattle.h"
#include "content/tasks/TaskSlideshow.h"
#include "content/tasks/TaskSort.h"
#include "content/tasks/TaskTextsMap.h"
#include "content/tasks/TaskUnjumble.h"
#include "content/tasks/TaskVideo.h"
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/TaskWriteFirstLetter.h"

#include <string>

#include "engine/core/Object.h"

namespace pelluvia
{

namespace
{
template <class T>
TaskBehaviour& Add(engine::Object& target)
{
    return target.AddComponent<T>();
}
} // namespace

const engine::ClassRegistry<Task>& TaskRegistry::Models()
{
    static const engine::ClassRegistry<Task> models = []
    {
        engine::ClassRegistry<Task> registry;
        registry.Register<Task>(std::string(Task::classNamePrefix));
        registry.Register<TaskAnimatedStory>(std::string(Task::classNamePrefix) + "AnimatedStory");
        registry.Register<TaskAnimation>(std::string(Task::classNamePrefix) + "Animation");
        registry.Register<TaskAudio>(std::string(Task::classNamePrefix) + "Audio");
        registry.Register<TaskBubble>(std::string(Task::classNamePrefix) + "Bubble");
        registry.Register<TaskChooseAnswers>(std::string(Task::classNamePrefix) + "ChooseAnswers");
        registry.Register<TaskClassify>(std::string(Task::classNamePrefix) + "Classify");
        registry.Register<TaskColorizeImage>(std::string(Task::classNamePrefix) + "ColorizeImage");
        registry.Register<TaskColorizePhrase>(std::string(Task::classNamePrefix) + "ColorizePhrase");
        registry.Register<TaskCrossword>(std::string(Task::classNamePrefix) + "Crossword");
        registry.Register<TaskDrawImage>(std::string(Task::classNamePrefix) + "DrawImage");
        registry.Register<TaskDummy>(std::string(Task::classNamePrefix) + "Dummy");
        registry.Register<TaskError>(std::string(Task::classNamePrefix) + "Error");
        registry.Register<TaskFillBlanks>(std::string(Task::classNamePrefix) + "FillBlanks");
        registry.Register<TaskFinalScreen>(std::string(Task::classNamePrefix) + "FinalScreen");
        registry.Register<TaskFindWords>(std::string(Task::classNamePrefix) + "FindWords");
        registry.Register<TaskFirstLetter>(std::string(Task::classNamePrefix) + "FirstLetter");
        registry.Register<TaskImage>(std::string(Task::classNamePrefix) + "Image");
        registry.Register<TaskInputText>(std::string(Task::classNamePrefix) + "InputText");
        registry.Register<TaskKeyPhrase>(std::string(Task::classNamePrefix) + "KeyPhrase");
        registry.Register<TaskMap>(std::string(Task::classNamePrefix) + "Map");
        registry.Register<TaskMarkWords>(std::string(Task::classNamePrefix) + "MarkWords");
        registry.Register<TaskMatch>(std::string(Task::classNamePrefix) + "Match");
        registry.Register<TaskMemorizeKeyVerse>(std::string(Task::classNamePrefix) + "MemorizeKeyVerse");
        registry.Register<TaskMiniGame>(std::string(Task::classNamePrefix) + "MiniGame");
        registry.Register<TaskSeaBattle>(std::string(Task::classNamePrefix) + "SeaBattle");
        registry.Register<TaskSlideshow>(std::string(Task::classNamePrefix) + "Slideshow");
        registry.Register<TaskSort>(std::string(Task::classNamePrefix) + "Sort");
        registry.Register<TaskTextsMap>(std::string(Task::classNamePrefix) + "TextsMap");
        registry.Register<TaskUnjumble>(std::string(Task::classNamePrefix) + "Unjumble");
        registry.Register<TaskVideo>(std::string(Task::classNamePrefix) + "Video");
        registry.Register<TaskWithResult>(std::string(Task::classNamePrefix) + "WithResult");
        registry.Register<TaskWriteFirstLetter>(std::string(Task::classNamePrefix) + "WriteFirstLetter");
        return registry;
    }();
    return models;
}

const std::map<std::string, TaskRegistry::BehaviourAdder, std::less<>>& TaskRegistry::Behaviours()
{
    static const std::map<std::string, BehaviourAdder, std::less<>> behaviours = {
        {std::string(TaskBehaviour::classNamePrefix) + "AnimatedStoryBehaviour",
         &Add<TaskAnimatedStoryBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "AnimationBehaviour", &Add<TaskAnimationBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "AudioBehaviour", &Add<TaskAudioBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "BubbleBehaviour", &Add<TaskBubbleBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ChooseAnswersBehaviour",
         &Add<TaskChooseAnswersBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ClassifyBehaviour", &Add<TaskClassifyBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ColorizeImageBehaviour",
         &Add<TaskColorizeImageBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ColorizePhraseBehaviour",
         &Add<TaskColorizePhraseBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "CrosswordBehaviour", &Add<TaskCrosswordBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "DrawImageBehaviour", &Add<TaskDrawImageBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "DummyBehaviour", &Add<TaskDummyBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ErrorBehaviour", &Add<TaskErrorBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "FillBlanksBehaviour", &Add<TaskFillBlanksBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "FindWordsBehaviour", &Add<TaskFindWordsBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "FirstLetterBehaviour",
         &Add<TaskFirstLetterBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "ImageBehaviour", &Add<TaskImageBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "InputTextBehaviour", &Add<TaskInputTextBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "KeyPhraseBehaviour", &Add<TaskKeyPhraseBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "MapBehaviour", &Add<TaskMapBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "MarkWordsBehaviour", &Add<TaskMarkWordsBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "MatchBehaviour", &Add<TaskMatchBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "MemorizeKeyVerseBehaviour",
         &Add<TaskMemorizeKeyVerseBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "MiniGameBehaviour", &Add<TaskMiniGameBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "SlideshowBehaviour", &Add<TaskSlideshowBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "SortBehaviour", &Add<TaskSortBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "TextsMapBehaviour", &Add<TaskTextsMapBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "UnjumbleBehaviour", &Add<TaskUnjumbleBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "VideoBehaviour", &Add<TaskVideoBehaviour>},
        {std::string(TaskBehaviour::classNamePrefix) + "WriteFirstLetterBehaviour",
         &Add<TaskWriteFirstLetterBehaviour>},
    };
    return behaviours;
}

} // namespace pelluvia
