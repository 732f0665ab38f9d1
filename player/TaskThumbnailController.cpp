/*
 * Controls the look of an old-style thumbnail card: its status icon, its tint and its shadow.
 * SetExtenObjs has to run first, since it finds the child objects and stores the handles the other
 * methods work on; a child that is absent leaves its handle empty and the steps for it are
 * skipped. The status is not stored as a value of its own: SetStatus picks an icon name, and
 * GetStatus derives the status from that name.
 */
#include "player/TaskThumbnailController.h"

#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void TaskThumbnailController::SetExtenObjs()
{
    if (PelSprite* own = GetObject().GetComponent<PelSprite>())
    {
        slSprs = *own;
        own->SetColor(ColorUtils::HexToColor("#7ac3d5"));
    }
    if (engine::Object* status = GetObject().FindChild("status"))
    {
        statusTrf = *status;
        if (PelSprite* sprite = status->GetComponent<PelSprite>()) statusSpr = *sprite;
    }
    if (engine::Object* shadow = GetObject().FindChild("shadow"))
    {
        shadowTrf = *shadow;
        if (PelSprite* sprite = shadow->GetComponent<PelSprite>()) shadowSpr = *sprite;
    }
}

void TaskThumbnailController::SetStatusSprite(std::string_view name)
{
    // The name is recorded even when there is no status sprite, because GetStatus reads this
    // string and not the sprite.
    statusSpriteName = std::string(name);
    if (PelSprite* sprite = statusSpr.Get()) sprite->SetSprite(name);
}

void TaskThumbnailController::SetItem(engine::Vec2 sizeImg, bool isVisible)
{
    // The icon sits one image height below the card's origin, at y = -120 for an image 120 high,
    // and at z -3 to lie in front.
    if (engine::Object* status = statusTrf.Get()) status->SetLocalPosition({0.0f, -sizeImg.y, -3.0f});
    if (PelSprite* shadow = shadowSpr.Get()) shadow->SetSize(sizeImg);
    if (isVisible)
        SetStatusSprite("icon-lock");
    else
    {
        if (PelSprite* sprite = statusSpr.Get())
            if (auto* renderer = sprite->SprRenderer()) renderer->SetEnabled(false);
        SetStatusSprite("icon-star-gold");
    }
}

void TaskThumbnailController::SetActiveObjs(bool value)
{
    if (engine::Object* status = statusTrf.Get()) status->SetActive(value);
}

void TaskThumbnailController::SetStatus(int doneStatus)
{
    const DoneStatus s = static_cast<DoneStatus>(doneStatus);
    engine::Object* status = statusTrf.Get();
    // New navigation shows an icon for locked cards alone; for other states the icon object is
    // switched off.
    if (PelluviaController::IsNewNavi)
    {
        if (status) status->SetActive(s == DoneStatus::Locked);
        if (s == DoneStatus::Locked) SetStatusSprite("icon-lock");
        return;
    }
    switch (s)
    {
    case DoneStatus::Locked:
        SetStatusSprite("icon-lock");
        break;
    case DoneStatus::Viewed:
        SetStatusSprite("icon-star-gray");
        break;
    case DoneStatus::Done:
        SetStatusSprite("icon-star-gold");
        break;
    case DoneStatus::Open:
        SetStatusSprite("");
        if (status) status->SetActive(false);
        // Returns before the shared activation below, which would switch the hidden icon on again.
        return;
    }
    // Needed after an earlier Open or SetActiveObjs(false) hid the icon. A number outside the
    // listed states also gets here and shows the icon last set.
    if (status) status->SetActive(true);
}

TaskThumbnailControllerBase::DoneStatus TaskThumbnailController::GetStatus() const
{
    if (statusSpriteName == "icon-lock") return DoneStatus::Locked;
    if (statusSpriteName == "icon-star-gray") return DoneStatus::Viewed;
    if (statusSpriteName == "icon-star-gold") return DoneStatus::Done;
    return DoneStatus::Open;
}

void TaskThumbnailController::SetColorEffect(const engine::Color& color)
{
    if (PelSprite* own = slSprs.Get()) own->SetColor(color);
    if (PelSprite* status = statusSpr.Get()) status->SetColor(color);
    if (titleTextMesh)
    {
        // The title takes over just the alpha, so it fades with the card but keeps its own hue.
        engine::Color titleColour = titleTextMesh->Color();
        titleColour.a = color.a;
        titleTextMesh->SetColor(titleColour);
    }
    if (engine::Object* icon = iconTrf.Get())
        if (auto* renderer = icon->GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
            renderer->material->SetColor(color);
}

void TaskThumbnailController::SetDarkenedEffect(bool enable)
{
    const engine::Color dark{0.5f, 0.5f, 0.5f, 0.6f};
    // Switching off gives the shadow alpha 0, which makes it invisible while its object stays
    // active. The icon instead returns to opaque white, its untinted look.
    if (PelSprite* shadow = shadowSpr.Get())
        shadow->SetColor(enable ? dark : engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (PelSprite* status = statusSpr.Get()) status->SetColor(enable ? dark : engine::Color(1.0f));
}

void TaskThumbnailController::LockEffect()
{
    engine::Object* status = statusTrf.Get();
    if (!status) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Finishes a punch still running from an earlier call, so that the new one does not start from
    // a half-way scale and leave the icon the wrong size after quick repeated calls.
    tweens.Complete(*status);
    tweens.PunchScale(*status, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1.0f);
}

} // namespace pelluvia
