#pragma once

#include "ui/widgets/PelItemBase.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class TaskThumbnailControllerBase;

// A thumbnail card as an item of the generic item containers (strips, wheels): selection
// darkens the other cards, the nearness to the strip's centre zooms the card. It takes the
// card component of its own object, which must be added first; its size is the card's.
class ThumbnailItem final : public PelItemBase
{
public:
    void Init() override;
    engine::Vec2 Size() const override;
    void SetColorEffect(const engine::Color& color) override;
    void EffectOnSelect(bool isSelect) override;
    void EffectOnPosition(float value) override;

    TaskThumbnailControllerBase* Card() const { return tmbCtrl.Get(); }

private:
    engine::Handle<TaskThumbnailControllerBase> tmbCtrl;
};

} // namespace pelluvia
