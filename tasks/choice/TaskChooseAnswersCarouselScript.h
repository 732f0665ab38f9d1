#pragma once

#include "tasks/choice/CarouselController.h"
#include "tasks/choice/CarouselHelper.h"
#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The carousel screen of a choose-answers task: the answers sit on a ring of clouds that the
// child turns by dragging or tapping. In single choice the cloud that rests at the front is
// the choice; in multiple choice each tap toggles a cloud. The task bubble lists the chosen
// answers; in the perspective look a second bubble above the ring shows the answer under the
// finger. The frame's creation step, check, follow-up and click-up effect stay; the areas,
// the clouds, the input step, saving, restoring and the hand are this view's. Sizes are scene
// units; the clouds live under the work area. Main thread only.
class TaskChooseAnswersCarouselScript final : public TaskChooseAnswersScript
{
public:
    void SaveResult() override;
    void SetOnStart() override;
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    void UpdateThis() override;
    void LoadResult() override;
    bool AnimHelperT(int targetAnswerIdx) override;

    void CreateClouds(bool is3D, float itemHeight);
    void OnCloudDown(std::string answText);
    void OnCloudUp(int selIdx);
    void OnSelectCloud(std::u16string selectedText, bool answerGiven, bool isEffectOnLoadResult);

    CarouselController* Carousel() const { return cloudsByCircle.Get(); }

    engine::Vec2 answerBubbleAreaSize{0.0f};
    std::u16string bubbleTitle = u"No bubbleText found";
    engine::Object* oAnswerBubbleUI = nullptr;
    engine::Handle<CarouselController> cloudsByCircle;
    engine::Vec2 workAreaSize{0.0f};
    engine::Handle<CarouselHelper> carouselHelper;
    bool isCanInitHelper = true;

private:
    // The perspective look's answer bubble sits on top of the work area, but lower where the
    // title's last line (a long question, a narrow screen) reaches down into that place.
    void PlaceAnswerBubble();
    void ShowAnswerBubble(const std::u16string& text);
};

} // namespace pelluvia
