#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class TaskWebViewBehaviour;

// The notice of a web-page task whose page could not be opened: a cream card between the
// lesson's top strip and its navigation bar with a round mark, "PageNotOpened", a line that says
// what the child can do ("PageNotOpenedHint") and an orange "TryAgain" button, which loads the
// page again and closes the card. The bar's forward button still leads on meanwhile. Sizes are
// scene units from the screen's size and padding; the card is an object "PageNotOpened" under
// the behaviour's object, which holds every task of the lesson, so the card closes itself once
// the behaviour is gone with its task.
class PageNotOpenedCard final : public engine::Component
{
public:
    // Shows the card for page, replacing one already shown there.
    static PageNotOpenedCard& Show(TaskWebViewBehaviour& page);

    engine::Object* Card() const { return card.Get(); }
    ButtonS_UI* TryAgainButton() const { return tryAgain.Get(); }

    void Update() override;

private:
    void Build();
    void OnTryAgain();

    engine::Handle<TaskWebViewBehaviour> page;
    engine::Handle<engine::Object> card;
    engine::Handle<ButtonS_UI> tryAgain;
};

} // namespace pelluvia
