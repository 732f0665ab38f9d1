#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ItemAnim;
class TaskChooseAnswers;

// A circle of answer clouds for the carousel view, older than the carousel of points: it makes
// the clouds from a template, lays them on an ellipse through their ItemAnim circle motion and
// turns them by drags and taps, telling the carousel view on its own object of presses
// (OnCloudDown) and releases (OnCloudUp with the cloud's answer id). It reports no front
// changes. Its owner calls CreateClouds, SetRadiusAndPositions and, every frame, UpdateAnswers;
// AnimHelper plays the idle hand. Positions are scene units, angles whole degrees with 0 the
// front; the clouds are children of the parent given and go with it. Main thread only.
class CloudsByCircle final : public PelluviaController
{
public:
    // One cloud per cloud text, copies of prefCloud (children "textBox" and "imageBox" with box
    // colliders, a box collider, an ItemAnim, a CircleSprite and a sliced sprite on the root)
    // under parent at local depth posZ, named the template's name and the index; the perspective
    // look keeps each cloud text in a see-through text, the flat look shows the caption.
    std::vector<engine::Object*> CreateClouds(const std::vector<std::string>& captions,
                                              const std::vector<std::string>& cloudsText,
                                              engine::Object& prefCloud, engine::Object& parent, float alpha,
                                              float posZ, bool carousel3D, float itemHeight);
    // Puts the pictures (one per cloud; an empty one leaves its cloud off the circle with its
    // text in the picture box) and places the clouds on the ellipse, the first chosen cloud (or
    // cloud 0) at the front. highlights (perspective look) become the clouds' selection
    // contours.
    void SetRadiusAndPositions(engine::Vec2 vCentreDrag, float radius_x, float radius_y,
                               const std::vector<std::shared_ptr<engine::Texture>>& images,
                               bool isChoiceSingle, float anim_speed, bool perspective,
                               const std::vector<std::shared_ptr<engine::Texture>>& highlights = {});
    // One frame of input, the pointer in screen pixels and world units; true when no cloud is
    // pressed.
    bool UpdateAnswers(engine::Vec3 posMouse, engine::Vec3 posDrag);
    // The idle hand towards the first correct cloud not chosen (multiple choice: else the first
    // wrong chosen one); false when there is none.
    bool AnimHelper();

    // Turns every cloud to the snap boundary after a drag; false when none is held or the
    // drag rests on a boundary.
    bool CloudsAnim();
    int getNextAnglePoint(int value) const;

    std::vector<engine::Object*> cloudsObjs;
    engine::Vec2 vCentr{0.0f};
    int iAngle = 0;
    int angleShift = 90;
    int anglePoints = 0;
    int idCloudDraged = 0;
    engine::Handle<engine::Object> dragCloud;
    int countDrag = 0;
    int prevAngle = 0;
    int iSign = 1;
    int angleShiftClick = 0;
    std::string sName;
    bool bClick = true;
    bool bMouseD = false;
    bool choiceSingle = true;
    int cloudsCount = 0;
    engine::Vec2 textureSize{0.0f};
    std::vector<std::string> shortTexts;
    float alfa = 1.0f;
    TaskChooseAnswers* task = nullptr;
    bool isCarousel3D = false;
    bool isDragging = false;
    bool buttonHit = false;
    ItemAnim* itemAnimSel = nullptr;

protected:
    void Start() override;

private:
    ItemAnim* AnimOf(int idx) const;
    // Every cloud unchosen, untinted, its contour hidden.
    void Deselect();
    void TintPressed();
    // The angle wrapped into 0..359 as the circle wraps it (360 reads 0).
    static int Wrap(int angle);
};

} // namespace pelluvia
