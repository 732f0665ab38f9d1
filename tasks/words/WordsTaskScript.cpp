/*
 * Runs a word screen from creation through its frames, leaving the content to the virtual steps of
 * the derived screen. Creation happens in InitOnAwake or, when deferred, in Start, and goes in a
 * fixed order: model, Bind, areas, Build, LoadResult, SetTask. A failed Bind or Build, or an
 * absent "work" area, ends in Quit before any result is restored. Scoring calls share
 * isLoadingResult, which tells restored diamonds from newly earned ones.
 */
#include "tasks/words/WordsTaskScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "scores/Scores.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

void WordsTaskScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void WordsTaskScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void WordsTaskScript::CreateScreen()
{
    Task* model = InitCurrentTask();
    if (!model) return;
    if (!Bind(*model))
    {
        Quit();
        return;
    }
    LoadTaskAreas(
        [this](std::vector<Task::Area>& areas, engine::BoxCollider*)
        {
            for (const Task::Area& area : areas)
            {
                auto* object = static_cast<engine::Object*>(area.oArea);
                if (area.name == "work") work = object;
                if (area.name == "work2") work2 = object;
            }
            if (!work || !Build(areas))
            {
                Quit();
                return;
            }
            // While the flag is up, Diamonds adds to the task's score but skips the flight and the
            // panel, so restoring a result does not replay its rewards.
            isLoadingResult = true;
            LoadResult();
            isLoadingResult = false;
            SetTask();
        });
}

void WordsTaskScript::Update()
{
    if (IsPaused() || !IsLoaded()) return;
    // Runs before the done check, so the helper is still updated on a finished task while OnFrame
    // no longer is.
    UpdateHelper(IsIdle());
    if (IsDone()) return;
    OnFrame();
}

bool WordsTaskScript::AnimHelper()
{
    // The base step goes first; HandStep runs only once it returns true.
    if (!TaskScript::AnimHelper()) return false;
    return HandStep();
}

engine::Vec3 WordsTaskScript::PointerWorld()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return engine::Vec3(0.0f);
    engine::Vec3 at = camera->ScreenToWorldPoint(InputS::mousePosition());
    at.z = 0.0f;
    return at;
}

void WordsTaskScript::Finish(bool isResultLoading)
{
    if (currentTask) SetSelectedAnswCount(currentTask->AnswerStarsCount() * 100);
    NotifyOnNewAnswerGiven(true, isResultLoading);
}

void WordsTaskScript::Diamonds(int n, engine::Vec3 at, bool fly, engine::Color flyColor, float flyHeight,
                               std::optional<float> ceiling)
{
    if (n == 0) return;
    AddTaskAdditionalScore(n);
    if (isLoadingResult) return;
    if (fly)
    {
        // The text fades out under the title instead of over it.
        const float height = flyHeight < 0.0f ? 5.0f * PelluviaController::padding : flyHeight;
        if (!ceiling) ceiling = flyCeiling;
        float rise = -1.0f;
        // Half the height is taken off because the limit is for the text's top: ceiling 10, height
        // 2 and a start at y 4 give a rise of 5. A start already too high gives 0, and without a
        // ceiling -1 is passed on.
        if (ceiling)
            rise = std::clamp(*ceiling - height / 2.0f - at.y, 0.0f, PelluviaController::ScreenHeight * 0.6f);
        ScoreFly::Show(GetObject().Parent(), (n > 0 ? "+" : "") + std::to_string(n), at, height, flyColor,
                       true, rise);
    }
    if (DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->AddAdditionalScore(n);
}

int WordsTaskScript::LanguageDiamonds() const
{
    const int stored = Scores::currLangScores ? Scores::currLangScores->CurrentLangTotalAdditionalScore() : 0;
    return stored + TaskAdditionalScoreForGlobal();
}

const Task::Area* WordsTaskScript::FindArea(const std::vector<Task::Area>& areas, std::string_view name)
{
    for (const Task::Area& area : areas)
        if (area.name == name) return &area;
    return nullptr;
}

engine::Vec2 WordsTaskScript::SizeOf(const engine::Object* area)
{
    return area ? TaskUtils::AreaSize(*area) : engine::Vec2(0.0f);
}

} // namespace pelluvia
