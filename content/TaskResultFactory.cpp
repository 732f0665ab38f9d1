#include "content/TaskResultFactory.h"

#include "content/TaskAnimatedStoryResult.h"
#include "content/TaskBubbleResult.h"
#include "content/TaskChatResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskClassifyResult.h"
#include "content/TaskColorizeImageResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/TaskFillBlanksResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/TaskFirstLetterResult.h"
#include "content/TaskImageResult.h"
#include "content/TaskInputTextResult.h"
#include "content/TaskMapResult.h"
#include "content/TaskMarkWordsResult.h"
#include "content/TaskMatchResult.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "content/TaskMiniGameResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/TaskSortResult.h"
#include "content/TaskTextsMapResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/TaskVideoResult.h"

#include "engine/core/ClassRegistry.h"

namespace pelluvia
{
namespace
{
const engine::ClassRegistry<TaskResult>& Registry()
{
    static const engine::ClassRegistry<TaskResult> registry = []
    {
        engine::ClassRegistry<TaskResult> r;
        r.Register<TaskAnimatedStoryResult>("animated_story");
        r.Register<TaskBubbleResult>("bubble");
        r.Register<TaskChatResult>("chat");
        r.Register<TaskChooseAnswersResult>("choose_answers");
        r.Register<TaskClassifyResult>("classify");
        r.Register<TaskColorizeImageResult>("colorize_image");
        r.Register<TaskCrosswordResult>("crossword");
        r.Register<TaskFillBlanksResult>("fill_blanks");
        r.Register<TaskFindWordsResult>("find_words");
        r.Register<TaskFirstLetterResult>("first_letter");
        r.Register<TaskImageResult>("image");
        r.Register<TaskInputTextResult>("input_text");
        r.Register<TaskMapResult>("map");
        r.Register<TaskMarkWordsResult>("mark_words");
        r.Register<TaskMatchResult>("match");
        r.Register<TaskMemorizeKeyVerseResult>("memorize_key_verse");
        r.Register<TaskMiniGameResult>("mini_game");
        r.Register<TaskSlideshowResult>("slideshow");
        r.Register<TaskSortResult>("sort");
        r.Register<TaskTextsMapResult>("texts_map");
        r.Register<TaskUnjumbleResult>("unjumble");
        r.Register<TaskVideoResult>("video");
        return r;
    }();
    return registry;
}
} // namespace

std::unique_ptr<TaskResult> TaskResultFactory::Create(std::string_view type)
{
    return Registry().Create(type);
}

std::vector<std::string> TaskResultFactory::Types()
{
    return Registry().Names();
}

} // namespace pelluvia
