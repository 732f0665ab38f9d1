/*
 * Builds a ring of answer clouds, sets them on an ellipse and turns them with the pointer.
 * CreateClouds fills cloudsObjs and textureSize, SetRadiusAndPositions derives anglePoints from
 * the count and starts the circle motions, and UpdateAnswers then runs press, drag and release on
 * those values. A cloud's index ties the steps together: it ends the object's name, picks the
 * answer in the task and gives the angle, since cloud i stands (i - idCloudDraged) * anglePoints
 * from the pressed one. dragCloud holds the pressed cloud from button down to button up.
 */
#include "tasks/choice/CloudsByCircle.h"

#include "app/AppConstants.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/choice/CarouselController.h"
#include "tasks/choice/TaskChooseAnswersCarouselScript.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cstdlib>

namespace pelluvia
{

namespace
{

// Width and height of the object's box collider, or zero for a null object or one without a
// collider, so the result of FindChild can be passed in unchecked.
engine::Vec2 BoxSizeOf(const engine::Object* object)
{
    const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
    return box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
}

// Only switches the collider off. Its size is still used as a layout measure:
// SetRadiusAndPositions measures text boxes that CreateClouds has already disabled.
void DisableBox(engine::Object* object)
{
    if (auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr) box->SetEnabled(false);
}

} // namespace

void CloudsByCircle::Start()
{
    // Null when the current task is of another type; AnimHelper then returns false before it
    // touches the answers.
    task = dynamic_cast<TaskChooseAnswers*>(Task::CurrentTask());
}

int CloudsByCircle::Wrap(int angle)
{
    // Corrects by one turn at most, so the input has to lie in -360..719: -270 becomes 90 and 360
    // becomes 0.
    if (angle < 0) angle += 360;
    if (angle >= 360) angle -= 360;
    return angle;
}

ItemAnim* CloudsByCircle::AnimOf(int idx) const
{
    // Null for an index outside the ring, an empty entry or a cloud without an ItemAnim, which is
    // why the loops over the ring test the result.
    if (idx < 0 || static_cast<std::size_t>(idx) >= cloudsObjs.size() || !cloudsObjs[idx]) return nullptr;
    return cloudsObjs[idx]->GetComponent<ItemAnim>();
}

std::vector<engine::Object*> CloudsByCircle::CreateClouds(const std::vector<std::string>& captions,
                                                          const std::vector<std::string>& cloudsText,
                                                          engine::Object& prefCloud, engine::Object& parent,
                                                          float alpha, float posZ, bool carousel3D,
                                                          float itemHeight)
{
    // Kept because UpdateAnswers recognises clouds among the ray hits by this name.
    sName = prefCloud.Name();
    shortTexts = captions;
    alfa = alpha;
    isCarousel3D = carousel3D;
    cloudsObjs.clear();
    engine::World& world = GetWorld();
    // The cloud texts set the number of clouds; where captions run short, the flat look shows an
    // empty text.
    for (std::size_t i = 0; i < cloudsText.size(); ++i)
    {
        engine::Object& cloud = world.Instantiate(prefCloud, nullptr);
        cloud.SetPosition(engine::Vec3(0.0f));
        cloud.SetParent(&parent, true);
        const engine::Vec3 at = cloud.LocalPosition();
        cloud.SetLocalPosition({at.x, at.y, posZ});
        // The index behind the name is read back on a press: with a template named "cloud", the
        // third copy is "cloud2" and stands for index 2.
        cloud.SetName(sName + std::to_string(i));
        engine::Object* textBox = cloud.FindChild("textBox");
        if (IPelText* text = textBox ? UTextCreate::CreateUiTextGO(textBox, "TextMesh", true) : nullptr)
        {
            text->SetColor(AppConstants::defaultBlackColor);
            const engine::Vec2 box = BoxSizeOf(textBox);
            text->SetTextContainerSize(box);
            text->FontSize(40.0f, 15.0f);
            if (carousel3D)
            {
                text->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
                text->SetText(std::string_view(cloudsText[i]));
            }
            else
            {
                text->SetLineSpacing(PelluviaController::defaultFontLineSpacing() * 0.8f);
                text->SetText(std::string_view(i < captions.size() ? captions[i] : std::string()));
            }
        }
        DisableBox(textBox);
        // The full cloud text stays with the animation whatever the text box shows; a press in
        // single choice hands it to the view.
        if (auto* anim = cloud.GetComponent<ItemAnim>()) anim->text = engine::Utf::ToUtf16(cloudsText[i]);
        if (auto* sprite = cloud.GetComponent<engine::SlicedSprite>())
            sprite->SetColor({1.0f, 1.0f, 1.0f, alfa});
        cloudsObjs.push_back(&cloud);
    }
    // The later loops run to cloudsCount and index cloudsObjs with it, so the two have to change
    // together. textureSize is a square of itemHeight in the 3D look, or the first cloud's own box
    // when no height is given; the flat look takes the template's picture box.
    cloudsCount = static_cast<int>(cloudsObjs.size());
    if (carousel3D)
        textureSize = itemHeight > 0.0f ? engine::Vec2(itemHeight)
                                        : BoxSizeOf(cloudsObjs.empty() ? nullptr : cloudsObjs.front());
    else
        textureSize = BoxSizeOf(prefCloud.FindChild("imageBox"));
    DisableBox(prefCloud.FindChild("imageBox"));
    return cloudsObjs;
}

void CloudsByCircle::SetRadiusAndPositions(engine::Vec2 vCentreDrag, float radius_x, float radius_y,
                                           const std::vector<std::shared_ptr<engine::Texture>>& images,
                                           bool isChoiceSingle, float anim_speed, bool perspective,
                                           const std::vector<std::shared_ptr<engine::Texture>>& highlights)
{
    choiceSingle = isChoiceSingle;
    vCentr = vCentreDrag;
    angleShift = 90;
    if (cloudsCount < 1) return;
    // Whole degrees between neighbours: 5 clouds stand 72 apart. The return above keeps an empty
    // ring from dividing by zero, and UpdateAnswers does nothing with a step of 0.
    anglePoints = 360 / cloudsCount;
    // Starting from cloudsCount puts cloud 0 at the front when none is chosen: with 4 clouds the
    // angles -360, -270, -180, -90 wrap to 0, 90, 180, 270. If cloud 1 is chosen, they are 270, 0,
    // 90, 180.
    int first = cloudsCount;
    for (int j = 0; j < cloudsCount; ++j)
        if (const ItemAnim* anim = AnimOf(j); anim && anim->isSelected)
        {
            first = j;
            break;
        }
    for (int j = 0; j < cloudsCount; ++j)
    {
        engine::Object* cloud = cloudsObjs[static_cast<std::size_t>(j)];
        ItemAnim* anim = AnimOf(j);
        if (!cloud || !anim) continue;
        const std::shared_ptr<engine::Texture> picture =
            static_cast<std::size_t>(j) < images.size() ? images[static_cast<std::size_t>(j)] : nullptr;
        engine::Object* textBox = cloud->FindChild("textBox");
        engine::Object* imageBox = cloud->FindChild("imageBox");
        // The height test also protects the division for the aspect below. A cloud skipped here
        // gets no circle motion, and its angle stays empty because j still counts it.
        if (!picture || picture->Height() <= 0)
        {
            // Off the circle: the text fills the picture box.
            if (textBox && imageBox)
                if (IPelText* text = textBox->GetComponentInChildren<IPelText>())
                {
                    const engine::Vec2 box = BoxSizeOf(imageBox);
                    text->SetTextContainerSize({0.99f * box.x, box.y});
                    if (auto* component = dynamic_cast<engine::Component*>(text))
                        component->GetObject().SetParent(imageBox, false);
                }
            DisableBox(textBox);
            continue;
        }
        const int angle = Wrap(anglePoints * (j - first));
        const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
        auto* circle = cloud->GetComponent<CircleSprite>();
        if (perspective)
        {
            // The height is fixed and the width follows the picture: a height of 200 with a 300 x
            // 150 picture gives 400 x 200.
            const engine::Vec2 size{textureSize.y * aspect, textureSize.y};
            const engine::Vec2 cloudBox = BoxSizeOf(cloud);
            // The text hangs directly under the cloud's box: a box 200 high and a text box 40 high
            // put its centre at -120. The local depths stack the children, text at -2, picture at
            // -1 and contour at 1; smaller z is nearer, as AnimHelper's front test also assumes.
            if (textBox)
                textBox->SetLocalPosition({0.0f, -cloudBox.y / 2.0f - BoxSizeOf(textBox).y / 2.0f, -2.0f});
            if (engine::Object* image = TaskUtils::CreateSpriteQuad(picture, size))
            {
                image->SetName("image");
                image->SetParent(cloud, false);
                image->SetLocalPosition({0.0f, size.y / 2.0f, -1.0f});
            }
            const std::shared_ptr<engine::Texture> highlight = static_cast<std::size_t>(j) < highlights.size()
                                                                   ? highlights[static_cast<std::size_t>(j)]
                                                                   : nullptr;
            if (highlight && circle)
                if (engine::Object* contour = TaskUtils::CreateSpriteQuad(highlight, size))
                {
                    contour->SetName("highlighting");
                    contour->SetParent(cloud, false);
                    contour->SetLocalPosition({0.0f, size.y / 2.0f, 1.0f});
                    // The contour has to be set first, so that the call after it has something to
                    // hide.
                    circle->conturSel = engine::Handle(contour);
                    circle->SelectEffect(false);
                }
            anim->setCircleMotion(angle, {0.0f, 0.0f}, radius_x, radius_y, anim_speed, anglePoints, 90,
                                  choiceSingle, 0.75f, cloud->GetComponent<engine::SlicedSprite>(), 0.9f);
        }
        else
        {
            if (circle)
            {
                // The picture goes where the picture box stands in the world, or on the cloud
                // itself if it has no such box.
                const engine::Vec3 at = imageBox ? imageBox->Position() : cloud->Position();
                circle->CreateTextureQuad(textureSize, picture, {at.x, at.y}, 1.0f);
                circle->SelectEffect(false);
            }
            anim->setCircleMotion(angle, {0.0f, 0.0f}, radius_x, radius_y, anim_speed, anglePoints, 90,
                                  choiceSingle, 0.4f, nullptr, -1.0f);
        }
    }
}

void CloudsByCircle::TintPressed()
{
    // Keeps alfa, so a press darkens the cloud without changing its transparency; Deselect turns
    // it white again.
    if (!dragCloud.Get()) return;
    if (auto* sprite = dragCloud->GetComponent<engine::SlicedSprite>())
        sprite->SetColor({0.9f, 0.9f, 0.9f, alfa});
}

void CloudsByCircle::Deselect()
{
    for (engine::Object* cloud : cloudsObjs)
    {
        if (!cloud) continue;
        if (auto* anim = cloud->GetComponent<ItemAnim>()) anim->isSelected = false;
        if (auto* sprite = cloud->GetComponent<engine::SlicedSprite>())
            sprite->SetColor({1.0f, 1.0f, 1.0f, alfa});
        if (auto* circle = cloud->GetComponent<CircleSprite>()) circle->SelectEffect(false);
    }
}

int CloudsByCircle::getNextAnglePoint(int value) const
{
    return CarouselController::NextAnglePoint(value, anglePoints, cloudsCount, iSign);
}

bool CloudsByCircle::CloudsAnim()
{
    if (!dragCloud.Get()) return false;
    const int next = getNextAnglePoint(iAngle);
    // -1 means the ring already rests on a boundary. The false result lets UpdateAnswers go on to
    // treat the release as a possible tap.
    if (next == -1) return false;
    // The angle cloud 0 must take for the pressed cloud to land on the boundary. With 4 clouds,
    // cloud 1 pressed and the boundary at 180, this is 90, and clouds 0 to 3 run to 90, 180, 270
    // and 0.
    const int newAngle = next - anglePoints * idCloudDraged;
    for (int i = 0; i < cloudsCount; ++i)
        if (ItemAnim* anim = AnimOf(i)) anim->RunAnimToAngle(Wrap(newAngle + i * anglePoints));
    return true;
}

bool CloudsByCircle::UpdateAnswers(engine::Vec3 posMouse, engine::Vec3 posDrag)
{
    if (cloudsObjs.empty() || anglePoints <= 0) return true;
    auto* view = GetObject().GetComponent<TaskChooseAnswersCarouselScript>();
    // bMouseD stays set until the button goes up, even if the press met no cloud.
    if (InputS::GetMouseButtonDown(0) && !bMouseD && !dragCloud.Get())
    {
        bMouseD = true;
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        // The nearest collider that is a cloud; its picture and boxes in front do not hide it.
        engine::Object* cloud = nullptr;
        // An empty name would be found in every object's name, so without this test any collider
        // would pass for a cloud.
        if (camera && physics && !sName.empty())
            for (const engine::RaycastHit& hit : physics->RaycastAll(
                     camera->ScreenPointToRay({posMouse.x, posMouse.y}), PelluviaController::RayDistance))
                if (hit.object && hit.object->Name().find(sName) != std::string::npos)
                {
                    cloud = hit.object;
                    break;
                }
        const std::string name = cloud ? cloud->Name() : std::string();
        if (cloud)
        {
            idCloudDraged = std::atoi(name.substr(name.find(sName) + sName.size()).c_str());
            dragCloud = engine::Handle(cloud);
            itemAnimSel = cloud->GetComponent<ItemAnim>();
            // Drag and tap both start from the angle where the pressed cloud stands now.
            iAngle = itemAnimSel ? itemAnimSel->Angle() : 0;
            TintPressed();
            countDrag = 0;
            bClick = true;
            buttonHit = true;
            // Only single choice reports the press; the release below is reported in both modes.
            if (choiceSingle && view && itemAnimSel)
            {
                const std::string text = engine::Utf::ToUtf8(itemAnimSel->text);
                view->OnCloudDown(isCarousel3D ? text : "\n- " + text);
            }
        }
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        bMouseD = false;
        // Snapping comes first: a release between two boundaries only finishes the turn. On a
        // boundary, multiple choice flips the pressed cloud's mark, and single choice brings the
        // cloud to the front unless the ring was dragged.
        if (dragCloud.Get() && !CloudsAnim())
        {
            if (!choiceSingle)
            {
                if (itemAnimSel) itemAnimSel->isSelected = !itemAnimSel->isSelected;
            }
            else if (!isDragging)
            {
                // The shorter way round to the front.
                const int sign = iAngle <= 180 ? -1 : 1;
                // The pressed cloud goes to 0 and the others keep their distance: with 4 clouds
                // and cloud 1 pressed, they run to 270, 0, 90 and 180. A cloud at 90 turns back by
                // 90, one at 270 goes on by 90.
                for (int i = 0; i < cloudsCount; ++i)
                    if (ItemAnim* anim = AnimOf(i))
                    {
                        anim->angleSign(sign);
                        anim->RunAnimToAngle(Wrap(-anglePoints * idCloudDraged + i * anglePoints));
                    }
                Deselect();
            }
        }
        // The hold ends before the view is told, but itemAnimSel is kept, as its idMark is still
        // to be sent. buttonHit limits the report to a release whose press met a cloud.
        dragCloud = nullptr;
        isDragging = false;
        if (buttonHit)
        {
            buttonHit = false;
            if (view && itemAnimSel) view->OnCloudUp(itemAnimSel->idMark);
        }
    }

    if (InputS::GetMouseButton(0) && dragCloud.Get())
    {
        const int h =
            CarouselController::PointerAngle({posDrag.x + vCentr.x, posDrag.y - vCentr.y}, angleShift);
        // When the step moves the ring, every cloud is placed relative to iAngle, the angle of the
        // held one, so the spacing cannot drift during a drag.
        if (CarouselController::DragStep(h, itemAnimSel ? itemAnimSel->Angle() : 0, bClick, angleShiftClick,
                                         prevAngle, iAngle, countDrag, iSign))
        {
            isDragging = true;
            for (int i = 0; i < cloudsCount; ++i)
                if (ItemAnim* anim = AnimOf(i))
                    anim->DragAnimToAngle(Wrap(iAngle - anglePoints * idCloudDraged + i * anglePoints),
                                          iSign);
            if (choiceSingle) Deselect();
            // Deselect has just whitened the held cloud along with the rest, so its tint is put
            // back.
            TintPressed();
            // On a boundary the drag counts again from there.
            if ((iAngle - anglePoints * idCloudDraged + cloudsCount * anglePoints) % anglePoints == 0)
                countDrag = 0;
        }
    }
    // Read after the release was handled, so the frame of the release already returns true.
    return !dragCloud.Get();
}

bool CloudsByCircle::AnimHelper()
{
    HandHelper* hand = HandHelper::Instance();
    if (!hand || !task || cloudsObjs.empty()) return false;
    // Clouds and answers share their index; a cloud beyond the answer list counts as wrong.
    const auto correct = [this](int i)
    {
        return static_cast<std::size_t>(i) < task->answers.size() &&
               task->answers[static_cast<std::size_t>(i)].isCorrect;
    };
    int front = -1;
    float frontZ = 9999.0f;
    int target = -1;
    for (int i = 0; i < cloudsCount; ++i)
    {
        engine::Object* cloud = cloudsObjs[static_cast<std::size_t>(i)];
        if (!cloud) continue;
        if (cloud->Position().z < frontZ)
        {
            frontZ = cloud->Position().z;
            front = i;
        }
        const ItemAnim* anim = AnimOf(i);
        if (correct(i) && anim && !anim->isSelected)
        {
            target = i;
            break;
        }
    }
    // With no correct cloud left to choose, multiple choice points at a wrong mark, which a tap
    // would take off again.
    if (target < 0 && !choiceSingle)
        for (int i = 0; i < cloudsCount; ++i)
            if (const ItemAnim* anim = AnimOf(i); anim && !correct(i) && anim->isSelected)
            {
                target = i;
                break;
            }
    if (target < 0 || front < 0)
    {
        hand->AnimHelperStop(false);
        return false;
    }
    if (!choiceSingle)
    {
        // The script names only move1, so the other two points are left at zero.
        hand->AnimHelper(cloudsObjs[static_cast<std::size_t>(target)]->Position(), engine::Vec3(0.0f),
                         engine::Vec3(0.0f), "move1(1.0);click(0.5);", true);
        return true;
    }
    // A drag of the front cloud's neighbour onto the front: one step towards the target.
    const float h = HandHelper::Size().y;
    const int n = cloudsCount;
    float lift = h * 0.25f;
    int start = front;
    if (target == front)
        lift = h;
    else
    {
        // Steps from front to target each way round; adding n is needed because % keeps the minus
        // sign. With 6 clouds, front 1 and target 5, back is 2 and ahead is 4, so the hand starts
        // at cloud 0, on the target's side. A tie starts at front + 1.
        const int back = ((front - target) % n + n) % n;
        const int ahead = ((target - front) % n + n) % n;
        start = back >= ahead ? (front + 1) % n : (front - 1 + n) % n;
    }
    engine::Object* startCloud = cloudsObjs[static_cast<std::size_t>(start)];
    engine::Object* frontCloud = cloudsObjs[static_cast<std::size_t>(front)];
    if (!startCloud || !frontCloud) return false;
    engine::Vec3 move1 = startCloud->Position();
    move1.y += lift;
    engine::Vec3 move2 = frontCloud->Position();
    if (isCarousel3D)
    {
        move2.x -= 0.5f * h;
        move2.y += PelluviaController::padding;
    }
    // A tenth of the way from move1 to move2, so after the drag the hand returns close to its
    // start: x from 0 to 200 gives 20.
    const engine::Vec3 move3{move1.x + (move2.x - move1.x) / 10.0f, move1.y + (move2.y - move1.y) / 10.0f,
                             move1.z};
    hand->AnimHelper(move1, move2, move3,
                     "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move3(1.0);upfake(0.5);", true);
    return true;
}

} // namespace pelluvia
