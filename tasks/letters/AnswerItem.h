#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The shading of an answer item's silhouette on the fill-in-the-blanks screen: while enabled,
// the silhouette darkens to 54 % of its brightness with the item lying on it and brightens back
// as the item is carried away (full at about 0.87 of its size away). It colours the
// silhouette's face, its picture and its text by their base colours (hue, saturation, value
// and alpha). Its text is hidden while the item lies over it (less than half the silhouette's
// width and height away), where the item's own text covers it. Lives on the silhouette's object;
// the target is a weak handle. Main thread only.
class AnswerItem final : public engine::Component
{
public:
    void Start() override;
    void Update() override;

    void SetTarget(engine::Object* target);
    // The base colour of the face and picture, and of the text.
    void SetBaseColor(const engine::Color& color);
    void SetTextBaseColor(const engine::Color& color);
    bool Enable() const { return _enable; }
    void SetEnable(bool value) { _enable = value; }
    // The brightness factor for a silhouette of `size` offset by `offset` from its item (0..1).
    static float Brightness(engine::Vec2 offset, engine::Vec2 size);

private:
    void Apply(float brightness);

    engine::Handle<engine::Object> targetTrfm;
    engine::Vec3 _hsv{0.0f};
    float _a = 1.0f;
    engine::Vec3 _thsv{0.0f};
    float _ta = 1.0f;
    engine::Vec2 _dimentions{0.0f};
    bool _enable = true;
};

} // namespace pelluvia
