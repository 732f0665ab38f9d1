#pragma once

#include "tasks/choice/TaskChooseAnswersImagesScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <set>
#include <string>

namespace pelluvia
{

class CircleTimerScript;
class TaskChooseAnswers;
class Answer;

// The music menu: picture items of the Images view, each opening another task of the lesson (a
// music scene or a further menu). It keeps the background music playing, offers a back and a
// music on/off button, rings the item behind which the playing track was chosen with the
// track's play progress, and stores no result. Sizes are scene units; buttons and rings live
// with the screen.
class ShopScene : public TaskChooseAnswersImagesScript
{
public:
    // The back button of a menu inside a task group: the lesson player opens the previously
    // visited task (the visited-tasks stack), keeping results, with the overlay transition.
    static inline engine::Signal<> previousTaskRequested;
    // The music button switched the background music (isSwOn, fromLesson = false).
    static inline engine::Signal<bool, bool> musicSwitchRequested;

    void SetOnStart() override;
    void OnCreateAnswers() override;
    void RunTask(bool isNavigationEnable = true) override;
    void UpdateThis() override;
    void LoadResult() override {}
    void SaveResult() override {}

    void AddNaviButtons();
    // Marks imageTrf when the playing track (bgAudioPath) lies behind the task gotoTaskId,
    // reached from the menu answer; links are followed depth first, each task once.
    void FindAnswerPlaying(int gotoTaskId, const Answer& answer, const std::string& bgAudioPath,
                           engine::Object& imageTrf);
    void SetMusicCircleTimer(engine::Object& imageTrf);
    void UpdatePlayProgress();

    // The ring of the last marked item, or none.
    engine::Handle<CircleTimerScript> musicCircleTimer;
    bool isInitProgress = false;

private:
    void FindAnswerPlaying(int gotoTaskId, const Answer& answer, const std::string& bgAudioPath,
                           engine::Object& imageTrf, std::set<int>& visited);
    void OnBackClick();
};

} // namespace pelluvia
