#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
class MeshRenderer;
class Object;
class Sprite;
} // namespace engine

namespace pelluvia
{

class IPelText;
class PelSprite;
class PointButton;

// A picker shaped like a drum: a cylinder turned by the finger with its choices ("points")
// around the rim; the point facing the child is the selection. The drum snaps to a point when
// released, shades and scales the points by their angle and reports selections. Points are
// texts (with optional flag pictures) or ready-made display objects; with more items than points
// the points are reused as the drum turns (the item window). The drum stands upright (turning
// left and right) or tilted by 90 degrees (turning up and down).
//
// Angles are degrees; the drum's shown rotation about its axis is always iAngle -
// shiftAngleBase. Sizes are scene units; P is PelluviaController::padding. Calling order:
// CreateNewInstance, optional frame and aim settings, one point maker, SubscribeOnSelectItem,
// then moves and reads. The wheel lives as long as its screen. Main thread only.
class WheelAiming final : public PelluviaController
{
public:
    // Builds the wheel under parent: the tilt holder "WheelAdj" with the drum (named
    // colliderName, scaled to wheelSize), the frame "wheelFrame" with the aim marks "aim" and
    // "aim1", and "Light". The drum draws with its own copy of wheelMat, whose texture repeats
    // once per two points around; without a material the drum is invisible. nullptr without a
    // world.
    static WheelAiming* CreateNewInstance(std::string colliderName, engine::Object* parent,
                                          engine::Vec3 wheelSize, engine::Vec3 rotateEulerAngles,
                                          bool isLight, bool isArrows,
                                          std::shared_ptr<engine::Material> wheelMat, bool isMeshCollider);

    // One text item per character of pointsString; no pictures, zoom 1, points not clickable.
    std::vector<engine::Object*> CreatePointsW(int pointCount, std::u16string_view pointsString,
                                               const engine::Color& lettersColor, float fontSize,
                                               bool inlStyleTextMesh);
    // Text items; imagesNames (one language code per item, or empty) adds flag pictures;
    // pointZoomFactor 1..1.5 enlarges the front point.
    std::vector<engine::Object*>
    CreatePointsW(int pointCount, const std::vector<std::u16string>& pointsString,
                  const engine::Color& lettersColor, float fontSize, bool inlStyleTextMesh,
                  const std::vector<std::string>& imagesNames, float pointZoomFactor, bool isClickablePoint);
    // Display objects as items (a PelItemBase whose tag1 is "dummy" is a filler of the rim); they move onto
    // the points and belong to the wheel from now on.
    std::vector<engine::Object*>
    CreatePointsObjW(int pointCount, const std::vector<engine::Object*>& itemsObjs, float pointZoomFactor,
                     bool isClickablePoint, std::string pointColliderName, bool flatMode, bool isFadeEffect);

    // The only selection callback: the selected object item, or the selected text point. It
    // ends with owner.
    void SubscribeOnSelectItem(const engine::Instance& subscriber, std::function<void(int)> callback);
    void SetPauseWheel(bool value);
    void EnabledInput(bool value) { isEnabledInput = value; }
    void SetIsFadeEffect(bool value) { _isFadeEffect = value; }

    // ---- moves and reads ----
    void NextPoint();
    void SetPoint(std::u16string_view strPointTarget);
    // New texts for the ring's items, one per item in item order (a list of another length, or a
    // ring of objects, changes nothing): the points showing them and the selected text follow.
    void SetPointsString(const std::vector<std::u16string>& texts);
    void SetToItemIdx(int itemIdx);
    void AnimToItemIdx(int itemIdx);
    std::u16string GetNextPoint(int iCount) const;
    int stringIndex(std::u16string_view text) const;
    int SelectedItemIndex() const;
    int SelectedPointIdx() const { return _selectedPointIdx; }
    const std::u16string& strSelected() const { return _strSelected; }
    bool IsWheelDrag() const { return _isWheelDrag; }
    bool isAnimating() const { return animToRotation; }
    std::vector<engine::Object*> Points() const;
    std::vector<PointButton*> PointButtons() const;
    // The item shown on each point (object wheels).
    const std::vector<int>& ItemsIdxes() const { return itemsIdxes; }

    // ---- frame and aim marks ----
    engine::Vec2 WheelFrameSize() const;
    void SetWheelFrameSize(engine::Vec2 size);
    void SetWheelFrameBorder(engine::Vec4 border);
    // Stands the wheel on a rounded card of theme colour `card` made under `parent` (which owns
    // it), as deep as the wheel plus `behind` units and `margin` units wider than the frame on
    // every side; the frame's filled corners take the card's colour and melt into it, where on a
    // screen's own background they showed as a plain box. Returns the card, null on failure.
    engine::Object* StandOnCard(engine::Object& parent, PelluviaColors card, float behind, float margin);
    engine::Vec2 AimSize() const { return aimSize; }
    void SetAimSize(engine::Vec2 size);

    // Shows the pointing hand dragging the drum once, 2 s after it starts (unless a drag is on).
    engine::Routine ShowHandHelper();
    // Where the pointing hand goes: a demonstration of "move1(1.0);down(0.5);..." with its
    // start and three moves (world units); the task framework's hand subscribes.
    static inline engine::Signal<engine::Vec3, const std::string&, engine::Vec3, engine::Vec3, engine::Vec3>
        handDemonstrationRequested;

    // ---- angle arithmetic (no objects needed) ----
    // Rounds to `digits` decimals, halves away from zero.
    static double myRound(double value, int digits);
    // The snapped angle of the point nearest to angle.
    int getNextAnglePoint(int angle) const;
    // Layout angles for n points: anglePoints, delta, the start angle c, whether the drum starts
    // turned (then iAngle = anglePoints, shiftAngleBase = anglePoints / 2), and the item window's
    // start indices.
    struct PointAngles
    {
        float f_anglePoints = 0.0f;
        int anglePoints = 0;
        float delta = 0.0f;
        float startAngle = 0.0f;
        bool startTurned = false;
        int shiftAngleBase = 0;
        int iSelPointMeshR = 0;
        int iSelPointMeshL = 0;
    };
    static PointAngles AnglesFor(int pointCount);
    // The item first shown on point i (Algorithms 4, step 5).
    static int InitialItemOfPoint(int point, int itemsCount, const PointAngles& angles);

    void Update() override;

    // ---- state (read by tests and the screens) ----
    int iAngle = 0;
    int shiftAngleBase = 0;
    int anglePoints = 0;
    float f_anglePoints = 0.0f;
    float delta = 0.0f;
    int selItemIdx = -1;
    int selectedItemR = 0;
    int iSelPointMeshR = 0;
    int iSelPointMeshL = 0;
    float speedRotate = 1.1f;
    float preZoom = 1.0f;
    float fScaleShiftAnle = 1.0f / 240.0f;
    float fColorShiftAnle = 1.0f / 240.0f;
    float pointScaleDef = 1.0f;
    // A drum text within this many degrees of edge-on at the rim is hidden: it shows as a
    // hairline at most.
    static constexpr float edgeOnDegrees = 1.0f;

private:
    void Init(std::string colliderName, engine::Vec3 wheelSize, engine::Vec3 rotateEulerAngles, bool isLight,
              bool isArrows, std::shared_ptr<engine::Material> wheelMat, bool isMeshCollider);
    void InitPoints(float aspect);
    engine::Object* CreatePoint(int index, int item, float aspect);
    engine::Object* CreatePointObj(int index, int item);
    void RefreshItems();
    void SetColorEffectByAngle(int point, float angle, bool selected);
    // Whether a point's text lies wholly within the frame's window along the drum's turn (always
    // without a shown frame).
    bool KeepsWithinFrame(IPelText& text);
    void wheelAnim();
    void SetWheelRot();
    void SetItemsToShow();
    engine::Routine getLetterSelected(bool isCheckDummy);
    engine::Routine AnimToItemIdxIe(int itemIdx, bool isAnim);
    engine::Routine RefreshSelectItemsIe();
    void StepRotation();
    float DragAngle() const;
    float DrumAngle() const;
    float PointAngle(int point) const;
    bool IsFrontPoint(int point) const;
    void ShowItemOnPoint(int point, int item);
    static engine::Color ShadeColorByAngle(const engine::Color& color, float d);

    engine::Handle<engine::Object> trWheelAdj;
    engine::Handle<engine::Object> trWheelA;
    engine::Handle<engine::Object> trWheelFrame;
    engine::Handle<engine::Object> aimTrf;
    engine::Handle<engine::Object> aim1Trf;
    engine::Handle<engine::MeshRenderer> wheelMeshRenderer;
    engine::Handle<engine::Object> pointTemplate;
    std::string _sName;
    int _tiltAngle = 0;
    engine::Vec2 _wheelFrameSize{0.0f};
    engine::Vec2 aimSize{0.0f};
    std::vector<engine::Handle<engine::Object>> oPoints;
    std::vector<IPelText*> labels;
    int _pointCount = 0;
    std::vector<std::u16string> _pointsString;
    int _itemsCount = 0;
    std::vector<std::string> _imageNames;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<engine::Handle<engine::Object>> _items;
    std::vector<int> itemsIdxes;
    int lastItemNotDummy = -1;
    int prevAngle = 0;
    int currAngY = 0;
    float angleDragLast = 0.0f;
    int _angleDistPrev = 0;
    int trWheelAngleYLast = -999;
    int iSign = 1;
    std::u16string _strSelected;
    int _selectedPointIdx = 0;
    engine::Signal<int> OnSelectedItem;
    float _pointZoomFactor = 0.0f;
    engine::Color defaultTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    float defaultFontSize = 40.0f;
    bool _flatMode = false;
    bool _isFadeEffect = false;
    bool _isClickablePoint = false;
    std::string _pointColliderName;
    bool isEnabledInput = true;
    bool isPaused = false;
    engine::Handle<engine::Object> dragWheel;
    bool _isWheelDrag = false;
    engine::Vec3 posMouse{0.0f};
    engine::Vec3 posDrag{0.0f};
    // The drum animator's rotation towards targetRotation (degrees about the drum's axis).
    bool animToRotation = false;
    float targetRotation = 0.0f;
    float rotationSpeed = 16.0f;
};

} // namespace pelluvia
