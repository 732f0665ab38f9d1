#pragma once

#include "player/TaskThumbnailControllerBase.h"

#include <string>

namespace pelluvia
{

// The old-style card: the card's own sprite with a small status icon under it ("status":
// lock, grey star, gold star, or none for Open) and a "shadow" that darkens an unselected
// card. The card object carries both children (ThumbnailRow builds them).
class TaskThumbnailController final : public TaskThumbnailControllerBase
{
public:
    void SetExtenObjs() override;
    void SetItem(engine::Vec2 sizeImg, bool isVisible) override;
    void SetActiveObjs(bool value) override;
    void SetStatus(int doneStatus) override;
    // From the status icon shown: lock Locked, grey star Viewed, gold star Done, else Open.
    DoneStatus GetStatus() const override;
    void SetColorEffect(const engine::Color& color) override;
    void SetDarkenedEffect(bool enable) override;
    void LockEffect() override;

    engine::Object* StatusObject() const { return statusTrf.Get(); }
    engine::Object* ShadowObject() const { return shadowTrf.Get(); }
    const std::string& StatusSpriteName() const { return statusSpriteName; }

private:
    void SetStatusSprite(std::string_view name);

    engine::Handle<PelSprite> slSprs;
    engine::Handle<engine::Object> statusTrf;
    engine::Handle<PelSprite> statusSpr;
    engine::Handle<engine::Object> shadowTrf;
    engine::Handle<PelSprite> shadowSpr;
    std::string statusSpriteName;
};

} // namespace pelluvia
