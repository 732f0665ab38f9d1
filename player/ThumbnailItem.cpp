/*
 * Adapts a card component to the generic item interface: Init looks the card up on its own object
 * and keeps a handle, and later calls resolve that handle and forward to the card, doing nothing
 * when it no longer resolves.
 */
#include "player/ThumbnailItem.h"

#include "player/TaskThumbnailControllerBase.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void ThumbnailItem::Init()
{
    if (auto* card = GetObject().GetComponent<TaskThumbnailControllerBase>())
    {
        tmbCtrl = *card;
        _size = card->Dimensions();
    }
}

engine::Vec2 ThumbnailItem::Size() const
{
    // The card learns its size when it is initialised, after this item was added.
    const TaskThumbnailControllerBase* card = tmbCtrl.Get();
    return card ? card->Dimensions() : _size;
}

void ThumbnailItem::SetColorEffect(const engine::Color& color)
{
    if (TaskThumbnailControllerBase* card = tmbCtrl.Get()) card->SetColorEffect(color);
}

void ThumbnailItem::EffectOnSelect(bool isSelect)
{
    // The card takes the opposite sense: the selected item loses its darkening.
    if (TaskThumbnailControllerBase* card = tmbCtrl.Get()) card->SetDarkenedEffect(!isSelect);
}

void ThumbnailItem::EffectOnPosition(float value)
{
    if (TaskThumbnailControllerBase* card = tmbCtrl.Get()) card->ZoomOnSelect(value);
}

} // namespace pelluvia
