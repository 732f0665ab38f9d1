#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <string>

namespace pelluvia
{

// The common base of the selectable display items (PelSprite, carousel items, answer clouds,
// thumbnail items): an id, a text, a colour, mark and selection flags, two labels and a size in
// scene units, with hooks through which lists, carousels and wheels select, highlight and place
// items without knowing their kind. Init runs once when the item is added, before any other use.
class PelItemBase : public PelluviaBehaviour
{
public:
    int itemId = 0;
    std::string text;
    engine::Color itemColor{0.0f, 0.0f, 0.0f, 0.0f};
    int idMark = 0;
    bool isMarked = false;
    bool isSelected = false;
    std::string tag1;
    std::string tag2;
    int taskIdx = 0;

    virtual void Init() {}
    virtual engine::Vec2 Size() const { return _size; }
    virtual void SetSize(engine::Vec2 value) { _size = value; }
    virtual bool IsSelected() const { return isSelected; }
    virtual void SetIsSelected(bool value) { isSelected = value; }
    virtual std::string Text() const { return text; }
    virtual void SetText(std::string value) { text = std::move(value); }
    // How the item shows a colour, a selection, and its nearness to a strip's centre (a value
    // that grows towards the centre); nothing by default.
    virtual void SetColorEffect(const engine::Color&) {}
    virtual void EffectOnSelect(bool) {}
    virtual void EffectOnPosition(float) {}

    int ItemId() const { return itemId; }
    void ItemId(int value) { itemId = value; }
    bool IsMarked() const { return isMarked; }
    void IsMarked(bool value) { isMarked = value; }
    const std::string& Tag1() const { return tag1; }
    void Tag1(std::string value) { tag1 = std::move(value); }
    engine::Color ItemColor() const { return itemColor; }
    void ItemColor(const engine::Color& value) { itemColor = value; }

protected:
    void Awake() override { Init(); }

    engine::Vec2 _size{0.0f, 0.0f};
};

} // namespace pelluvia
