#include "tasks/choice/CarouselHelper.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "storage/Storage.h"
#include "tasks/choice/CarouselController.h"
#include "tasks/choice/CarouselItem.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelluvia
{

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
        texShortNames.push_back(!answer.imageTexts.empty() ? engine::Utf::ToUtf8(answer.imageTexts.front())
                                                           : "ShortText" + std::to_string(i));
        answerTxts.push_back(engine::Utf::ToUtf8(answer.text));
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
    // The requested radii are the least the ring takes. Pictures of itemHeight (a share of the
    // work area) would pile up on a ring that small, so it widens until a picture beside the
    // front one clears it, the widest picture taken for each, and deepens until every picture
    // that shares its column with one nearer the front shows above that one (the two on one side
    // of a six-point ring stand one above the other). When the ring and its pictures would then
    // pass the screen's sides (a narrow portrait screen) or the area's top or bottom edge, the
    // pictures and the ring shrink together until they fit; the clamps to half the screen's width
    // and half the area's height hold.
    float aspect = 1.0f;
    for (const auto& texture : textures)
        if (texture && texture->Height() > 0)
            aspect = std::max(aspect,
                              static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    const int points = static_cast<int>(std::max<std::size_t>(answers.size(), 3));
    const float step = 360.0f / static_cast<float>(points);
    const float front = CarouselItem::frontZoom;
    const auto fromFront = [](float angle) { return std::min(angle, 360.0f - angle); };
    const auto scaleAt = [&](float angle)
    { return front * (1.0f - CarouselController::perspectiveScaleMin * fromFront(angle) / 180.0f); };
    const float degree = std::numbers::pi_v<float> / 180.0f;
    const auto radiusFor = [&](float height)
    {
        const float clear = 0.5f * (front + scaleAt(step)) * height * aspect / std::sin(step * degree);
        return std::clamp(std::max(static_cast<float>(static_cast<int>(radiuseH)), std::ceil(clear)), 30.0f,
                          std::max(30.0f, screenWidth * 0.5f));
    };
    const auto depthFor = [&](float height)
    {
        const float radius = radiusFor(height);
        float needed = static_cast<float>(static_cast<int>(radiuseV));
        for (int a = 0; a < points; ++a)
            for (int b = a + 1; b < points; ++b)
            {
                float nearer = step * static_cast<float>(a);
                float farther = step * static_cast<float>(b);
                if (fromFront(nearer) > fromFront(farther)) std::swap(nearer, farther);
                const float apart =
                    std::abs(radius * (std::sin(nearer * degree) - std::sin(farther * degree)));
                const float widths = 0.5f * (scaleAt(nearer) + scaleAt(farther)) * height * aspect;
                const float rise = std::cos(nearer * degree) - std::cos(farther * degree);
                if (apart >= widths || rise <= 1e-3f) continue;
                needed = std::max(needed, std::ceil(scaleAt(nearer) * height / rise));
            }
        return std::clamp(needed, 30.0f, std::max(30.0f, parentAreaSize.y * 0.5f));
    };
    const auto halfWidth = [&](float height)
    {
        const float radius = radiusFor(height);
        float widest = 0.0f;
        for (int k = 0; k < points; ++k)
        {
            const float angle = step * static_cast<float>(k);
            widest = std::max(widest, radius * std::abs(std::sin(angle * degree)) +
                                          0.5f * scaleAt(angle) * height * aspect);
        }
        return widest;
    };
    // Heights above the ring's centre of the lowest base and the highest top.
    const auto verticalSpan = [&](float height)
    {
        const float depth = depthFor(height);
        float top = 0.0f;
        for (int k = 0; k < points; ++k)
        {
            const float angle = step * static_cast<float>(k);
            top = std::max(top, -depth * std::cos(angle * degree) + scaleAt(angle) * height);
        }
        return engine::Vec2{depth, top};
    };
    const engine::Object* carousel = clouds.Get();
    const float centreY = carousel ? carousel->LocalPosition().y : 0.0f;
    const float below = centreY + parentAreaSize.y * 0.5f;
    const float above = parentAreaSize.y * 0.5f - centreY;
    const float room = screenWidth * 0.5f - PelluviaController::padding;
    for (int round = 0; round < 8 && itemHeight > 0.0f && room > 0.0f; ++round)
    {
        const engine::Vec2 span = verticalSpan(itemHeight);
        float fit = room / halfWidth(itemHeight);
        if (below > 0.0f) fit = std::min(fit, below / span.x);
        if (above > 0.0f && span.y > 0.0f) fit = std::min(fit, above / span.y);
        if (fit >= 0.999f) break;
        itemHeight *= fit;
    }
    // The pointer's angle is taken round the ring's own centre, in world units.
    const float shiftY = (carousel ? carousel->Position().y : 0.0f) + itemHeight * 0.75f;
    return {shiftY, radiusFor(itemHeight), depthFor(itemHeight)};
}

engine::Vec3 CarouselHelper::FlatRing() const
{
    const engine::Object* area = parentAreaTrf.Get();
    return {area ? area->Position().y : 0.0f,
            static_cast<float>(static_cast<int>(std::min(160.0f, screenWidth / 3.5f))),
            static_cast<float>(static_cast<int>(std::min(120.0f, parentAreaSize.y * 0.5f)))};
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
    carousel->SetRadiusAndPositions(items, dragCentreShift_x, dragCentreShift_y, radius_x, radius_y,
                                    choiceSingle, 150.0f, isCarousel3d, isCarousel3d, false, 0, 0);
    SetCloudsZPos(cloudsZpos);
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
            if (auto* sprite = cloud->GetComponent<engine::SlicedSprite>())
                sprite->color = {1.0f, 1.0f, 1.0f, cloudAlfa};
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
