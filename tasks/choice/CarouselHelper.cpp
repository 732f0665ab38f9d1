#include "tasks/choice/CarouselHelper.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "storage/Storage.h"
#include "tasks/choice/CarouselController.h"
#include "tasks/choice/CarouselItem.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/CloudItem.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace pelluvia
{

namespace
{

// Scene units: the least shorter side of the flat ring's front cloud and of its back one.
constexpr float frontTapLeast = 80.0f;
constexpr float backTapLeast = 40.0f;

// The angles (whole degrees) of a ring's `points` evenly spaced points turned 0, 1, 2, ...
// degrees on, up to a step: a ring rests on its points but a child turning it holds it at any
// whole degree between. True when `fits` holds for the points at every one of those turns.
bool FitsAtEveryTurn(int points, const std::function<bool(const std::vector<float>&)>& fits)
{
    const int step = 360 / std::max(points, 1);
    std::vector<float> angles(static_cast<std::size_t>(std::max(points, 0)));
    for (int turn = 0; turn < step; ++turn)
    {
        for (int k = 0; k < points; ++k)
            angles[static_cast<std::size_t>(k)] = static_cast<float>(step * k + turn);
        if (!fits(angles)) return false;
    }
    return true;
}

} // namespace

CarouselController* CarouselHelper::CreateTaskCarousel(
    engine::Object& parentTrf, bool is3d, bool isChoiceSingle, float newCloudsZpos, float newCloudsYpos,
    float newItemHeight, float newRadiuseV, float newRadiuseH, const std::vector<Answer>& newAnswers,
    const std::vector<std::shared_ptr<engine::Texture>>* textures,
    const std::vector<std::shared_ptr<engine::Texture>>* hlTextures, CloudsReady callback)
{
    parentAreaTrf = &parentTrf;
    isCarousel3d = is3d;
    choiceSingle = isChoiceSingle;
    cloudsZpos = newCloudsZpos;
    cloudsYpos = newCloudsYpos;
    itemHeight = newItemHeight;
    radiuseV = newRadiuseV;
    radiuseH = newRadiuseH;
    answers = newAnswers;
    parentAreaSize = TaskUtils::AreaSize(parentTrf);
    screenWidth = PelluviaController::ScreenWidth;
    screenHeight = PelluviaController::ScreenHeight;
    texShortNames.clear();
    answerTxts.clear();
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        const Answer& answer = answers[i];
        answerTxts.push_back(engine::Utf::ToUtf8(answer.text));
        // An answer whose picture caption is left empty is still named on its cloud, by its
        // own text: an unlabelled cloud among labelled ones reads as a broken one.
        if (answer.imageTexts.empty())
            texShortNames.push_back("ShortText" + std::to_string(i));
        else if (answer.imageTexts.front().empty())
            texShortNames.push_back(answerTxts.back());
        else
            texShortNames.push_back(engine::Utf::ToUtf8(answer.imageTexts.front()));
    }
    CarouselController& carousel = CarouselController::CreateNewObj(parentTrf);
    cloudsByCircle = &carousel;
    clouds = &carousel.GetObject();
    SetCloudsZPos(screenHeight * 0.5f);
    answerObjects.assign(answerTxts.size(), nullptr);

    if (textures)
    {
        const engine::Vec3 ring = isCarousel3d ? PerspectiveRing(*textures) : FlatRing();
        SetCarousel(*textures,
                    isCarousel3d && hlTextures ? *hlTextures
                                               : std::vector<std::shared_ptr<engine::Texture>>{},
                    0.0f, ring.x, ring.y, ring.z, std::move(callback));
        return &carousel;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        if (answers[i].imagePaths.empty() || answers[i].imagePaths.front().empty())
        {
            Dbg::LogWarning("answers[" + std::to_string(i) + "].imagePaths[0] = null , Quiting!");
            return nullptr;
        }
        paths.push_back(answers[i].imagePaths.front());
    }
    const engine::Handle<CarouselHelper> self(this);
    Storage::GetTextures(std::move(paths),
                         [self, callback](std::vector<std::shared_ptr<engine::Texture>> loaded) mutable
                         {
                             if (CarouselHelper* helper = self.Get())
                                 helper->ItemsTexturesLoaded(std::move(loaded), std::move(callback));
                         });
    return &carousel;
}

engine::Vec3 CarouselHelper::PerspectiveRing(const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    // The requested radii are the least the ring takes; it grows to the room it has. Each
    // picture fits a box as high as itemHeight times its point's scale, and as wide as the widest
    // of the pictures is drawn at that height, and stands on its point, whose offset across
    // shrinks towards the back (CarouselItem::isPerspective). The ring spreads as
    // wide as the screen's sides allow and as deep as the area's top and bottom edges allow; when
    // a picture would then still cover another, or the ring and its pictures would pass the
    // area, the pictures shrink until none does. The clamps to half the screen's width and half
    // the area's height hold.
    const int points = static_cast<int>(std::max<std::size_t>(answers.size(), 3));
    const float step = static_cast<float>(360 / points);
    const float front = CarouselItem::frontZoom;
    float wide = 1.0f;
    for (const auto& texture : textures)
        if (texture && texture->Height() > 0)
            wide = std::max(wide, TaskUtils::PerspectivePictureSize(static_cast<float>(texture->Width()) /
                                                                        static_cast<float>(texture->Height()),
                                                                    1.0f)
                                      .x);
    const float degree = std::numbers::pi_v<float> / 180.0f;
    const auto across = [](float angle)
    { return 1.0f - CarouselController::perspectiveScaleMin * std::min(angle, 360.0f - angle) / 180.0f; };
    const auto inward = [](float angle)
    { return 1.0f - CarouselItem::perspectiveDrawIn * std::min(angle, 360.0f - angle) / 180.0f; };
    const engine::Object* carousel = clouds.Get();
    const float centreY = carousel ? carousel->LocalPosition().y : 0.0f;
    const float margin = PelluviaController::padding;
    const float below = centreY + parentAreaSize.y * 0.5f - margin;
    const float above = parentAreaSize.y * 0.5f - centreY - margin;
    const float room = screenWidth * 0.5f - margin;
    const float leastX = static_cast<float>(static_cast<int>(radiuseH));
    const float leastY = static_cast<float>(static_cast<int>(radiuseV));
    const auto radiusX = [&](float height)
    {
        float widest = std::max(30.0f, screenWidth * 0.5f);
        for (int k = 1; k < points; ++k)
        {
            const float angle = step * static_cast<float>(k);
            const float out = std::abs(std::sin(angle * degree)) * inward(angle);
            if (out > 1e-3f)
                widest = std::min(widest, (room - 0.5f * wide * front * across(angle) * height) / out);
        }
        return std::clamp(std::floor(std::max(leastX, widest)), 30.0f, std::max(30.0f, screenWidth * 0.5f));
    };
    const auto radiusY = [&](float height)
    {
        // A ring seen from above is wider than deep; on a tall area, whose width holds the
        // pictures small, it is seen from higher up, as deep as wide.
        const float depth = parentAreaSize.y > parentAreaSize.x ? 1.0f : 0.8f;
        float deepest = std::min(below, depth * radiusX(height));
        for (int k = 0; k < points; ++k)
        {
            const float angle = step * static_cast<float>(k);
            const float back = -std::cos(angle * degree);
            if (back > 1e-3f) deepest = std::min(deepest, (above - front * across(angle) * height) / back);
        }
        return std::clamp(std::floor(std::max(leastY, deepest)), 30.0f,
                          std::max(30.0f, parentAreaSize.y * 0.5f));
    };
    // The picture at `angle`: left, bottom, height (its width `wide` times its height).
    const auto square = [&](float angle, float height, float rx, float ry)
    {
        const float side = front * across(angle) * height;
        const float x = rx * std::sin(angle * degree) * inward(angle);
        return engine::Vec3{x - 0.5f * wide * side, -ry * std::cos(angle * degree), side};
    };
    // At rest the pictures stay inside the room (a turn may carry the one passing the back of a
    // ring of three a little above it); wherever the ring is turned they keep half a padding
    // unit between them.
    const float gap = 0.5f * margin;
    const auto fits = [&](float height)
    {
        const float rx = radiusX(height);
        const float ry = radiusY(height);
        for (int k = 0; k < points; ++k)
        {
            const engine::Vec3 one = square(step * static_cast<float>(k), height, rx, ry);
            if (one.y < -below - 1.0f || one.y + one.z > above + 1.0f) return false;
            if (one.x < -room - 1.0f || one.x + wide * one.z > room + 1.0f) return false;
        }
        return FitsAtEveryTurn(points,
                               [&](const std::vector<float>& angles)
                               {
                                   for (std::size_t a = 0; a < angles.size(); ++a)
                                   {
                                       const engine::Vec3 one = square(angles[a], height, rx, ry);
                                       for (std::size_t b = a + 1; b < angles.size(); ++b)
                                       {
                                           const engine::Vec3 two = square(angles[b], height, rx, ry);
                                           const float overlapX =
                                               std::min(one.x + wide * one.z, two.x + wide * two.z) -
                                               std::max(one.x, two.x);
                                           const float overlapY = std::min(one.y + one.z, two.y + two.z) -
                                                                  std::max(one.y, two.y);
                                           if (overlapX > -gap && overlapY > -gap) return false;
                                       }
                                   }
                                   return true;
                               });
    };
    for (int round = 0; round < 60 && itemHeight > 1.0f && !fits(itemHeight); ++round)
        itemHeight *= 0.95f;
    // The pointer's angle is taken round the ring's own centre, in world units.
    const float shiftY = (carousel ? carousel->Position().y : 0.0f) + itemHeight * 0.75f;
    return {shiftY, radiusX(itemHeight), radiusY(itemHeight)};
}

engine::Vec3 CarouselHelper::FlatRing() const
{
    const engine::Object* area = parentAreaTrf.Get();
    return {area ? area->Position().y : 0.0f,
            static_cast<float>(static_cast<int>(std::min(160.0f, screenWidth / 3.5f))),
            static_cast<float>(static_cast<int>(std::min(120.0f, parentAreaSize.y * 0.5f)))};
}

float CarouselHelper::FitFlatRing(float& radius_x, float& radius_y) const
{
    // The flat ring's radii (at most 160 by 120) and its clouds are sized for a small screen: on
    // any other they left most of the work area empty with pictures and captions a few pixels
    // high, and on a portrait screen, whose width held the ring back, the clouds stayed small
    // however tall the area. The ring is drawn larger about its centre, which the pointer's angle
    // is taken round, and its radii are refitted to span most of the area at that scale, down to
    // a cloud's size; the scale grows while every cloud stays clear of the others.
    if (answerObjects.empty() || !answerObjects.front()) return 1.0f;
    const auto* box = answerObjects.front()->GetComponent<engine::BoxCollider>();
    if (!box || box->size.x <= 0.0f || box->size.y <= 0.0f) return 1.0f;
    const int points = static_cast<int>(answerObjects.size());
    const float step = static_cast<float>(360 / std::max(points, 1));
    const float degree = std::numbers::pi_v<float> / 180.0f;
    const auto scaleAt = [](float angle)
    {
        return CarouselItem::frontZoom *
               (1.0f - CarouselController::flatScaleMin * std::min(angle, 360.0f - angle) / 180.0f);
    };
    const float halfWide = 0.45f * parentAreaSize.x;
    const float halfHigh = 0.45f * parentAreaSize.y;
    // The largest radii at which every cloud stays inside the area's middle 90 %. A cloud's box
    // may stand off its point (a body higher above it than below): the front clouds then keep
    // their lower edge, and the back ones their upper edge, inside.
    const auto radii = [&](float zoom)
    {
        float rx = 1e9f;
        float ry = 1e9f;
        for (int k = 0; k < points; ++k)
        {
            const float angle = step * static_cast<float>(k);
            const float s = scaleAt(angle);
            const float across = std::abs(std::sin(angle * degree));
            const float down = std::cos(angle * degree);
            const float reach = down > 0.0f ? s * (0.5f * box->size.y - box->center.y)
                                            : s * (0.5f * box->size.y + box->center.y);
            if (across > 1e-3f) rx = std::min(rx, (halfWide / zoom - 0.5f * s * box->size.x) / across);
            if (std::abs(down) > 1e-3f) ry = std::min(ry, (halfHigh / zoom - reach) / std::abs(down));
        }
        return engine::Vec2(std::floor(rx), std::floor(ry));
    };
    // Wherever the ring is turned, the clouds keep half a padding unit between them as drawn
    // (ring units are drawn `zoom` times larger).
    const auto fits = [&](float zoom)
    {
        const engine::Vec2 r = radii(zoom);
        if (r.x < 0.5f * box->size.x || r.y < 0.5f * box->size.y) return false;
        const float gap = 0.5f * PelluviaController::padding / zoom;
        return FitsAtEveryTurn(
            points,
            [&](const std::vector<float>& angles)
            {
                for (std::size_t a = 0; a < angles.size(); ++a)
                    for (std::size_t b = a + 1; b < angles.size(); ++b)
                    {
                        const float one = angles[a];
                        const float two = angles[b];
                        const float s1 = scaleAt(one);
                        const float s2 = scaleAt(two);
                        const float wide = 0.5f * (s1 + s2) * box->size.x;
                        const float high = 0.5f * (s1 + s2) * box->size.y;
                        // The clouds' boxes stand off their points by their
                        // centres, each at its own scale.
                        const float dx = std::abs(r.x * (std::sin(one * degree) - std::sin(two * degree)) +
                                                  (s1 - s2) * box->center.x);
                        const float dy = std::abs(r.y * (std::cos(two * degree) - std::cos(one * degree)) +
                                                  (s1 - s2) * box->center.y);
                        if (dx < wide + gap && dy < high + gap) return false;
                    }
                return true;
            });
    };
    float zoom = 1.0f;
    if (!fits(zoom))
    {
        // Many answers crowd the ring at its own size: the clouds are drawn smaller round the
        // widest ring, as long as the front cloud stays a child's tap across and the smallest,
        // at the back, still a fingertip's.
        const float shorter = std::min(box->size.x, box->size.y);
        const float least = std::max(
            frontTapLeast / (CarouselItem::frontZoom * shorter),
            backTapLeast / (CarouselItem::frontZoom * (1.0f - CarouselController::flatScaleMin) * shorter));
        // Where even those sizes crowd it, they stand round the widest ring, as far apart as
        // it lets them.
        while (zoom / 1.02f >= least && !fits(zoom))
            zoom /= 1.02f;
        const engine::Vec2 r = radii(zoom);
        if (r.x < 0.5f * box->size.x || r.y < 0.5f * box->size.y) return 1.0f;
        radius_x = r.x;
        radius_y = r.y;
        return zoom;
    }
    // Past two fifths of the area's width a cloud is a poster rather than a ring's cloud.
    const float widest = 0.4f * parentAreaSize.x / (CarouselItem::frontZoom * box->size.x);
    // Coarse steps, then fine ones up to the last scale that fits.
    for (const float grow : {1.04f, 1.01f})
        while (zoom * grow <= widest && fits(zoom * grow))
            zoom *= grow;
    const engine::Vec2 r = radii(zoom);
    radius_x = r.x;
    radius_y = r.y;
    return zoom;
}

void CarouselHelper::ItemsTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures,
                                         CloudsReady callback)
{
    if (!isCarousel3d)
    {
        const engine::Vec3 ring = FlatRing();
        SetCarousel(textures, {}, 0.0f, ring.x, ring.y, ring.z, std::move(callback));
        return;
    }
    std::vector<std::string> paths;
    for (const Answer& answer : answers)
        paths.push_back(answer.imagePaths.size() >= 2 ? answer.imagePaths[1] : std::string());
    const engine::Handle<CarouselHelper> self(this);
    Storage::GetTextures(
        std::move(paths),
        [self, textures, callback](std::vector<std::shared_ptr<engine::Texture>> highlights) mutable
        {
            CarouselHelper* helper = self.Get();
            if (!helper) return;
            const bool any = std::any_of(highlights.begin(), highlights.end(),
                                         [](const auto& texture) { return texture != nullptr; });
            const engine::Vec3 ring = helper->PerspectiveRing(textures);
            helper->SetCarousel(textures, any ? highlights : std::vector<std::shared_ptr<engine::Texture>>{},
                                0.0f, ring.x, ring.y, ring.z, std::move(callback));
        });
}

void CarouselHelper::SetCloudsZPos(float posZ)
{
    engine::Object* carousel = clouds.Get();
    if (!carousel) return;
    if (!isCarousel3d)
    {
        carousel->SetLocalPosition({0.0f, 0.0f, posZ});
        return;
    }
    const float h = parentAreaSize.y;
    carousel->SetLocalPosition({0.0f, std::clamp(cloudsYpos, 0.0f, 100.0f) * h / 100.0f - h * 0.5f, posZ});
}

void CarouselHelper::SetCarousel(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                 const std::vector<std::shared_ptr<engine::Texture>>& hlTexture,
                                 float dragCentreShift_x, float dragCentreShift_y, float radius_x,
                                 float radius_y, CloudsReady callback)
{
    engine::Object* carouselObject = clouds.Get();
    CarouselController* carousel = cloudsByCircle.Get();
    if (!carouselObject || !carousel) return;
    const std::vector<PelItemBase*> items =
        TaskUtils::CreateCloudsObjs(*carouselObject, texShortNames, answerTxts, textures, cloudAlfa,
                                    cloudDepth, isCarousel3d, itemHeight, hlTexture);
    answerObjects.assign(items.size(), nullptr);
    // Each caption fits its own cloud, so a long name came out far smaller than a short one
    // beside it; the captions under pictures take the smallest size any of them needed.
    std::vector<IPelText*> captions;
    float smallest = 0.0f;
    for (PelItemBase* item : items)
        if (engine::Object* box = item && !isCarousel3d ? item->GetObject().FindChild("textBox") : nullptr)
            if (engine::Object* line = box->FindChild("TextMesh"))
                if (IPelText* caption = line->GetComponent<IPelText>())
                {
                    smallest = captions.empty() ? caption->GetFontSize()
                                                : std::min(smallest, caption->GetFontSize());
                    captions.push_back(caption);
                }
    for (IPelText* caption : captions)
        caption->FontSize(smallest);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (!items[i]) continue;
        answerObjects[i] = &items[i]->GetObject();
        if (ItemAnim* anim = answerObjects[i]->GetComponent<ItemAnim>())
        {
            anim->itemId = static_cast<int>(i);
            anim->idMark = i < answers.size() ? answers[i].id : 0;
            anim->tag1 = i < answerTxts.size() ? answerTxts[i] : std::string();
        }
    }
    const float zoom = isCarousel3d ? 1.0f : FitFlatRing(radius_x, radius_y);
    carousel->SetRadiusAndPositions(items, dragCentreShift_x, dragCentreShift_y, radius_x, radius_y,
                                    choiceSingle, 150.0f, isCarousel3d, isCarousel3d, false, 0, 0);
    if (isCarousel3d)
    {
        // A soft light spot on the ground of the front place, where the chosen picture stands,
        // behind the front picture and in front of the others: the front one reads as the one
        // in hand whatever the lesson's picture behind the ring.
        engine::Object& stage = GetWorld().CreateObject("FrontStage", carouselObject);
        stage.SetLocalPosition({0.0f, -radius_y, 1.5f});
        ToolkitSprites::AddFace(stage, "ButtonIconCollection", "128x128_circle", {128.0f, 128.0f},
                                {1.0f, 1.0f, 1.0f, 0.55f});
        // As wide as the widest picture at the front, and a little more.
        float widest = 0.0f;
        for (const engine::Object* cloud : answerObjects)
            if (const auto* box = cloud ? cloud->GetComponent<engine::BoxCollider>() : nullptr)
                widest = std::max(widest, box->size.x);
        const float wide = 1.1f * CarouselItem::frontZoom * widest;
        stage.SetLocalScale({wide / 128.0f, 0.22f * wide / 128.0f, 1.0f});
    }
    SetCloudsZPos(cloudsZpos);
    carouselObject->SetLocalScale({zoom, zoom, 1.0f});
    if (callback) callback(answerObjects);
}

void CarouselHelper::SelectCloud(bool isChoiceSingle, bool isLoadResult, int selIdx, SelectionDone callback)
{
    StartRoutine(SelectCloudIe(isChoiceSingle, isLoadResult, selIdx, std::move(callback)));
}

engine::Routine CarouselHelper::SelectCloudIe(bool isChoiceSingle, bool isLoadResult, int selIdx,
                                              SelectionDone callback)
{
    CarouselController* carousel = cloudsByCircle.Get();
    if (!carousel || answerObjects.empty() || !answerObjects.front()) co_return;
    answerText.clear();
    // The point that carries the first cloud.
    const auto watched = [this]() -> CarouselItem*
    {
        engine::Object* first = answerObjects.front();
        engine::Object* parent = first ? first->Parent() : nullptr;
        return parent ? parent->GetComponent<CarouselItem>() : nullptr;
    };
    if (isLoadResult && isChoiceSingle)
    {
        if (CarouselItem* point = watched()) point->animToCircle(false);
        carousel->SetCarouselByItemIdx(selIdx);
    }
    if (!isChoiceSingle)
    {
        co_await engine::WaitSeconds(0.05f);
    }
    else
    {
        float waited = 0.0f;
        while (waited < 10.0f)
        {
            const CarouselItem* point = watched();
            if (!point || !point->animCircleMotion) break;
            co_await engine::NextFrame();
            waited += GetWorld().GetTime().deltaTime;
        }
        co_await engine::WaitSeconds(0.01f);
    }
    const bool counts = HandHelper::IsInAutoTest() || !HandHelper::isAnimation();
    std::u16string collected;
    int effectCloud = -1;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        engine::Object* cloud = answerObjects[i];
        ItemAnim* anim = cloud ? cloud->GetComponent<ItemAnim>() : nullptr;
        if (!anim) continue;
        const std::u16string value = isCarousel3d ? anim->text : engine::Utf::ToUtf16(anim->tag1);
        if (!value.empty())
        {
            if (isChoiceSingle && isCarousel3d)
            {
                if (anim->isSelected)
                {
                    answerText = anim->text;
                    effectCloud = static_cast<int>(i);
                }
            }
            else if (anim->isSelected)
            {
                collected += u"\n- " + value;
                if (isChoiceSingle) effectCloud = static_cast<int>(i);
            }
        }
        if (!isCarousel3d)
            if (auto* item = cloud->GetComponent<CloudItem>())
                item->SetColorEffect({1.0f, 1.0f, 1.0f, cloudAlfa});
        if (counts)
            if (CircleSprite* shape = cloud->GetComponent<CircleSprite>())
                shape->SelectEffect(anim->isSelected);
        // An unchosen flat cloud stands 5 units nearer than its resting depth on its point (0,
        // where the ring seats it); measured from there, so that repeated choices do not walk
        // the clouds towards the camera. A cloud parked off the ring stays where it is.
        if (!isCarousel3d && cloud->Parent() && cloud->Parent()->GetComponent<CarouselItem>())
        {
            const engine::Vec3 at = cloud->LocalPosition();
            cloud->SetLocalPosition({at.x, at.y, anim->isSelected ? 0.0f : -5.0f});
        }
    }
    if (!collected.empty()) answerText = collected;
    if (!counts)
    {
        if (callback) callback(answerText, false, false);
        co_return;
    }
    if (isLoadResult)
    {
        if (callback) callback(answerText, false, true);
        co_return;
    }
    // Multiple choice: the cloud of the released point; single choice: the chosen one.
    if (!isChoiceSingle)
        if (const CarouselItem* point = carousel->Point(selIdx))
            if (const PelItemBase* item = point->Item()) effectCloud = item->itemId;
    if (OnClickUpEffect) OnClickUpEffect(std::max(effectCloud, 0), false);
    if (callback) callback(answerText, true, false);
}

} // namespace pelluvia
