#include "tasks/framework/FrameworkWiring.h"

#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/TaskScreens.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/framework/TaskDummyScript.h"
#include "tasks/framework/TaskErrorScript.h"
#include "tasks/framework/TaskPartScript.h"

#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <memory>
#include <string>

namespace pelluvia
{

void FrameworkWiring::Connect(const engine::Instance& owner)
{
    // A shown dialog holds the running task paused. Holds are counted, because an input dialog
    // can open over a modal one; the count lives with the subscription.
    auto holds = std::make_shared<int>(0);
    DialogM::onScenePause.Subscribe(
        owner,
        [holds](bool pause)
        {
            const bool wasHeld = *holds > 0;
            *holds = std::max(0, *holds + (pause ? 1 : -1));
            if (wasHeld == (*holds > 0)) return;
            const auto& lesson = LessonInPlay::Get();
            if (auto* task = lesson ? dynamic_cast<TaskScript*>(lesson->CurrentTaskScript()) : nullptr)
                task->SetPause(*holds > 0);
        });
    DialogM::handStopRequested.Subscribe(owner,
                                         []
                                         {
                                             if (HandHelper* hand = HandHelper::isGameObject())
                                                 hand->AnimHelperStop(false);
                                         });
    // Diamonds won on a verse board join the running task (without its own animation) and the
    // diamonds counter, with the yellow "+n" rising from the board when asked.
    TextByLetters::scoreAdded.Subscribe(
        owner,
        [](TaskScreen* screen, int itemScore, bool isFlyShow, engine::Vec3 pos, engine::Object& flyParent)
        {
            if (auto* task = dynamic_cast<TaskScript*>(screen))
                task->AddAdditionalPointsScore(itemScore, false);
            if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
                diamonds->AddAdditionalScore(itemScore);
            if (isFlyShow)
                ScoreFly::Show(&flyParent, (itemScore < 1 ? "" : "+") + std::to_string(itemScore), pos, -1.0f,
                               engine::Color{1.0f, 0.92f, 0.016f, 1.0f}, false);
        });
    // A right letter on a verse board marks its task viewed.
    TextByLetters::taskViewed.Subscribe(owner,
                                        [](TaskScreen& screen)
                                        {
                                            if (auto* task = dynamic_cast<TaskScript*>(&screen))
                                                task->SetViewed();
                                        });
    TaskScreens::RegisterComponent<TaskErrorScript>("TaskErrorScript");
    TaskScreens::RegisterComponent<TaskDummyScript>("TaskDummyScript");
    TaskScreens::RegisterComponent<TaskPartScript>("TaskPartScript");
}

} // namespace pelluvia
