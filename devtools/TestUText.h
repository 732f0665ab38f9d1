#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;

// A developer test of text bounds: on its first frame it shows a Russian test sentence with
// soft hyphens in a wrapping canvas text "IPelText" of rectWidth x rectHeight, and 0.1 s later
// logs the size and centre of the bounds of characters 10 to 13 and marks them with an object
// "TestPosition" carrying a box collider of that size; the text then aligns by its geometry.
// Scene units. Main thread only.
class TestUText final : public engine::Component
{
public:
    static constexpr std::u16string_view sentence =
        u"Съешь же ещё этих мяг\u00adких фран\u00adцуз\u00adских бу\u00adлок, да вы\u00adпей чаю.";

    bool enableAutoSizing = true;
    float rectWidth = 100.0f;
    float rectHeight = 400.0f;
    float fontSize = 40.0f;
    float fontSizeMax = 40.0f;
    // VerticalOverflow: 0 truncate, 1 overflow.
    int verticalOverflow = 0;

    void Start() override;

    IPelText* Text() const { return text; }
    engine::Object* Marker() const;

private:
    engine::Routine MeasureLater();

    IPelText* text = nullptr;
    engine::Handle<engine::Object> marker;
};

} // namespace pelluvia
