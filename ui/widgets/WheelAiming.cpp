/*
 * Runs a picker drum: points sit around its rim, each shows a text, a picture or a display object,
 * and the one facing the viewer is the selection. Init builds the drum, frame and marks, then one
 * of the CreatePoints methods fills the rim through InitPoints. Update turns the drum with the
 * pointer, and a release snaps it to the nearest point. The whole-degree iAngle is the shared
 * position: SetWheelRot turns the drum to it and SetItemsToShow derives from it which items the
 * points carry, so a list may be longer than the rim. An empty _items means text mode throughout.
 */
#include "ui/widgets/WheelAiming.h"

#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/PointButton.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/drawing/WidgetParts.h"
#include "ui/widgets/ClickSounds.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

constexpr float degToRad = 3.14159265358979f / 180.0f;

// Brings an angle into the range from -0.5 up to 359.5: -30 becomes 330 and 359.7 becomes -0.3.
// The small negative part lets IsFrontPoint treat both sides of the front alike.
float Normalize360(float angle)
{
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // An angle a hair below a full turn reads as the turn itself.
    if (a >= 359.5f) a -= 360.0f;
    return a;
}

// Corrects by one length of the ring only: with 10 entries, -1 becomes 9 and 10 becomes 0, but 25
// becomes 15 and is still outside. Callers therefore clamp or test the result.
int WrapOnce(int value, int count)
{
    if (count <= 0) return value;
    if (value < 0) return value + count;
    if (value >= count) return value - count;
    return value;
}

// A filler of the rim: its display item carries the tag "dummy".
bool IsDummy(const engine::Object* item)
{
    const PelItemBase* display = item ? item->GetComponent<PelItemBase>() : nullptr;
    return display && display->tag1 == "dummy";
}

IPelText* PointText(const engine::Object& point)
{
    // The child "Text" holds the item's text; the caption that InitPoints adds under the name
    // "IPelText" is a different object.
    engine::Object* child = point.FindChild("Text");
    return child ? child->GetComponent<IPelText>() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Angle arithmetic

double WheelAiming::myRound(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    // Halves go away from zero: with 0 digits, 2.5 gives 3 and -2.5 gives -3.
    return std::round(value * scale) / scale;
}

int WheelAiming::getNextAnglePoint(int angle) const
{
    if (anglePoints == 0) return angle;
    // Rounds to the nearest point and multiplies by the exact pitch, so the lost fraction does not
    // add up around the rim. With 7 points the pitch is 51 plus a delta of about 0.43: an angle of
    // 100 is 1.96 pitches, rounds to 2 and gives 102. A zero pitch would divide by zero, hence the
    // test above.
    return static_cast<int>((anglePoints + delta) * myRound(static_cast<double>(angle) / anglePoints, 0));
}

// Works out the rim's layout from the number of points alone. For 8 points the pitch is 45,
// iSelPointMeshR is 2, iSelPointMeshL is 6 and the start angle is 45, which brings point 0 to 90
// degrees, the front.
WheelAiming::PointAngles WheelAiming::AnglesFor(int pointCount)
{
    PointAngles angles;
    if (pointCount <= 0) return angles;
    angles.f_anglePoints = 360.0f / pointCount;
    angles.anglePoints = static_cast<int>(angles.f_anglePoints);
    angles.delta = angles.f_anglePoints - angles.anglePoints;
    // More than 360 points give a whole pitch of 0, with which the loop over steps would not end
    // and the remainder below would divide by zero.
    if (angles.anglePoints <= 0) return angles;
    for (int k = 0; k < pointCount; ++k)
    {
        if (k * angles.anglePoints >= 90)
        {
            angles.iSelPointMeshR = k;
            break;
        }
    }
    int steps = 0;
    // Counts the pitches in the last quarter turn. With 8 points, 360 and 315 lie above 270, so
    // steps is 2 and the last quarter begins at point 6.
    while (360 - steps * angles.anglePoints > 270)
        ++steps;
    angles.iSelPointMeshL = pointCount - steps;
    if (360 / pointCount == 90)
    {
        angles.startAngle = 0.0f;
    }
    else if (45 % angles.anglePoints == 0)
    {
        angles.startAngle = 45.0f;
    }
    else
    {
        // Here the drum starts half a pitch off. With 12 points the pitch is 30, the shift 15 and
        // the start angle 60, so point 0 still lands on 60 + 30 = 90, the front.
        angles.startTurned = true;
        angles.shiftAngleBase = angles.anglePoints / 2;
        angles.startAngle = 90.0f - angles.anglePoints;
    }
    return angles;
}

int WheelAiming::InitialItemOfPoint(int point, int itemsCount, const PointAngles& angles)
{
    if (itemsCount <= 0) return -1;
    // Points before iSelPointMeshL count up from item 0, and those from it on take the end of the
    // list, so the last item is next to the first. With 8 points and 20 items, points 0 to 5 show
    // items 0 to 5, and points 6 and 7 show 18 and 19.
    int item = point < angles.iSelPointMeshL
                   ? point
                   : itemsCount + (point - angles.iSelPointMeshL) - angles.iSelPointMeshR;
    // A very short list can take the subtraction below zero, and the remainder then repeats items
    // when there are fewer of them than points. With 1 item and 8 points, point 6 computes 1 + 0 -
    // 2 = -1 and falls back to item 0.
    if (item < 0) item = itemsCount - 1;
    return item % itemsCount;
}

// ---------------------------------------------------------------------------------------------
// Construction

WheelAiming* WheelAiming::CreateNewInstance(std::string colliderName, engine::Object* parent,
                                            engine::Vec3 wheelSize, engine::Vec3 rotateEulerAngles,
                                            bool isLight, bool isArrows,
                                            std::shared_ptr<engine::Material> wheelMat, bool isMeshCollider)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("wheelAiming", parent);
    auto& wheel = object.AddComponent<WheelAiming>();
    wheel.Init(std::move(colliderName), wheelSize, rotateEulerAngles, isLight, isArrows, std::move(wheelMat),
               isMeshCollider);
    return &wheel;
}

// Builds the wheel's fixed parts: the holder "WheelAdj" carries the tilt, the drum inside it does
// the turning, and the frame and marks stay outside both so that they do not move. It has to run
// before points are created, since they need the drum, the tilt and the frame size.
void WheelAiming::Init(std::string colliderName, engine::Vec3 wheelSize, engine::Vec3 rotateEulerAngles,
                       bool isLight, bool isArrows, std::shared_ptr<engine::Material> wheelMat,
                       bool isMeshCollider)
{
    engine::World& world = GetWorld();
    engine::Object& root = GetObject();
    const float p = PelluviaController::padding;
    engine::Object& adj = world.CreateObject("WheelAdj", &root);
    // The drum turns about its own axis; its mesh carries the size, so the points on it keep
    // their own proportions.
    engine::Object& drum = world.CreateObject(colliderName, &adj);
    engine::Object& mesh = world.CreateObject("WheelMesh", &drum);
    trWheelAdj = &adj;
    trWheelA = &drum;
    // The name is moved only after the drum has been created with it; Update later compares hit
    // objects with _sName to see whether the drum was pressed.
    _sName = std::move(colliderName);
    adj.SetLocalEulerAngles(rotateEulerAngles);
    // Only the sign of the tilt, and whether it is zero, are used later: zero means the drum turns
    // sideways, and a non-zero tilt means it rolls up and down.
    _tiltAngle = static_cast<int>(rotateEulerAngles.z);
    mesh.SetLocalScale(wheelSize);
    auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Cylinder(48, 0.5f, 2.0f, true);
    wheelMeshRenderer = &renderer;
    auto& box = drum.AddComponent<engine::BoxCollider>();
    // The cylinder has a radius of 0.5 and a height of 2, so a wheelSize of (100, 40, 100) gives a
    // drum 100 across and 80 tall. The box doubles y for the same reason.
    box.size = {wheelSize.x, 2.0f * wheelSize.y, wheelSize.z};

    PelSprite* frame = PelSprite::CreateSpriteFromCollection(
        "wheelFrame", &root, {1.0f, 1.0f}, "ButtonIconCollection", "wheel_frame", false, false, 0.5f, 1.0f,
        engine::Anchor::MiddleCenter, false);
    if (frame)
    {
        // The frame's filled corners hide the square ends of the drum; in the screen's own colour
        // they melt into the screen instead of showing as white squares.
        if (const engine::Camera* camera = world.MainCamera()) frame->SetColor(camera->backgroundColor);
        trWheelFrame = &frame->GetObject();
        frame->GetObject().SetLocalPosition({0.0f, -1.0f, -wheelSize.z * 0.5f - p});
    }
    // A tilted drum lies on its side, so its width and height change places: 100 across and 80
    // tall needs a window 80 wide and 100 high. _wheelFrameSize stays without the margin added
    // below, and SetAimSize and CreatePoint measure by it.
    _wheelFrameSize = _tiltAngle != 0 ? engine::Vec2{2.0f * wheelSize.y, wheelSize.x}
                                      : engine::Vec2{wheelSize.x, 2.0f * wheelSize.y};
    SetWheelFrameSize(_wheelFrameSize + engine::Vec2(0.3f * p));
    engine::Object* frameObject = trWheelFrame.Get();
    for (const char* name : {"aim", "aim1"})
    {
        PelSprite* aim = PelSprite::CreateSpriteFromCollection(
            name, frameObject ? frameObject : &root, {1.0f, 1.0f}, "ButtonIconCollection", "frame_arrow",
            false, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter, false);
        if (!aim) continue;
        (std::string_view(name) == "aim" ? aimTrf : aim1Trf) = &aim->GetObject();
        aim->GetObject().SetActive(isArrows);
    }
    engine::Object& light = world.CreateObject("Light", &root);
    light.SetActive(isLight && wheelMat != nullptr);
    if (wheelMat)
    {
        // The drum's own copy: its texture repeat follows the point count.
        renderer.material = wheelMat->Clone();
        SetAimSize({30.0f, 25.0f});
    }
    else
    {
        // Without a material the wheel has no look of its own: drum and frame are hidden, and
        // isMeshCollider decides whether the drum's box can still be hit. With a material the box
        // stays on whatever that argument says.
        renderer.SetEnabled(false);
        box.SetEnabled(isMeshCollider);
        if (frameObject) frameObject->SetActive(false);
    }
    engine::Object& point = world.CreateObject("Point", &root);
    point.SetActive(false);
    pointTemplate = &point;
}

engine::Vec2 WheelAiming::WheelFrameSize() const
{
    const engine::Object* frame = trWheelFrame.Get();
    const PelSprite* sprite = frame ? frame->GetComponent<PelSprite>() : nullptr;
    return sprite ? sprite->Size() : engine::Vec2{0.0f};
}

// Puts a panel behind the wheel, larger than the frame by margin on each side. The place is taken
// from the wheel's local position, so parent should be the wheel's own parent or share its
// coordinates.
engine::Object* WheelAiming::StandOnCard(engine::Object& parent, PelluviaColors card, float behind,
                                         float margin)
{
    const engine::Vec3 at = GetObject().LocalPosition();
    PelSprite* plate = TaskUtilsAreas::CreatePanel(
        &parent, {at.x, at.y, at.z + behind}, WheelFrameSize() + engine::Vec2(2.0f * margin), 0.6f, card);
    if (!plate) return nullptr;
    plate->GetObject().SetName("WheelCard");
    // The frame takes the card's colour so that its filled corners blend into the card and no
    // longer into the screen. When the panel cannot be made, the method has already returned and
    // the frame keeps its colour.
    if (engine::Object* frame = trWheelFrame.Get())
        if (auto* sprite = frame->GetComponent<PelSprite>()) sprite->SetColor(ColorUtils::Theme(card));
    return &plate->GetObject();
}

void WheelAiming::SetWheelFrameSize(engine::Vec2 size)
{
    engine::Object* frame = trWheelFrame.Get();
    if (PelSprite* sprite = frame ? frame->GetComponent<PelSprite>() : nullptr) sprite->SetSize(size);
}

void WheelAiming::SetWheelFrameBorder(engine::Vec4 border)
{
    engine::Object* frame = trWheelFrame.Get();
    auto* renderer = frame ? frame->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer || !renderer->GetSprite()) return;
    const auto& old = renderer->GetSprite();
    // Left, right, top, bottom become the sprite's left, bottom, right, top.
    auto bordered = std::make_shared<engine::Sprite>(old->GetTexture(), old->PixelRect(), old->Pivot(),
                                                     old->PixelsPerUnit(),
                                                     engine::Vec4{border.x, border.w, border.y, border.z});
    renderer->SetSprite(std::move(bordered));
}

void WheelAiming::SetAimSize(engine::Vec2 size)
{
    // Positions come from _wheelFrameSize and _tiltAngle, so Init calls this only after both are
    // set.
    aimSize = size;
    const float p = PelluviaController::padding;
    const bool tilted = _tiltAngle != 0;
    const float frameX = _wheelFrameSize.x;
    const float frameY = _wheelFrameSize.y;
    for (int i = 0; i < 2; ++i)
    {
        engine::Object* aim = (i == 0 ? aimTrf : aim1Trf).Get();
        if (!aim) continue;
        if (PelSprite* sprite = aim->GetComponent<PelSprite>()) sprite->SetSize(size);
        // The lower mark is the upper one turned round, so both point at the front point.
        aim->SetLocalEulerAngles({0.0f, 0.0f, (tilted ? -90.0f : 0.0f) + (i == 0 ? 0.0f : 180.0f)});
        const float sign = i == 0 ? 1.0f : -1.0f;
        if (tilted)
            aim->SetLocalPosition({sign * (frameX * 0.5f - size.y + p), 0.0f, 1.0f});
        else
            aim->SetLocalPosition({0.0f, sign * (frameY * 0.5f - size.y + p), 1.0f});
    }
}

// ---------------------------------------------------------------------------------------------
// Points

std::vector<engine::Object*> WheelAiming::CreatePointsW(int pointCount, std::u16string_view pointsString,
                                                        const engine::Color& lettersColor, float fontSize,
                                                        bool inlStyleTextMesh)
{
    std::vector<std::u16string> items;
    // Each UTF-16 unit of the string becomes an item of its own; the zoom of 1 passed on below
    // means that the front point is not enlarged.
    for (char16_t c : pointsString)
        items.emplace_back(1, c);
    return CreatePointsW(pointCount, items, lettersColor, fontSize, inlStyleTextMesh, {}, 1.0f, false);
}

std::vector<engine::Object*> WheelAiming::CreatePointsW(int pointCount,
                                                        const std::vector<std::u16string>& pointsString,
                                                        const engine::Color& lettersColor, float fontSize,
                                                        bool inlStyleTextMesh,
                                                        const std::vector<std::string>& imagesNames,
                                                        float pointZoomFactor, bool isClickablePoint)
{
    (void)inlStyleTextMesh;
    _isClickablePoint = isClickablePoint;
    // Only the part above 1 is stored: 1.2 becomes 0.2, anything over 1.5 becomes 0.5, and 0
    // switches the zoom off in SetColorEffectByAngle.
    _pointZoomFactor = std::clamp(pointZoomFactor, 1.0f, 1.5f) - 1.0f;
    defaultTextColor = lettersColor;
    defaultFontSize = std::trunc(fontSize);
    _pointsString = pointsString;
    _pointCount = pointCount;
    _imageNames = imagesNames;
    _itemsCount = static_cast<int>(pointsString.size());
    // Emptying _items puts the wheel into text mode; InitPoints, ShowItemOnPoint and the selection
    // methods choose their branch by it.
    _items.clear();
    // Which item each point shows, so a text can be replaced where it stands.
    itemsIdxes.assign(static_cast<std::size_t>(std::max(0, pointCount)), -1);
    sprites.clear();
    float aspect = 0.0f;
    // Pictures are matched to texts by index, so they are loaded only when both lists have the
    // same length.
    if (!imagesNames.empty() && imagesNames.size() == pointsString.size())
    {
        auto& resources = GetWorld().GetOrAddSystem<engine::Resources>();
        for (const std::string& name : imagesNames)
        {
            std::shared_ptr<engine::Texture> texture;
            if (const auto bytes = resources.LoadBytes("Textures/Flags/" + name, {".png"}))
                texture = engine::ImageCodec::Decode(*bytes);
            if (texture) texture->name = name;
            // A picture that fails to load still takes a null entry; leaving it out would shift
            // the later pictures onto the wrong items.
            sprites.push_back(texture ? engine::Sprite::Create(texture, {0.5f, 0.5f}, 100.0f) : nullptr);
        }
        // The first picture sets the width of them all: 60 x 40 gives an aspect of 1.5. If the
        // first is missing, the aspect stays 0 and CreatePoint lays the points out without
        // pictures.
        if (!sprites.empty() && sprites.front())
        {
            const engine::Vec2 size = sprites.front()->Size();
            aspect = size.y > 0.0f ? size.x / size.y : 0.0f;
        }
    }
    InitPoints(aspect);
    return Points();
}

// Fills the rim with ready-made objects in place of texts. The objects are moved under the points
// that show them, and when the wheel turns ShowItemOnPoint passes them from point to point.
std::vector<engine::Object*> WheelAiming::CreatePointsObjW(int pointCount,
                                                           const std::vector<engine::Object*>& itemsObjs,
                                                           float pointZoomFactor, bool isClickablePoint,
                                                           std::string pointColliderName, bool flatMode,
                                                           bool isFadeEffect)
{
    _isClickablePoint = isClickablePoint;
    _pointZoomFactor = std::clamp(pointZoomFactor, 1.0f, 1.5f) - 1.0f;
    if (engine::Object* templateObject = pointTemplate.Get()) templateObject->SetActive(false);
    _flatMode = flatMode;
    _isFadeEffect = isFadeEffect;
    _pointColliderName = std::move(pointColliderName);
    _pointCount = pointCount;
    _items.clear();
    for (engine::Object* item : itemsObjs)
        _items.emplace_back(item);
    _itemsCount = static_cast<int>(itemsObjs.size());
    _pointsString.clear();
    itemsIdxes.assign(pointCount, -1);
    lastItemNotDummy = -1;
    // Finds the last real item before the fillers: for three items followed by two dummies the
    // result is 2. The search starts at index 1, and -1 remains when it meets no dummy;
    // AnimToItemIdxIe uses the value to turn back from a filler.
    for (std::size_t i = 1; i < itemsObjs.size(); ++i)
    {
        if (IsDummy(itemsObjs[i]))
        {
            lastItemNotDummy = static_cast<int>(i) - 1;
            break;
        }
    }
    InitPoints(0.0f);
    StartRoutine(RefreshSelectItemsIe());
    isEnabledInput = true;
    return Points();
}

// Rebuilds the rim from the item lists that the CreatePoints methods have just stored. Old points
// are destroyed and the position is reset, so an earlier selection angle does not carry over.
void WheelAiming::InitPoints(float aspect)
{
    engine::Object* drum = trWheelA.Get();
    if (!drum) return;
    for (const auto& old : oPoints)
        if (engine::Object* point = old.Get()) GetWorld().DestroyImmediate(*point);
    oPoints.clear();
    labels.clear();
    const int n = _pointCount;
    const PointAngles angles = AnglesFor(n);
    f_anglePoints = angles.f_anglePoints;
    anglePoints = angles.anglePoints;
    delta = angles.delta;
    iSelPointMeshR = selectedItemR = angles.iSelPointMeshR;
    iSelPointMeshL = angles.iSelPointMeshL;
    iAngle = 0;
    shiftAngleBase = 0;
    if (angles.startTurned)
    {
        // iAngle starts one pitch on and the base shift takes half of it back: with 12 points the
        // drum stands at 30 - 15 = 15 degrees while iAngle stays on a multiple of the pitch.
        iAngle = anglePoints;
        shiftAngleBase = angles.shiftAngleBase;
    }
    // The drum must stand at its start angle before the points are placed, because they are
    // positioned in world space and attached to it afterwards.
    SetWheelRot();
    if (engine::MeshRenderer* drumRenderer = wheelMeshRenderer.Get();
        drumRenderer && drumRenderer->Enabled() && drumRenderer->material)
        drumRenderer->material->mainTextureScale = {static_cast<float>(n / 2), 1.0f};
    const float c = angles.startAngle;
    engine::Vec3 centre = drum->Position();
    if (!_items.empty() && _items.front())
    {
        const engine::Object& first = *_items.front();
        float height = 0.0f;
        for (const engine::BoxCollider* box : first.GetComponentsInChildren<engine::BoxCollider>(true))
            height = std::max(height, box->size.y * box->GetObject().LossyScale().y);
        // The ring is raised by half the world height of the tallest box in the first item, so a
        // box 20 high lifts it by 10.
        centre.y += height / 2.0f;
    }
    const engine::Object* mesh = drum->FindChild("WheelMesh");
    // The ring lies half a unit outside the drum's surface: a drum 100 deep gives a radius of
    // 50.5, which keeps the points from sinking into the mesh.
    const float r = (mesh ? mesh->LocalScale().z : 1.0f) * 0.5f + 0.5f;
    const bool tilted = _tiltAngle != 0;
    for (int i = 0; i < n; ++i)
    {
        const int item = InitialItemOfPoint(i, _itemsCount, angles);
        engine::Object* point = _items.empty() ? CreatePoint(i, item, aspect) : CreatePointObj(i, item);
        if (!point) continue;
        // An angle of 90 degrees is the front, where the sine is 1 and the point is nearest the
        // viewer at -z. With 8 points, point 0 has 45 + 45 = 90, and point 1 at 135 lies to the
        // right of it on an upright drum or above it on a tilted one.
        const float a = (c + (i + 1) * f_anglePoints) * degToRad;
        if (!tilted)
        {
            point->SetPosition({centre.x - r * std::cos(a), centre.y, centre.z - r * std::sin(a)});
            point->SetEulerAngles({0.0f, 90.0f - (c + i * f_anglePoints + f_anglePoints), 0.0f});
        }
        else
        {
            point->SetPosition({centre.x, centre.y - r * std::cos(a), centre.z - r * std::sin(a)});
            point->SetEulerAngles({i * f_anglePoints, 0.0f, 0.0f});
        }
        point->SetParent(drum, true);
        IPelText* caption = UTextCreate::CreateUiTextGO(point, "IPelText", true);
        // Added even when null, so that labels and oPoints keep the same indexes.
        labels.push_back(caption);
        oPoints.emplace_back(point);
        if (i < static_cast<int>(itemsIdxes.size())) itemsIdxes[i] = item;
    }
    for (int i = 0; i < static_cast<int>(oPoints.size()); ++i)
    {
        if (!IsFrontPoint(i)) continue;
        engine::Object* point = oPoints[i].Get();
        point->SetLocalScale(engine::Vec3{pointScaleDef});
        if (_items.empty())
            if (const IPelText* text = PointText(*point)) _strSelected = text->Text();
    }
    // This is the slot from which SetItemsToShow counts its first steps, so it has to match the
    // start angle set above.
    _angleDistPrev = getNextAnglePoint(iAngle);
    prevAngle = iAngle;
}

// Makes a point of text mode, with a picture above its text when aspect is above 0. InitPoints
// moves it to its place on the rim and hangs it on the drum.
engine::Object* WheelAiming::CreatePoint(int index, int item, float aspect)
{
    engine::World& world = GetWorld();
    const float p = PelluviaController::padding;
    const float frameX = _wheelFrameSize.x;
    const float frameY = _wheelFrameSize.y;
    engine::Object& point = world.CreateObject("point_" + std::to_string(index), &GetObject());
    IPelText* text = UTextCreate::CreateUiTextGO(&point, "Text", false);
    const bool withPictures = aspect > 0.0f;
    const bool hasPicture =
        withPictures && item >= 0 && item < static_cast<int>(sprites.size()) && sprites[item];
    if (text)
    {
        text->Object().SetLocalPosition({0.0f, 0.0f, -0.2f});
        text->SetColor(defaultTextColor);
        // The height shared out per point shrinks as points are added: a frame 90 high gives 90 *
        // 4 / 9 = 40 with 8 points.
        text->SetTextContainerSize({frameX - std::min(0.1f * frameX, 2.0f * p),
                                    frameY * 4.0f / (static_cast<float>(_pointCount) + 1.0f)});
        text->FontSize(defaultFontSize);
        if (item >= 0 && item < _itemsCount) text->SetText(_pointsString[item]);
    }
    auto& box = point.AddComponent<engine::BoxCollider2D>();
    if (!withPictures)
    {
        box.size = {frameX - 4.0f * p, 5.0f * p};
    }
    else
    {
        if (text)
        {
            text->SetTextContainerSize({frameX - 4.0f * p, 3.4f * p});
            text->SetAlignment(1);
            text->Object().SetLocalPosition({0.0f, -0.45f * 3.4f * p, -0.2f});
        }
        // The picture object is made even when this item has none and is then only switched off,
        // because ShowItemOnPoint may later give the point an item that has one.
        engine::Object& image = world.CreateObject("Image", &point);
        auto& renderer = image.AddComponent<engine::SpriteRenderer>();
        renderer.drawMode = engine::SpriteDrawMode::Sliced;
        renderer.size = {5.0f * p * aspect, 5.0f * p};
        if (hasPicture) renderer.SetSprite(sprites[item]);
        image.SetLocalPosition({0.0f, 2.5f * p - 0.25f * p, 0.0f});
        image.SetActive(hasPicture);
        box.size = hasPicture ? engine::Vec2{frameX - 4.0f * p, 3.4f * p + 5.0f * p}
                              : engine::Vec2{frameX - 4.0f * p, 3.4f * p};
        // The picture reaches from -0.25p to 4.75p. The box, 8.4p high and moved up by 0.55p, ends
        // at the same 4.75p and goes down to -3.65p, so it covers the text as well.
        box.offset = {0.0f, hasPicture ? 0.55f * p : 0.0f};
    }
    auto& button = point.AddComponent<PointButton>();
    button.SetId(index);
    return &point;
}

engine::Object* WheelAiming::CreatePointObj(int index, int item)
{
    engine::Object& point = GetWorld().CreateObject("point_" + std::to_string(index), &GetObject());
    // An index outside the list leaves the point empty but in place, so the rim keeps its spacing.
    if (item >= 0 && item < _itemsCount)
        if (engine::Object* object = _items[item].Get())
        {
            object->SetParent(&point, false);
            object->SetLocalPosition(engine::Vec3{0.0f});
            // Flat mode clears the world rotation, so the object faces the viewer however its
            // point is turned; otherwise it takes on the point's own turn.
            if (_flatMode)
                object->SetEulerAngles(engine::Vec3{0.0f});
            else
                object->SetLocalEulerAngles(engine::Vec3{0.0f});
        }
    return &point;
}

std::vector<engine::Object*> WheelAiming::Points() const
{
    std::vector<engine::Object*> points;
    // Destroyed points are left out, so a position in the result matches the point number only
    // while all points exist.
    for (const auto& handle : oPoints)
        if (engine::Object* point = handle.Get()) points.push_back(point);
    return points;
}

std::vector<PointButton*> WheelAiming::PointButtons() const
{
    const engine::Object* drum = trWheelA.Get();
    return drum ? drum->GetComponentsInChildren<PointButton>(true) : std::vector<PointButton*>{};
}

// ---------------------------------------------------------------------------------------------
// Angles of the drum and the points

float WheelAiming::DrumAngle() const
{
    const engine::Object* drum = trWheelA.Get();
    return drum ? drum->LocalEulerAngles().y : 0.0f;
}

void WheelAiming::SetWheelRot()
{
    if (engine::Object* drum = trWheelA.Get())
        drum->SetLocalEulerAngles({0.0f, static_cast<float>(iAngle - shiftAngleBase), 0.0f});
}

// Measures in world axes how far a point has turned from the front, as Normalize360 returns it. A
// missing point also gives 0, which is the front angle, so callers have to test the point itself.
float WheelAiming::PointAngle(int point) const
{
    const engine::Object* drum = trWheelA.Get();
    const engine::Object* object =
        point >= 0 && point < static_cast<int>(oPoints.size()) ? oPoints[point].Get() : nullptr;
    if (!drum || !object) return 0.0f;
    // The angle follows the point's place on the rim, 0 facing the child.
    const engine::Vec3 offset = object->Position() - drum->Position();
    // A point straight in front has an offset of (0, 0, -r): atan2 gives 90 degrees and the result
    // is 0. On an upright drum a point halfway to the right gives 90 - 135 = -45, which becomes
    // 315.
    if (_tiltAngle == 0) return Normalize360(90.0f - std::atan2(-offset.z, -offset.x) / degToRad);
    return Normalize360(std::atan2(-offset.z, -offset.y) / degToRad - 90.0f);
}

bool WheelAiming::IsFrontPoint(int point) const
{
    // The cast drops the fraction, so -0.3 and 0.9 both count as the front. A drum that is still
    // turning may have no front point at all.
    return static_cast<int>(PointAngle(point)) == 0;
}

// ---------------------------------------------------------------------------------------------
// The per-frame step, snapping, the item window

float WheelAiming::DragAngle() const
{
    const engine::Object* drum = trWheelA.Get();
    const engine::Object* mesh = drum ? drum->FindChild("WheelMesh") : nullptr;
    // A missing mesh or a zero scale counts as 1, so the divisions below stay defined.
    const float scaleX = mesh && mesh->LocalScale().x != 0.0f ? mesh->LocalScale().x : 1.0f;
    if (_tiltAngle == 0) return std::trunc(-(posDrag.x * speedRotate * 135.0f / scaleX));
    if (_tiltAngle > 0) return std::trunc(-(posDrag.y * speedRotate * 135.0f / scaleX));
    return std::trunc(posDrag.y * speedRotate * 135.0f / scaleX);
}

void WheelAiming::Update()
{
    // This comes before the pause test, so a snap already under way finishes even while the wheel
    // is paused.
    StepRotation();
    if (isPaused) return;
    engine::Camera* camera = GetWorld().MainCamera();
    if (isEnabledInput && camera)
    {
        posMouse = InputS::mousePosition();
        posDrag = camera->ScreenToWorldPoint(posMouse);
        if (InputS::GetMouseButtonDown(0))
        {
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({posMouse.x, posMouse.y}), PelluviaController::RayDistance);
            // A press that hits nothing ends the step here; the shading check at the end then
            // waits for the next frame.
            if (!hit || !hit->object) return;
            const std::string& name = hit->object->Name();
            // Part of a name is enough for a match, so several objects whose names contain the
            // same piece can serve as handles for the drag.
            const bool onDrum = name.find(_sName) != std::string::npos;
            const bool onPoint =
                !_pointColliderName.empty() && name.find(_pointColliderName) != std::string::npos;
            if (onDrum || onPoint)
            {
                dragWheel = trWheelA;
                angleDragLast = DragAngle();
                // The drag starts from the drum's real angle and not from iAngle, so a drum caught
                // in the middle of a snap goes on from where it is.
                currAngY = static_cast<int>(DrumAngle());
                prevAngle = currAngY;
            }
        }
        else if (InputS::GetMouseButtonUp(0))
        {
            // A press released without any movement snaps as well, which also reads the selection
            // again.
            if (dragWheel) wheelAnim();
            dragWheel.Reset();
            _isWheelDrag = false;
        }
        else if (dragWheel && InputS::GetMouseButton(0))
        {
            const float angle = DragAngle();
            if (angle != angleDragLast)
            {
                // The drag distance is added to the angle at the press and the base shift is put
                // back: with 12 points, a drum at 15 and a drag of 10 degrees give iAngle 40, and
                // SetWheelRot then turns the drum to 25.
                const int next = static_cast<int>(angle - angleDragLast) + currAngY + shiftAngleBase;
                if (next != prevAngle)
                {
                    iAngle = next;
                    _isWheelDrag = true;
                    // The pointer takes over here; a snap left running would turn the drum back in
                    // the next frame.
                    animToRotation = false;
                    SetWheelRot();
                    SetItemsToShow();
                }
            }
        }
    }
    // Shading, visibility and selection are refreshed only when the drum's whole degree changes,
    // whether a drag or a snap turned it, so a resting wheel costs nothing.
    const int whole = static_cast<int>(DrumAngle());
    if (whole != trWheelAngleYLast)
    {
        trWheelAngleYLast = whole;
        RefreshItems();
    }
}

// Moves the drum a share of the remaining way in each frame, so it starts fast and slows down near
// the target, and ends by setting the target exactly.
void WheelAiming::StepRotation()
{
    if (!animToRotation) return;
    engine::Object* drum = trWheelA.Get();
    if (!drum)
    {
        animToRotation = false;
        return;
    }
    const float dt = GetWorld().GetTime().deltaTime;
    float current = DrumAngle();
    // The shortest way round, as a rotation is interpolated.
    float diff = std::fmod(targetRotation - current, 360.0f);
    // From 350 to a target of 10 the plain difference is -340, which becomes 20, so the drum goes
    // on through zero instead of nearly all the way back.
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    // At speed 16 and 0.016 seconds a frame covers about a quarter of the way. The cap at 1 keeps
    // a long frame from going past the target.
    current += diff * std::min(1.0f, dt * rotationSpeed);
    float rest = std::fmod(targetRotation - current, 360.0f);
    if (rest > 180.0f) rest -= 360.0f;
    if (rest < -180.0f) rest += 360.0f;
    // The limit grows with the frame time, at speed 16 and 0.016 seconds about 0.6 degrees.
    // Without it the drum would only creep closer to the target and getLetterSelected would wait
    // on.
    if (std::abs(rest) < rotationSpeed * 2.3f * dt)
    {
        current = targetRotation;
        animToRotation = false;
    }
    drum->SetLocalEulerAngles({0.0f, current, 0.0f});
}

// Snaps to the nearest point: iAngle jumps to its final value at once, the drum follows in
// StepRotation, and the selection is read by a routine that waits for the drum to arrive.
void WheelAiming::wheelAnim()
{
    iAngle = getNextAnglePoint(iAngle);
    rotationSpeed = 16.0f;
    targetRotation = static_cast<float>(iAngle - shiftAngleBase);
    animToRotation = true;
    StartRoutine(getLetterSelected(true));
}

// Rolls the list along the rim. When iAngle has passed into another slot, the leading point and
// its item move on by the same number of steps, and the items are dealt out again backwards from
// there.
void WheelAiming::SetItemsToShow()
{
    const int s = getNextAnglePoint(iAngle);
    prevAngle = iAngle;
    if (s == _angleDistPrev || anglePoints == 0) return;
    int steps = std::abs(s - _angleDistPrev) / anglePoints;
    // A difference of whole turns brings the same points back to the front, so it counts as no
    // step: with 8 points, 360 degrees are 8 steps and become 0.
    if (_pointCount > 0 && steps % _pointCount == 0) steps = 0;
    if (s < _angleDistPrev) steps = -steps;
    // With 8 points and 20 items the pair starts at point 2 and item 2. Turning from 0 to 50
    // degrees snaps to 45, which is one step, and makes it point 3 and item 3.
    selectedItemR += steps;
    iSelPointMeshR += steps;
    _angleDistPrev = s;
    if (_itemsCount > 0)
    {
        selectedItemR = WrapOnce(selectedItemR, _itemsCount);
        // A jump of more than one list length is still outside after a single wrap; the clamp
        // keeps the index valid.
        selectedItemR = std::clamp(selectedItemR, 0, _itemsCount - 1);
    }
    if (_pointCount > 0)
    {
        iSelPointMeshR = WrapOnce(iSelPointMeshR, _pointCount);
        iSelPointMeshR = std::clamp(iSelPointMeshR, 0, _pointCount - 1);
    }
    for (int i = 0; i < _pointCount; ++i)
    {
        const int point = WrapOnce(iSelPointMeshR - i, _pointCount);
        const int item = WrapOnce(selectedItemR - i, _itemsCount);
        // A list much shorter than the rim runs out of valid indexes here, and the remaining
        // points keep what they show.
        if (item < 0 || item >= _itemsCount) break;
        ShowItemOnPoint(point, item);
    }
}

void WheelAiming::ShowItemOnPoint(int point, int item)
{
    engine::Object* pointObject =
        point >= 0 && point < static_cast<int>(oPoints.size()) ? oPoints[point].Get() : nullptr;
    if (!pointObject) return;
    if (!_items.empty())
    {
        const int shown = itemsIdxes[point];
        // Stopping here for an item already in place spares moving it, and keeps it from being
        // sent away by the code below.
        if (shown == item) return;
        if (shown >= 0 && shown < _itemsCount)
            if (engine::Object* away = _items[shown].Get())
            {
                away->SetParent(&GetObject(), false);
                // An item without a point is parked under the wheel's own object, far behind the
                // scene, instead of being destroyed, because it is needed again when its turn
                // comes.
                away->SetLocalPosition({0.0f, 0.0f, 1000.0f});
            }
        if (engine::Object* object = _items[item].Get())
        {
            object->SetParent(pointObject, false);
            object->SetLocalPosition(engine::Vec3{0.0f});
            if (_flatMode)
                object->SetEulerAngles(engine::Vec3{0.0f});
            else
                object->SetLocalEulerAngles(engine::Vec3{0.0f});
        }
        // Selection and fading read this table to learn which item a point carries, so it has to
        // change together with the parent.
        itemsIdxes[point] = item;
        return;
    }
    if (IPelText* text = PointText(*pointObject)) text->SetText(_pointsString[item]);
    if (point < static_cast<int>(itemsIdxes.size())) itemsIdxes[point] = item;
    if (!sprites.empty())
    {
        engine::Object* image = pointObject->FindChild("Image");
        const bool hasPicture = item < static_cast<int>(sprites.size()) && sprites[item];
        if (image)
        {
            image->SetActive(hasPicture);
            if (auto* renderer = image->GetComponent<engine::SpriteRenderer>(); renderer && hasPicture)
                renderer->SetSprite(sprites[item]);
        }
        if (point < static_cast<int>(labels.size()) && labels[point])
        {
            IPelText* caption = labels[point];
            caption->Object().SetLocalPosition({0.0f, 30.0f, -0.2f});
            caption->Object().SetLocalEulerAngles(engine::Vec3{0.0f});
            caption->SetHorizontalOverflow(1);
            caption->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
            caption->FontSize(25.0f);
            const bool missing = !hasPicture && item < static_cast<int>(_imageNames.size());
            // When a picture is missing, its name is shown in its stead; otherwise the caption is
            // emptied, since it may still hold the name of an earlier item. The name is widened
            // byte by byte, so it is expected to be ASCII.
            caption->SetText(missing ? std::u16string(_imageNames[item].begin(), _imageNames[item].end())
                                     : std::u16string());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Selection and shading

engine::Color WheelAiming::ShadeColorByAngle(const engine::Color& color, float d)
{
    const engine::Vec3 hsv = ColorUtils::ToHsv(color);
    // Only the brightness follows the turn: full at the front, where 1.07 is capped for a bright
    // colour, 0.57 of it at 60 degrees and 0.07 at 90.
    const float value = std::min(1.0f, hsv.z * (std::cos(d * degToRad) + 0.07f));
    return ColorUtils::FromHsv(hsv.x, hsv.y, value);
}

void WheelAiming::RefreshItems()
{
    for (int point = 0; point < static_cast<int>(oPoints.size()); ++point)
    {
        // Normalize360 may return slightly negative angles at the front; they are moved to just
        // below 360 so that the two-sided test below sees them.
        const float a = PointAngle(point) < 0.0f ? PointAngle(point) + 360.0f : PointAngle(point);
        // The selection window reaches a third of the pitch to each side. With a pitch of 45 it is
        // 15 degrees, and between two windows no point is selected, so the selection does not
        // flicker halfway.
        const bool selected = a > 360.0f - anglePoints / 3.0f || a < anglePoints / 3.0f;
        SetColorEffectByAngle(point, a, selected);
    }
}

void WheelAiming::SetColorEffectByAngle(int point, float a, bool selected)
{
    engine::Object* pointObject = oPoints[point].Get();
    if (!pointObject) return;
    // The distance from the front regardless of side: 330 and 30 both give 30.
    const float d = a > 180.0f ? 360.0f - a : a;
    if (!_items.empty())
    {
        const int item = itemsIdxes[point];
        engine::Object* object = item >= 0 && item < _itemsCount ? _items[item].Get() : nullptr;
        if (object)
        {
            if (_flatMode)
            {
                object->SetEulerAngles(engine::Vec3{0.0f});
                const float scale = preZoom * (1.0f - d * fScaleShiftAnle);
                object->SetLocalScale({scale, scale, 1.0f});
            }
            if (_isFadeEffect)
            {
                const float v = 1.0f - d * fColorShiftAnle;
                for (engine::SpriteRenderer* renderer :
                     object->GetComponentsInChildren<engine::SpriteRenderer>(true))
                    renderer->color = {v, v, v, v};
            }
        }
        // In object mode the event carries the item index and is raised at each refresh while the
        // item is in the window. In text mode, further down, it carries the point index and is
        // raised only when the selected point changes. Subscribers to object wheels must therefore
        // expect repeats.
        if (selected) OnSelectedItem.Raise(item);
        return;
    }
    if (_isClickablePoint)
        if (auto* button = pointObject->GetComponent<PointButton>())
        {
            button->SetIsEnabled(selected);
            button->ResetDown();
        }
    IPelText* text = PointText(*pointObject);
    // Remembering the point limits the event and the sound to once per change, although this runs
    // again for each degree of turn.
    if (selected && point != _selectedPointIdx)
    {
        if (text) _strSelected = text->Text();
        _selectedPointIdx = point;
        OnSelectedItem.Raise(point);
        ClickSounds::Play(ClickSound::Toggling);
    }
    if (_pointZoomFactor > 0.0f)
    {
        float scale = pointScaleDef;
        if (selected)
        {
            const float signed_ = a > 180.0f ? a - 360.0f : a;
            // The zoom is strongest at the front and fades to nothing at the edge of the window,
            // so the size does not jump there. With a pitch of 45 and a zoom of 0.2, a point 7.5
            // degrees off is 1.1 times its normal size.
            scale =
                pointScaleDef * (1.0f + _pointZoomFactor * (1.0f - std::abs(signed_) / (anglePoints / 3.0f)));
        }
        pointObject->SetLocalScale(engine::Vec3{scale});
    }
    engine::Color colour = selected ? ColorUtils::Theme(PelluviaColors::Red) : defaultTextColor;
    engine::Color picture{1.0f, 1.0f, 1.0f, 1.0f};
    if (_isFadeEffect)
    {
        colour = ShadeColorByAngle(colour, d);
        picture = ShadeColorByAngle(picture, d);
    }
    if (text)
    {
        // A point on the drum's far half lies behind the drum's body; its text, drawn over the
        // other canvases, would otherwise show through the point facing it on the near half.
        // One reaching out of the frame's window stands over whatever lies beside the wheel.
        // One edge-on at the rim draws only a hairline, which would be taken for content
        // beside the wheel.
        text->SetVisible(d < 90.0f - edgeOnDegrees && KeepsWithinFrame(*text));
        text->SetColor(colour);
        // The front point's red and the callers' bright colours (the sea battle's cyan and red
        // numbers) read on no drum face alike; a near-black rim of the text's own hue makes
        // each of them readable on any drum. A text shaded dark towards the drum's edge reads
        // on a black or, darker still, a white rim instead (4.5:1, as body text is read).
        constexpr float readable = 4.5f;
        constexpr engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
        engine::Color rim = ColorUtils::DarkOutlineOf(colour, 0.15f);
        if (ColorUtils::ContrastRatio(colour, rim) < readable)
            rim = ColorUtils::ContrastRatio(colour, black) >=
                          ColorUtils::ContrastRatio(colour, ColorUtils::white)
                      ? black
                      : ColorUtils::white;
        text->SetOutline(rim);
    }
    if (engine::Object* image = pointObject->FindChild("Image"))
        if (auto* renderer = image->GetComponent<engine::SpriteRenderer>()) renderer->color = picture;
}

bool WheelAiming::KeepsWithinFrame(IPelText& text)
{
    const engine::Object* adj = trWheelAdj.Get();
    const engine::Object* frame = trWheelFrame.Get();
    // Without a visible frame there is no window to keep to, so the text may show.
    if (!adj || !frame || !frame->ActiveInHierarchy()) return true;
    // Along the drum's turn, in the tilt holder's units (those of the frame): the text's centre
    // lies off the middle by the rim's turn; the text, drawn over the frame, is not
    // foreshortened, so the whole of it must lie within the window.
    const engine::Vec2 window = WheelFrameSize();
    const float half = 0.5f * (_tiltAngle != 0 ? window.y : window.x);
    const float along = std::abs(adj->InverseTransformPoint(text.Object().Position()).x);
    const engine::Object* parent = text.Object().Parent();
    // Converts the text's size from its parent's scale to the holder's, because the window is
    // measured in the holder's units.
    const float units = parent ? std::abs(parent->LossyScale().x / adj->LossyScale().x) : 1.0f;
    const float extent = 0.5f * std::max(text.RenderedWidth(), text.RenderedHeight()) * units;
    // With a half window of 50 and a centre 35 off the middle, a text 24 long reaches 47 and
    // shows, while one 40 long reaches 55 and is hidden.
    return along + extent <= half;
}

// Reads the selection once the drum is at rest. It has to wait because IsFrontPoint accepts only
// about a degree, and a moving drum may have no point there.
engine::Routine WheelAiming::getLetterSelected(bool isCheckDummy)
{
    // The limit of 200 frames ends the wait even if new snaps keep the drum turning.
    for (int frames = 0; animToRotation && frames < 200; ++frames)
        co_await engine::NextFrame();
    for (int point = 0; point < static_cast<int>(oPoints.size()); ++point)
    {
        engine::Object* pointObject = oPoints[point].Get();
        if (!pointObject || !IsFrontPoint(point)) continue;
        if (!_items.empty())
        {
            selItemIdx = itemsIdxes[point];
            engine::Object* item =
                selItemIdx >= 0 && selItemIdx < _itemsCount ? _items[selItemIdx].Get() : nullptr;
            // A filler must not stay selected: -1 asks for a turn back to a real item, and that
            // turn ends in this routine again.
            if (isCheckDummy && IsDummy(item)) AnimToItemIdx(-1);
        }
        else
        {
            const IPelText* text = PointText(*pointObject);
            _strSelected = text ? text->Text() : std::u16string();
        }
    }
}

engine::Routine WheelAiming::RefreshSelectItemsIe()
{
    // The short delay lets a caller subscribe right after CreatePointsObjW has returned and still
    // be told of the first selected item.
    co_await engine::WaitSeconds(0.1f);
    RefreshItems();
}

// ---------------------------------------------------------------------------------------------
// Programmatic moves

void WheelAiming::SubscribeOnSelectItem(const engine::Instance& subscriber, std::function<void(int)> callback)
{
    // A new subscriber replaces all earlier ones, whoever owned them.
    OnSelectedItem.Clear();
    OnSelectedItem.Subscribe(subscriber, std::move(callback));
}

void WheelAiming::SetPauseWheel(bool value)
{
    isPaused = value;
    // While paused, Update returns before its refresh, so colours and selection are brought up to
    // date once here.
    if (value) RefreshItems();
}

void WheelAiming::SetPointsString(const std::vector<std::u16string>& texts)
{
    // Replaces texts in place and is ignored for object wheels and for lists of another length,
    // because itemsIdxes keeps pointing into the list by index.
    if (!_items.empty() || texts.size() != _pointsString.size()) return;
    _pointsString = texts;
    for (int i = 0; i < static_cast<int>(oPoints.size()) && i < static_cast<int>(itemsIdxes.size()); ++i)
    {
        engine::Object* point = oPoints[i].Get();
        const int item = itemsIdxes[i];
        IPelText* text = point ? PointText(*point) : nullptr;
        if (!text || item < 0 || item >= _itemsCount) continue;
        text->SetText(texts[item]);
        // SelectedItemIndex looks the selection up by its text, so the remembered text has to
        // change along with the list.
        if (IsFrontPoint(i)) _strSelected = texts[item];
    }
}

int WheelAiming::SelectedItemIndex() const
{
    return _items.empty() ? stringIndex(_strSelected) : selItemIdx;
}

// Returns the first match, so of equal texts the later ones are never found; a text that is not in
// the list gives the list's length.
int WheelAiming::stringIndex(std::u16string_view text) const
{
    for (int i = 0; i < static_cast<int>(_pointsString.size()); ++i)
        if (_pointsString[i] == text) return i;
    return static_cast<int>(_pointsString.size());
}

std::u16string WheelAiming::GetNextPoint(int iCount) const
{
    const int index = SelectedItemIndex() + iCount;
    // Outside the list there is no wrapping round: the selected text itself is returned.
    if (index < 0 || index >= static_cast<int>(_pointsString.size())) return _strSelected;
    return _pointsString[index];
}

void WheelAiming::NextPoint()
{
    // Going a little over half a pitch is enough for the rounding in wheelAnim to pick the next
    // point: with a pitch of 45 this adds 25, which rounds to 45, and the rest of the way is
    // animated.
    iAngle += anglePoints / 2 + 3;
    SetItemsToShow();
    wheelAnim();
}

// Turns to the point with the given text; the call is dropped while a snap is running. The drum
// jumps most of the way at once and only the last step is seen as a turn.
void WheelAiming::SetPoint(std::u16string_view strPointTarget)
{
    if (animToRotation) return;
    int d = stringIndex(strPointTarget) - SelectedItemIndex();
    if (_tiltAngle < 0) d = -d;
    if (d != 0)
    {
        iSign = d > 0 ? 1 : -1;
        // Going one pitch at a time keeps the single wrap in SetItemsToShow sufficient. For 3
        // steps at a pitch of 45 the angle grows by 45, 45 and 25, and 115 then rounds to 135, the
        // third point.
        for (int step = std::abs(d); step > 0; --step)
        {
            iAngle += iSign * (step == 1 ? anglePoints / 2 + 3 : anglePoints);
            SetWheelRot();
            SetItemsToShow();
        }
    }
    else
    {
        // Slightly less than half a pitch rounds back to the same point: with 45 it is 18, so
        // wheelAnim settles where the wheel already was.
        iAngle += anglePoints / 2 - 4;
        SetItemsToShow();
    }
    wheelAnim();
}

void WheelAiming::SetToItemIdx(int itemIdx)
{
    StartRoutine(AnimToItemIdxIe(itemIdx, false));
}

void WheelAiming::AnimToItemIdx(int itemIdx)
{
    StartRoutine(AnimToItemIdxIe(itemIdx, true));
}

// Goes to an item by the shorter way round the rim, either in jumps or as a visible turn; an index
// of -1 asks for the nearer end of the real items. The distances are counted round the n points,
// so items and points have to correspond one to one.
engine::Routine WheelAiming::AnimToItemIdxIe(int itemIdx, bool isAnim)
{
    RefreshItems();
    if (itemIdx == selItemIdx) co_return;
    animToRotation = false;
    _isWheelDrag = false;
    const int selected = _selectedPointIdx;
    const int n = static_cast<int>(oPoints.size());
    const bool nearest = itemIdx == -1;
    // Chooses between item 0, going forward over the end, and the last real item, going back. With
    // 8 points and last real item 2, from 6 it is 4 back against 2 forward, so 0 is taken; from 4
    // it is 2 back against 4 forward, so 2 is taken.
    if (nearest) itemIdx = selected - lastItemNotDummy >= n - selected ? 0 : lastItemNotDummy;
    iSign = itemIdx < selected ? -1 : 1;
    const int b = std::abs(itemIdx - selected);
    const int other = n - b;
    int steps;
    if (b < other)
    {
        steps = b;
        iSign = nearest ? -1 : iSign;
    }
    else
    {
        steps = other;
        // Going the other way round reverses the direction: from 6 to 1 on 8 points is 5 steps
        // back but 3 forward, so the sign changes from -1 to 1.
        iSign = nearest ? 1 : -iSign;
    }
    for (int step = 0; step < steps; ++step)
    {
        if (!isAnim)
        {
            // The jump moves by whole pitches and sets the drum directly, so no frame passes
            // between the steps.
            iAngle += iSign * anglePoints;
            SetWheelRot();
            SetItemsToShow();
            continue;
        }
        iAngle += iSign * (anglePoints / 2 + 3);
        SetItemsToShow();
        wheelAnim();
        // A frame between two steps lets StepRotation move the drum before the next step sets a
        // further target.
        co_await engine::NextFrame();
    }
    // This last reading leaves fillers alone, so it does not itself start another turn.
    StartRoutine(getLetterSelected(false));
}

// ---------------------------------------------------------------------------------------------
// The hand demonstration

engine::Routine WheelAiming::ShowHandHelper()
{
    co_await engine::WaitSeconds(2.0f);
    const engine::Object* adj = trWheelAdj.Get();
    // If the wheel is being dragged when the two seconds are over, the demonstration is not needed
    // and would get in the way.
    if (dragWheel || !adj) co_return;
    const engine::Vec3 at = adj->Position();
    const float h = _wheelFrameSize.y;
    const float p = PelluviaController::padding;
    const float z = PelluviaController::handPosZ;
    const engine::Vec3 move1{at.x, at.y - h / 2.0f + 2.0f * p, z};
    // With a frame 100 high and p = 5, the hand moves between 40 below and 40 above the wheel's
    // centre, so it stays inside the frame.
    const engine::Vec3 move2{at.x, at.y + h / 2.0f - 2.0f * p, z};
    handDemonstrationRequested.Raise(
        {0.0f, at.y - h, z}, "move1(1.0);down(0.5);move2(1.0);move3(1.0);up(0.5)", move1, move2, move1);
}

} // namespace pelluvia
