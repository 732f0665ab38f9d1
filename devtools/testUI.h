#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace pelluvia
{

class ButtonS;
class IPelText;

// A developer test of text measuring: on its first frame it listens to testButton and logs
// "size.y = " with the preferred width of testText; a click puts a two-line text in and logs
// its preferred width and height. Both are set up by the test scene. Main thread only.
class testUI final : public engine::Component
{
public:
    engine::Handle<ButtonS> testButton;
    IPelText* testText = nullptr;

    void Start() override;
    void OnClick();
};

} // namespace pelluvia
