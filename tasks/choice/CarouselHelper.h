#pragma once

#include "app/PelluviaBehaviour.h"
#include "tasks/choice/CarouselController.h"
#include "content/tasks/Answer.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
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

// Turns the answers of a choose-answers task into answer clouds on a carousel and, after each
// choice, works out the answer text to show and whether the choice counts. Two looks: flat
// (short captions and pictures on a ring sized by the screen) and perspective (pictures of a set
// height on a ring of given radii, the far ones darker and smaller). The clouds live under the
// carousel's object in the given area; sizes are scene units. Main thread only; the selection
// routines belong to this component.
class CarouselHelper final : public PelluviaBehaviour
{
public:
    using CloudsReady = std::function<void(const std::vector<engine::Object*>&)>;
    // (answer text, the choice counts as an answer, the choice came from a stored result).
    using SelectionDone = std::function<void(std::u16string, bool, bool)>;

    // Builds the carousel under parentTrf; the clouds follow once the pictures are loaded
    // (textures given: at once) and are handed to callback. Null when an answer has no picture
    // path (logged; the carousel object stays).
    CarouselController* CreateTaskCarousel(engine::Object& parentTrf, bool is3d, bool isChoiceSingle,
                                           float newCloudsZpos, float newCloudsYpos, float newItemHeight,
                                           float newRadiuseV, float newRadiuseH,
                                           const std::vector<Answer>& newAnswers,
                                           const std::vector<std::shared_ptr<engine::Texture>>* textures,
                                           const std::vector<std::shared_ptr<engine::Texture>>* hlTextures,
                                           CloudsReady callback);
    void SetCarousel(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                     const std::vector<std::shared_ptr<engine::Texture>>& hlTextures, float dragCentreShift_x,
                     float dragCentreShift_y, float radius_x, float radius_y, CloudsReady callback);
    void ItemsTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures, CloudsReady callback);
    void SetCloudsZPos(float posZ);
    // Starts the selection routine after a release on point selIdx (or a restore of cloud
    // selIdx); callback gets its result once.
    void SelectCloud(bool isChoiceSingle, bool isLoadResult, int selIdx, SelectionDone callback);
    void SubscribeOnClickUpItemEffectEvent(std::function<void(int, bool)> cb)
    {
        OnClickUpEffect = std::move(cb);
    }

    // The ring of each look: (drag centre shift y, radius x, radius y). The perspective ring
    // is sized for the pictures of `textures` at itemHeight (TaskUtils::PerspectivePictureSize)
    // and may lower itemHeight so that no picture covers another and all stay inside the area
    // and the screen's width.
    engine::Vec3 PerspectiveRing(const std::vector<std::shared_ptr<engine::Texture>>& textures);
    engine::Vec3 FlatRing() const;
    // The scale (never below 1) the flat carousel is drawn at, and its radii in its own units:
    // the largest scale at which the ring, its radii fitted to span most of the area both ways,
    // keeps every cloud clear of the others and inside the area.
    float FitFlatRing(float& radius_x, float& radius_y) const;

    std::vector<Answer> answers;
    float cloudAlfa = 0.7f;
    engine::Handle<engine::Object> clouds;
    engine::Handle<CarouselController> cloudsByCircle;
    std::vector<engine::Object*> answerObjects;
    std::vector<std::string> texShortNames;
    std::vector<std::string> answerTxts;
    bool choiceSingle = true;
    std::u16string answerText;
    float radiuseV = 0.0f;
    float radiuseH = 0.0f;
    float itemHeight = 0.0f;
    bool isCarousel3d = false;
    float cloudsZpos = 0.0f;
    float cloudsYpos = 0.0f;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    engine::Handle<engine::Object> parentAreaTrf;
    engine::Vec2 parentAreaSize{0.0f};
    std::function<void(int, bool)> OnClickUpEffect;
    // The clouds' local depth on their points.
    static constexpr float cloudDepth = -55.0f;

private:
    engine::Routine SelectCloudIe(bool isChoiceSingle, bool isLoadResult, int selIdx, SelectionDone callback);
};

} // namespace pelluvia
