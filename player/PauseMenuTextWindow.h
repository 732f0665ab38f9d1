#pragma once

#include "tasks/media/TextScene.h"

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;

// One text window of the pause menu (the key verse or a Bible story): a text page frame of
// size (scene units) with the title and room for a play button beside it (TextScene's custom
// area), filled with the verse text and, under it, its reference. Its scroll view is named
// "oTextsScrolled"; a tap on the view's touch area "oTextsScrolledProt3d" opens the window's
// text as a page of its own (the pause menu asks). The window owns its objects; it is
// destroyed with the pause menu. Main thread only.
class PauseMenuTextWindow final : public TextScene
{
public:
    // Name of the collider whose tap opens the text page (the scroll view's own touch area).
    static constexpr std::string_view touchAreaName = "oTextsScrolledProt3d";

    // Builds the window named scrollName under parent at localPos (its centre); the text may
    // carry the rich-text mark-up.
    void Build(std::string scrollName, engine::Object* parent, engine::Vec3 localPos, engine::Vec2 windowSize,
               std::string title, std::u16string text, std::u16string reference);
    // The play button beside the title (once; later calls return the same button).
    ButtonS_UI* AddPlayButton();

    std::u16string VerseText() const;
    std::u16string Reference() const;
    // The text object of the verse (for layout checks), or null.
    engine::Object* TextObject() const;

private:
    engine::Handle<ButtonS_UI> playButton;
};

} // namespace pelluvia
