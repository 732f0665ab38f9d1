/*
 * Builds round two-sided cards, turns them when they are tapped, and saves and restores which ones
 * are chosen. SetOnStart prepares the back captions, SetAreas finds the bubble area, and
 * CreateAnswersButtons then lays out the cards and gives each its plate, captions, ring and
 * ItemAnim. An index stands for the same answer in the cards, the answers and both caption lists.
 * Pressing changes only the ring; the release turns the card, plays a sound and redraws the
 * bubble. Saved results refer to answer ids rather than positions.
 */
#include "tasks/choice/TaskChooseAnswersOppositScript.h"

#include "app/AppConstants.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "tasks/choice/CardGrid.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Units round the cards and between them.
constexpr float cardGap = 20.0f;

// Adds one caption to a card's bubble; the front and back captions differ in name, position and
// rotation.
void Caption(engine::Object& bubble, const std::string& name, const std::string& text, engine::Vec3 at,
             bool turned)
{
    IPelText* caption = UTextCreate::CreateUiTextGO(&bubble, name);
    if (!caption) return;
    caption->SetColor(AppConstants::defaultBlackColor);
    caption->FontSize(40.0f, 15.0f);
    caption->SetTextContainerSize(TaskChooseAnswersScript::BoxSize(bubble));
    caption->SetText(std::string_view(text));
    if (auto* component = dynamic_cast<engine::Component*>(caption))
    {
        component->GetObject().SetLocalPosition(at);
        // Turned by 180 degrees, the text faces backwards and reads the right way round once the
        // card itself has turned by 180 degrees. Without this the back caption would appear
        // mirrored.
        if (turned) component->GetObject().SetLocalRotation(engine::QuatFromEuler({0.0f, 180.0f, 0.0f}));
    }
}

// Where a front picture is transparent the picture on the card's back showed through it: an
// opaque disc of the card's colour midway between the two pictures hides whichever faces away.
void BackPlate(engine::Object& card)
{
    std::vector<engine::Object*> faces;
    for (const auto& child : card.Children())
        if (child->Name() == "circleTex") faces.push_back(child.get());
    // A card with a single picture has nothing to hide, so it gets no plate.
    if (faces.size() < 2) return;
    const auto* front = faces[0]->GetComponent<engine::MeshRenderer>();
    if (!front) return;
    engine::Object& plate =
        card.GetWorld().CreateObject(std::string(TaskChooseAnswersOppositScript::plateName), &card);
    plate.SetLocalPosition(0.5f * (faces[0]->LocalPosition() + faces[1]->LocalPosition()));
    auto& renderer = plate.AddComponent<engine::MeshRenderer>();
    // The front picture's mesh gives the plate the same outline as the picture.
    renderer.mesh = front->mesh;
    renderer.material = engine::Material::Create("Unlit/Transparent");
    renderer.material->color = TaskChooseAnswersOppositScript::plateColor;
}

// The choice shows as a ring round the picture: the template's filled contour, moved to the side
// facing the child, covered the turned card's picture.
void RingContour(engine::Object& card, engine::Object& contour)
{
    const engine::Object* front = card.FindChild("circleTex");
    const auto* picture = front ? front->GetComponent<engine::MeshRenderer>() : nullptr;
    // The ring is sized from the picture's bounds; when they are unavailable, the template's own
    // contour stays in use.
    if (!picture || !picture->mesh || picture->mesh->GetBounds().empty) return;
    // The sprite is disabled rather than removed, because AnimHelperT still reads its dimensions.
    if (auto* sprite = contour.GetComponent<engine::SlicedSprite>()) sprite->SetEnabled(false);
    const float p = PelluviaController::padding;
    auto& ring = contour.AddComponent<engine::MeshRenderer>();
    // The ring follows the picture's size: a picture reaching x = 100 with padding 20 passes 95
    // and 25.
    ring.mesh = TaskUtils::BuildCircle(60, picture->mesh->GetBounds().max.x - 0.25f * p, 1.25f * p);
    ring.material = engine::Material::Create("Unlit/Transparent");
    ring.material->color = TaskChooseAnswersOppositScript::ringColor;
    // A new card is not chosen yet, so its ring starts hidden.
    ring.SetEnabled(false);
}

} // namespace

void TaskChooseAnswersOppositScript::SetOnStart()
{
    // An empty value and "left" both mean left; any other text counts as right.
    tailRightOrient = !task->tailOrient.empty() && task->tailOrient != "left";
    // Starting again must not append to the old list, or the captions would no longer match their
    // answers. With three answers of which the last has one image text, the third entry becomes
    // "opposit2".
    textShortOpposit.clear();
    for (std::size_t i = 0; i < answers.size(); ++i)
        textShortOpposit.push_back(answers[i].imageTexts.size() >= 2
                                       ? engine::Utf::ToUtf8(answers[i].imageTexts[1])
                                       : "opposit" + std::to_string(i));
}

void TaskChooseAnswersOppositScript::SetAreas(std::vector<Task::Area>& areasData,
                                              engine::BoxCollider* bkgCollider)
{
    // The cards fill one work area: with the default areas they would stand in a row at the
    // top and leave the lower half of the screen empty.
    if (task) TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areasData);
    TaskChooseAnswersScript::SetAreas(areasData, bkgCollider);
    // The bubble is looked up after the base call, so the loop sees the areas as that call leaves
    // them. If several areas are named "bubble", the last one with an object wins.
    for (const Task::Area& area : areasData)
        if (area.name == "bubble" && area.oArea)
        {
            bubbleAreaSize = {area.rect.width, area.rect.height};
            oBubbleUI = static_cast<engine::Object*>(area.oArea);
        }
}

engine::Object* TaskChooseAnswersOppositScript::GetAreaPrefabs()
{
    return &ChoiceTemplates::OppositeCard(GetWorld(), &GetObject());
}

// Builds the cards from prefObj and destroys it at the end, so the caller must not use it
// afterwards. Without a prefab nothing is built or changed.
void TaskChooseAnswersOppositScript::CreateAnswersButtons(
    engine::Object* prefObj, engine::Object& parentArea,
    const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<std::shared_ptr<engine::Texture>>* texturesOpp)
{
    if (!prefObj) return;
    // No opposite textures is a valid case and is passed on as an empty list.
    const std::vector<std::shared_ptr<engine::Texture>> backs =
        texturesOpp ? *texturesOpp : std::vector<std::shared_ptr<engine::Texture>>();
    // The grid for the frame's plates left round cards small in a row down a tall window: the
    // cards take the grid in which they grow largest. A square card and the gap after it make
    // one cell, with one gap more round the grid.
    if (!textures.empty())
    {
        // Taking one gap off the area leaves whole cells. An area of 820 by 420 becomes 800 by
        // 400, where eight cards fit as 4 columns by 2 rows of 200-unit cells: a card of 180 plus
        // its gap of 20.
        const engine::Vec2 grid = CardGrid::LargestCells(BoxSize(parentArea) - engine::Vec2(cardGap),
                                                         {1.0f, 1.0f}, static_cast<int>(textures.size()));
        columnCount = static_cast<int>(grid.x);
        rowCount = static_cast<int>(grid.y);
    }
    answerObjects =
        TaskUtils::CreateCircleSpriteInArea(*prefObj, prefSize, textures, backs, parentArea, columnCount,
                                            rowCount, engine::Vec2(cardGap), -65.0f, engine::Vec3(0.0f));
    // Both limits are needed, since the body reads the card and the answer at the same index.
    for (std::size_t i = 0; i < answerObjects.size() && i < answers.size(); ++i)
    {
        engine::Object& card = *answerObjects[i];
        BackPlate(card);
        if (engine::Object* bubble = card.FindChild("shortBubble"))
        {
            // Without a front caption the back one is left out as well, and only the bubble's
            // picture is hidden. TurnOver therefore has to cope with a bubble that has no texts.
            if (i >= texShortNames.size() || texShortNames[i].empty())
            {
                if (auto* sprite = bubble->GetComponent<engine::SlicedSprite>()) sprite->SetEnabled(false);
            }
            else
            {
                Caption(*bubble, "TextMesh", texShortNames[i], {0.0f, 6.0f, -1.0f}, false);
                Caption(*bubble, "TextMeshO",
                        i < textShortOpposit.size() ? textShortOpposit[i] : std::string(), {0.0f, 6.0f, 2.0f},
                        true);
                // Cards start front up, so the back caption stays inactive until TurnOver swaps
                // the two.
                if (engine::Object* back = bubble->FindChild("TextMeshO")) back->SetActive(false);
            }
        }
        if (auto* circle = card.GetComponent<CircleSprite>())
            if (engine::Object* contour = card.FindChild(ChoiceTemplates::contourName))
            {
                // One contour both shows the choice and moves to the side facing the child.
                circle->conturSel = contour;
                circle->conturObj = contour;
                RingContour(card, *contour);
            }
        // An ItemAnim that came with the prefab is reused, so the card does not end up with two.
        ItemAnim* anim = card.GetComponent<ItemAnim>();
        if (!anim) anim = &card.AddComponent<ItemAnim>();
        anim->text = i < answerTxts.size() ? engine::Utf::ToUtf16(answerTxts[i]) : std::u16string();
        anim->itemId = static_cast<int>(i);
        // The answer's id is what SaveResult stores and LoadResult looks for, so a saved choice
        // survives a different order of the cards.
        anim->idMark = answers[i].id;
        card.SetTag("item");
    }
    isSelectOnUpButton = true;
    TaskUtils::DestroyTrf(prefObj);
}

// Reads the rotation the card is heading for, so the answer is already right while it is still
// turning. The y part of the quaternion is 0 for the identity and 1 for a half turn about y. A
// missing card counts as front up.
bool TaskChooseAnswersOppositScript::IsFrontUp(int idx) const
{
    const ItemAnim* anim = AnimAt(idx);
    return !anim || anim->targetRotation().y == 0.0f;
}

// Switches the target side, then moves the contour, the bubble and the visible caption to match.
// Two calls bring the card back to the side it started on.
void TaskChooseAnswersOppositScript::TurnOver(int idx)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    // Read before the target rotation changes; everything below relies on the side the card is
    // leaving.
    const bool frontUp = IsFrontUp(idx);
    if (auto* circle = anim->GetObject().GetComponent<CircleSprite>()) circle->SetCounturPos(frontUp);
    anim->targetRotation(frontUp ? engine::QuatFromEuler({0.0f, 180.0f, 0.0f})
                                 : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    anim->animToRotation(true);
    // Texts show through a turned card: only the caption of the side now facing the child stays,
    // and the bubble moves to that side, in front of the picture and of the contour (15 units off
    // the card's plane) there.
    if (engine::Object* bubble = anim->GetObject().FindChild("shortBubble"))
    {
        engine::Vec3 at = bubble->LocalPosition();
        // Negative z is the front side of the card. A bubble at z = -5 on a card leaving its front
        // goes to +16, and the next turn puts it at -16; a distance above 16, such as 20, is kept.
        at.z = (frontUp ? 1.0f : -1.0f) * std::max(std::abs(at.z), 16.0f);
        bubble->SetLocalPosition(at);
        if (engine::Object* front = bubble->FindChild("TextMesh")) front->SetActive(!frontUp);
        if (engine::Object* back = bubble->FindChild("TextMeshO")) back->SetActive(frontUp);
    }
}

void TaskChooseAnswersOppositScript::ShowContour(int idx, bool show)
{
    const ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    if (auto* circle = anim->GetObject().GetComponent<CircleSprite>()) circle->SelectEffect(show);
}

// A tap only updates the ring here and leaves the turn to ClickUpItemEffect; turning in both
// places would bring the card back to its old side. A restored choice is turned at once.
void TaskChooseAnswersOppositScript::ClickDownItemEffect(int idx, bool isSelect, bool isLoad)
{
    ShowContour(idx, isSelect);
    if (isSelect && isLoad) TurnOver(idx);
}

void TaskChooseAnswersOppositScript::ClickUpItemEffect(int idx, bool isClickOutsideButton)
{
    const ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    // The ring is set from the actual selection, so a release outside the card also corrects what
    // the press showed.
    ShowContour(idx, anim->isSelected);
    if (isClickOutsideButton) return;
    TurnOver(idx);
    if (anim->isSelected)
    {
        // An answer without a sound of its own gets a random bell instead. Taking a choice back
        // plays neither.
        const std::string sound =
            static_cast<std::size_t>(idx) < answers.size() ? answers[idx].imageSoundPath : std::string();
        if (!sound.empty())
            playVoiceover4Answer(sound);
        else if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayRandomAudio(sounds->bells, "bell_");
        isAnswerGiven = true;
    }
    // Runs for choosing and for taking back, so the bubble's list follows both. It needs a bubble
    // area and a text to show.
    if (oBubbleUI && !answerText.empty()) RedrawBubble();
}

// Points the hand at the card's centre and then half a contour height lower: a centre at y = 30
// and a contour 200 high give y = -70. Without a contour sprite both points are the same.
bool TaskChooseAnswersOppositScript::AnimHelperT(int targetAnswerIdx)
{
    const ItemAnim* anim = AnimAt(targetAnswerIdx);
    HandHelper* hand = HandHelper::Instance();
    if (!anim || !hand) return true;
    float drop = 0.0f;
    if (const engine::Object* first = answerObjects.empty() ? nullptr : answerObjects.front())
        if (const engine::Object* contour = first->FindChild(ChoiceTemplates::contourName))
            if (const auto* sprite = contour->GetComponent<engine::SlicedSprite>())
                drop = sprite->dimensions.y / 2.0f;
    const engine::Vec3 move1 = anim->GetObject().Position();
    const engine::Vec3 move2{move1.x, move1.y - drop, move1.z};
    hand->AnimHelper(move1, move2, move2, "pause(0.2);move1(1.0);clreal(0.9);move2(0.5)", true);
    return true;
}

void TaskChooseAnswersOppositScript::SaveResult()
{
    // A preview, or a screen that has not finished loading, must not replace a stored result.
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (answerObjects.empty())
    {
        Dbg::LogWarning("no set buttonsCirc, can't save result!");
        return;
    }
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (const ItemAnim* anim = AnimAt(static_cast<int>(i)); anim && anim->isSelected)
            ids.push_back(anim->idMark);
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    // With no card chosen, answerIds stays unset instead of holding an empty list, and LoadResult
    // then has nothing to select. Cards with ids 11, 12 and 13, the first and last chosen, store
    // {11, 13}.
    if (!ids.empty()) saved->answerIds = std::move(ids);
    SaveCurrentResult(std::move(saved));
}

// Needs the cards to exist already, because stored ids are matched against the idMark of each
// card.
void TaskChooseAnswersOppositScript::LoadResult()
{
    // The cast also gives null for a result of another type, which is treated like having no
    // result.
    chooseResult = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    if (!chooseResult) return;
    currStatus = chooseResult->status();
    // The status is taken over before this exit, so a result without ids still restores it.
    if (!chooseResult->answerIds) return;
    for (const std::int32_t stored : *chooseResult->answerIds)
    {
        bool matched = false;
        // The search does not stop at the first match: each card that carries the stored id is
        // selected.
        for (std::size_t i = 0; i < answerObjects.size(); ++i)
            if (const ItemAnim* anim = AnimAt(static_cast<int>(i)); anim && anim->idMark == stored)
            {
                SelectButton(static_cast<int>(i), true);
                matched = true;
            }
        // An id that no card carries is logged and skipped, and the remaining ids are still
        // restored.
        if (!matched)
            Dbg::LogWarning("TaskChooseAnswers: stored answer id " + std::to_string(stored) + " dropped");
    }
    // Checked once after the loop, so the verdict rests on the full restored selection and not on
    // a part of it.
    CheckAllCorrect(true);
}

} // namespace pelluvia
