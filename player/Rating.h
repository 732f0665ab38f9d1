#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace engine
{
class ClippedSprite;
class Object;
} // namespace engine

namespace pelluvia
{

// One row of rating stars of the lesson rating dialog: a tap sets the value in fifths (by where
// it lands along the row), holding and sliding for more than 0.2 s sets it continuously (the
// finger's place along the row, afresh for each press), and a star fills partly for a
// fractional value. The value is 0 to 1. Sizes are scene units: the row
// is size wide and high, its touch area a box of (size.x + 2 p, size.y, 2) about its origin;
// at least two stars are spread over the width. The row owns its star objects. Main thread only.
class Rating final : public PelluviaController
{
public:
    // A new object "Rating" with the row under parent at local zero; a clear borderColour keeps
    // the stars' own border colour.
    static Rating* Create(engine::Object* parent, engine::Vec2 size, engine::Color borderColour,
                          int itemsNum = 5);

    // The value, clamped to 0..1; setting it fills the stars and then tells the change callback.
    float RatingValue() const { return rating; }
    void RatingValue(float value);
    void OnChangeRatingValue(std::function<void(float)> callback)
    {
        onChangeRatingValue = std::move(callback);
    }
    engine::Vec2 Size() const { return size; }
    // How far each star is filled (0..1), left to right.
    std::vector<float> Fills() const;

    void Update() override;

private:
    void CreateRatingObject(engine::Vec2 rowSize, engine::Color borderColour, int starCount);
    // The pointer's world x along the row (the camera looks straight along z).
    float PointerX() const;

    float rating = 0.0f;
    engine::Vec2 size{0.0f};
    int itemsNum = 5;
    std::vector<engine::Handle<engine::ClippedSprite>> stars;
    std::function<void(float)> onChangeRatingValue;
    // Seconds the current press has been held.
    float tapTime = 0.0f;
    bool hitToRating = false;
};

} // namespace pelluvia
