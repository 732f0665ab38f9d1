/*
 * Shows the answers of a choice task as clouds on a turning ring, flat or in perspective, and
 * keeps the chosen ones in the lesson result. SetAreas stores the work area and starts
 * CreateClouds, whose callback fills answerObjects, restores the saved choice and only then sets
 * the task up. Touches come back through the carousel's callbacks: OnCloudDown shows the text of
 * the pressed cloud, OnCloudUp asks the helper to select, and OnSelectCloud receives the outcome,
 * both for a tap and for a restored result. The callbacks hold a handle to the screen, so one that
 * arrives after its end does nothing.
 */
#include "tasks/choice/TaskChooseAnswersCarouselScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "storage/Storage.h"
#include "tasks/choice/CarouselController.h"
#include "tasks/choice/CarouselHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/HandHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

void TaskChooseAnswersCarouselScript::SetOnStart()
{
    // Kept before the task check because the flat look passes this title again with each answer
    // text it shows.
    bubbleTitle = sTitle;
    if (!task) return;
    // An empty orientation counts as left; a value other than "left" turns the tail to the right.
    if (!task->tailOrient.empty() && task->tailOrient != "left") tailRightOrient = true;
    if (task->imagePath.empty()) return;
    const engine::Handle<TaskChooseAnswersCarouselScript> self(this);
    // The picture may arrive after the screen has gone, so the callback asks the handle first; a
    // null texture leaves the screen without a picture.
    Storage::GetTexture(task->imagePath,
                        [self](std::shared_ptr<engine::Texture> texture)
                        {
                            if (TaskChooseAnswersCarouselScript* screen = self.Get(); screen && texture)
                                TaskUtils::CreateSpriteInScreen(
                                    &screen->GetObject(), std::move(texture),
                                    static_cast<int>(TaskUtils::Anchor::LowerCenter));
                        });
}

void TaskChooseAnswersCarouselScript::SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider*)
{
    if (areasData.empty() || !task) return;
    // The ring has no use for a second work area: with the default areas it stood in the top
    // third of the screen, its pictures a few units high, over an empty lower half.
    TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areasData);
    for (Task::Area& area : areasData)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (!object) continue;
        if (area.name == "bubble")
        {
            const engine::Vec3 at = object->LocalPosition();
            object->SetLocalPosition({at.x, at.y, -250.0f});
            bubbleAreaSize = {area.rect.width, area.rect.height};
            oBubbleUI = object;
            if (auto* bubble = object->GetComponentInChildren<BubbleUI_Script>())
            {
                // tailLeft is a percentage with 50 as the middle, spread over 95 percent of the
                // screen width. On a screen 1000 wide, 75 gives 237.5 and 25 gives -237.5. Zero or
                // less gives 0, the same place as 50.
                const float tailX = task->tailLeft > 0.0f
                                        ? (task->tailLeft - 50.0f) *
                                              (PelluviaController::ScreenWidth * 95.0f / 100.0f) / 100.0f
                                        : 0.0f;
                bubble->SetTail(tailRightOrient, task->tailTop, tailX, area.bgColor);
            }
        }
        else if (area.name == "work")
        {
            // Both fields must be set before the calls below: PlaceAnswerBubble and CreateClouds
            // return at once without a work area, and the bubble's height is reckoned from its
            // size.
            workArea = object;
            workAreaSize = BoxSize(*object);
            if (!task->isCarousel3d)
            {
                CreateClouds(false, -1.0f);
                continue;
            }
            const float p = PelluviaController::padding;
            answerBubbleAreaSize = {PelluviaController::ScreenWidth * 0.85f,
                                    PelluviaController::ScreenHeight * 0.1f};
            oAnswerBubbleUI = TaskUtils::CreateBubble(
                "", answerBubbleAreaSize, "AnswerBubbleUI", object, -10.0f, false, 0.0f, 0.0f,
                {p, p, p, p / 3.0f}, "Textures/white_bubble", area.itemsBgColor, area.itemsFontColor,
                area.itemsFontEffectColor, false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
            if (oAnswerBubbleUI)
            {
                // Only the depth is settled here; PlaceAnswerBubble then changes the height and
                // keeps this depth.
                const engine::Vec3 at = oAnswerBubbleUI->LocalPosition();
                oAnswerBubbleUI->SetLocalPosition({at.x, at.y, -250.0f});
                PlaceAnswerBubble();
            }
            // The ring lowers the height until no picture covers another (CarouselHelper).
            CreateClouds(true, std::clamp(task->c3dHeight, 0.0f, 100.0f) * workAreaSize.y / 100.0f);
        }
    }
}

// Builds the ring inside the work area and connects its events to this screen. In the perspective
// look itemHeight comes from c3dHeight as a percentage of the area's height, so 40 in an area 500
// high asks for 200; the flat look passes -1 instead. The task is used unchecked, which holds
// because workArea is set only after SetAreas has found a task.
void TaskChooseAnswersCarouselScript::CreateClouds(bool is3D, float itemHeight)
{
    if (!workArea) return;
    CarouselHelper& helper = GetObject().AddComponent<CarouselHelper>();
    // Stored before the carousel is made, since LoadResult, reached from the callback below,
    // selects the restored cloud through this handle.
    carouselHelper = &helper;
    const engine::Handle<TaskChooseAnswersCarouselScript> self(this);
    CarouselController* carousel =
        helper.CreateTaskCarousel(*workArea, is3D, choiceSingle, -200.0f, static_cast<float>(task->c3dposYPc),
                                  itemHeight, 50.0f, 160.0f, answers, nullptr, nullptr,
                                  [self](const std::vector<engine::Object*>& clouds)
                                  {
                                      TaskChooseAnswersCarouselScript* screen = self.Get();
                                      if (!screen) return;
                                      // The order matters: LoadResult looks up saved ids among
                                      // answerObjects, so the clouds have to be stored first.
                                      screen->answerObjects = clouds;
                                      screen->LoadResult();
                                      screen->SetTask();
                                  });
    // Without a carousel there is nothing to choose from, so the screen quits before connecting
    // any event.
    if (!carousel)
    {
        Quit();
        return;
    }
    cloudsByCircle = carousel;
    carousel->OnCloudDown = [self](std::string text)
    {
        if (TaskChooseAnswersCarouselScript* screen = self.Get()) screen->OnCloudDown(std::move(text));
    };
    carousel->OnCloudUp = [self](int selIdx)
    {
        if (TaskChooseAnswersCarouselScript* screen = self.Get()) screen->OnCloudUp(selIdx);
    };
    helper.OnClickUpEffect = [self](int idx, bool outside)
    {
        if (TaskChooseAnswersCarouselScript* screen = self.Get()) screen->ClickUpItemEffect(idx, outside);
    };
}

// A result that is already Done freezes the ring, as neither the carousel nor the helper is
// updated any more. UpdateHelper gets the flag that UpdateCarousel returned in the previous
// update, so a change in the ring reaches it one update later.
void TaskChooseAnswersCarouselScript::UpdateThis()
{
    if (IsPaused() || !IsLoaded() || CurrStatusFromResult() == TaskResult::Status::Done) return;
    UpdateHelper(isCanInitHelper);
    if (CarouselController* carousel = cloudsByCircle.Get())
        isCanInitHelper = carousel->UpdateCarousel(posMouse, posDrag);
    OnUpdate();
}

// Puts the answer bubble on top of the work area, or lower if the title text reaches down into it.
// With an area 600 high and a bubble 100 high the start is 350, where the bubble's lower edge
// meets the area's upper edge. If the title ends at 320 in the area's space, the bubble moves down
// to 270, its upper edge touching the text.
void TaskChooseAnswersCarouselScript::PlaceAnswerBubble()
{
    if (!oAnswerBubbleUI || !workArea) return;
    float y = workAreaSize.y * 0.5f + answerBubbleAreaSize.y * 0.5f;
    if (const BubbleUI_Script* title = TitleBubble())
    {
        // The subtitle is measured when it has text, otherwise the title; if the chosen text is
        // empty the bubble stays at its default height.
        IPelText* text = title->SubTitleTextMesh() && !title->SubTitleText().empty()
                             ? title->SubTitleTextMesh()
                             : title->TitleTextMesh();
        if (text && !text->Text().empty())
        {
            const engine::Object& line = text->Object();
            const engine::Vec3 at = line.Position();
            // Half the text's height is taken off its position in world units, hence the world
            // scale; the result is then turned into the work area's space, in which y is kept.
            const float bottom = at.y - 0.5f * text->PreferredHeight() * line.LossyScale().y;
            const float below = workArea->InverseTransformPoint({at.x, bottom, at.z}).y;
            y = std::min(y, below - answerBubbleAreaSize.y * 0.5f);
        }
    }
    const engine::Vec3 at = oAnswerBubbleUI->LocalPosition();
    oAnswerBubbleUI->SetLocalPosition({at.x, y, at.z});
}

// The perspective look has a bubble of its own for the answer, while the flat look puts the answer
// under the title in the title bubble.
void TaskChooseAnswersCarouselScript::ShowAnswerBubble(const std::u16string& text)
{
    if (task && task->isCarousel3d)
    {
        // Placed anew at each showing, because the title text it has to clear may have changed in
        // length since.
        PlaceAnswerBubble();
        if (oAnswerBubbleUI)
            if (auto* bubble = oAnswerBubbleUI->GetComponentInChildren<BubbleUI_Script>())
                bubble->BubbleAllUpdate(text, u"", answerBubbleAreaSize, true);
        return;
    }
    if (oBubbleUI)
        if (auto* bubble = oBubbleUI->GetComponentInChildren<BubbleUI_Script>())
            bubble->BubbleAllUpdate(bubbleTitle, text, bubbleAreaSize, false);
}

void TaskChooseAnswersCarouselScript::OnCloudDown(std::string answText)
{
    answerText = engine::Utf::ToUtf16(answText);
    StopShowDonePanel();
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(false, false);
    // An empty text still updates the perspective bubble and so clears the previous answer; in the
    // flat look it leaves the title bubble as it is.
    if (task && task->isCarousel3d)
        ShowAnswerBubble(answerText);
    else if (!answerText.empty())
        ShowAnswerBubble(answerText);
}

// Starts the selection but doesn't read its outcome here: the helper reports text and state to
// OnSelectCloud. The second argument is false for a tap and true when LoadResult restores a
// choice.
void TaskChooseAnswersCarouselScript::OnCloudUp(int selIdx)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayRandomAudio(sounds->swipes, "swipe_");
    const engine::Handle<TaskChooseAnswersCarouselScript> self(this);
    if (CarouselHelper* helper = carouselHelper.Get())
        helper->SelectCloud(choiceSingle, false, selIdx,
                            [self](std::u16string text, bool given, bool onLoad)
                            {
                                if (TaskChooseAnswersCarouselScript* screen = self.Get())
                                    screen->OnSelectCloud(std::move(text), given, onLoad);
                            });
}

void TaskChooseAnswersCarouselScript::OnSelectCloud(std::u16string selectedText, bool answerGiven,
                                                    bool isEffectOnLoadResult)
{
    answerText = std::move(selectedText);
    ShowAnswerBubble(answerText);
    isAnswerGiven = answerGiven;
    if (isEffectOnLoadResult)
    {
        // The finish effect is switched off before the check, so that opening a task solved
        // earlier doesn't celebrate again.
        isShowFinishEffect = false;
        CheckAllCorrect(true);
    }
}

// Saves the ids of the selected clouds in ring order, not in the order they were tapped. With
// nothing selected an empty list is saved, which LoadResult takes as nothing to restore. Preview
// mode and a screen still loading save nothing.
void TaskChooseAnswersCarouselScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    std::vector<std::int32_t> ids;
    for (engine::Object* cloud : answerObjects)
        if (const ItemAnim* anim = cloud ? cloud->GetComponent<ItemAnim>() : nullptr;
            anim && anim->isSelected)
            ids.push_back(anim->idMark);
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    saved->answerIds = std::move(ids);
    // A choice that isn't fully correct is kept as viewed; a correct one keeps the status it
    // already has.
    if (!isCorrectAllAnswers) currStatus = TaskResult::Status::FullyViewed;
    SaveCurrentResult(std::move(saved));
}

void TaskChooseAnswersCarouselScript::LoadResult()
{
    // A missing result and one of another task type both end as null here, and the ring starts
    // with no choice.
    chooseResult = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    if (!chooseResult || !chooseResult->answerIds || chooseResult->answerIds->empty()) return;
    currStatus = chooseResult->status();
    // Every cloud with a saved id is marked as selected, but SelectCloud runs once, for the last
    // match. Saved ids 3 and 7 found at places 2 and 5 mark both clouds and pass on 5. If no id
    // fits a cloud, nothing is selected, though the saved status has already been taken over.
    int restore = -1;
    for (const std::int32_t id : *chooseResult->answerIds)
        for (std::size_t i = 0; i < answerObjects.size(); ++i)
            if (ItemAnim* anim = AnimAt(static_cast<int>(i)); anim && anim->idMark == id)
            {
                anim->isSelected = true;
                restore = static_cast<int>(i);
            }
    if (restore < 0) return;
    const engine::Handle<TaskChooseAnswersCarouselScript> self(this);
    if (CarouselHelper* helper = carouselHelper.Get())
        helper->SelectCloud(choiceSingle, true, restore,
                            [self](std::u16string text, bool given, bool onLoad)
                            {
                                if (TaskChooseAnswersCarouselScript* screen = self.Get())
                                    screen->OnSelectCloud(std::move(text), given, onLoad);
                            });
}

// Shows with the hand how to reach an answer: a tap if the cloud can be tapped where it is,
// otherwise a drag that turns the ring one step towards it. A single call doesn't bring a distant
// cloud to the front. It returns false if there is no hand, no cloud or no valid index, and then
// nothing is played.
bool TaskChooseAnswersCarouselScript::AnimHelperT(int targetAnswerIdx)
{
    HandHelper* hand = HandHelper::Instance();
    const int n = static_cast<int>(answerObjects.size());
    if (!hand || n == 0 || targetAnswerIdx < 0 || targetAnswerIdx >= n || !answerObjects[targetAnswerIdx])
        return false;
    // The cloud with the smallest world z is nearest to the viewer and counts as the front one.
    int front = 0;
    for (int i = 0; i < n; ++i)
        if (answerObjects[i] && answerObjects[front] &&
            answerObjects[i]->Position().z < answerObjects[front]->Position().z)
            front = i;
    // The middle of a cloud's hit box: a perspective cloud stands on its own position.
    const auto middle = [](const engine::Object& cloud)
    {
        const auto* box = cloud.GetComponent<engine::BoxCollider>();
        return box ? cloud.TransformPoint(box->center) : cloud.Position();
    };
    const engine::Vec3 target = middle(*answerObjects[targetAnswerIdx]);
    // At the front already, a tap on it sets the choice again; in multiple choice a flat cloud
    // is tapped where it stands, while a perspective one is first turned to the front, since
    // the near pictures hide the far ones.
    if (targetAnswerIdx == front || (!choiceSingle && !task->isCarousel3d))
    {
        hand->AnimHelper(target, engine::Vec3(0.0f), engine::Vec3(0.0f), "move1(1.0);click(0.5);", true);
        return true;
    }
    const float h = HandHelper::Size().y;
    // Steps from the front to the target in either direction round the ring. In C++ a remainder
    // can be negative, so n is added before the second one: with 6 clouds, front 0 and target 2,
    // back is 4 and ahead is 2.
    const int back = ((front - targetAnswerIdx) % n + n) % n;
    const int ahead = ((targetAnswerIdx - front) % n + n) % n;
    // The neighbour on the shorter side is the one to drag: in that example cloud 1 is pulled to
    // the front, while for target 5 it is cloud 5. A tie, such as target 3 of 6, goes to the next
    // higher index. Target and front differ here, so there are at least two clouds.
    const int start = back >= ahead ? (front + 1) % n : (front - 1 + n) % n;
    if (!answerObjects[start] || !answerObjects[front]) return false;
    // The press stays on the cloud however small it is drawn.
    const engine::Object& startCloud = *answerObjects[start];
    const engine::Vec2 box = BoxSize(startCloud);
    // With a hand 200 high and a box 120 high drawn at half scale, the limits are 50 and 15, and
    // the press is raised by 15.
    const float lift = std::min(h * 0.25f, 0.25f * box.y * startCloud.LossyScale().y);
    engine::Vec3 move1 = startCloud.Position();
    move1.y += lift;
    engine::Vec3 move2 = answerObjects[front]->Position();
    // The drag ends on the front place itself: past it, on the flat ellipse of the perspective
    // look, the hand would turn the ring more than one step.
    if (task->isCarousel3d) move2.y += PelluviaController::padding;
    // A point one tenth of the way along the drag, at the start cloud's depth: from x 300 to 0 it
    // lies at 270.
    const engine::Vec3 move3{move1.x + (move2.x - move1.x) / 10.0f, move1.y + (move2.y - move1.y) / 10.0f,
                             move1.z};
    hand->AnimHelper(move1, move2, move3,
                     "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move3(1.0);upfake(0.5);", true);
    return true;
}

} // namespace pelluvia
