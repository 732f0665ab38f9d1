/*
 * Adapts the pause menu's UTF-16 texts to the text scene beneath it: Build converts them to UTF-8
 * on the way in, and the getters convert back what the scene holds, so no second copy is kept
 * here.
 */
#include "player/PauseMenuTextWindow.h"

#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <utility>

namespace pelluvia
{

void PauseMenuTextWindow::Build(std::string scrollName, engine::Object* parent, engine::Vec3 localPos,
                                engine::Vec2 windowSize, std::string title, std::u16string text,
                                std::u16string reference)
{
    BuildCustomArea(std::move(scrollName), parent, localPos, windowSize, std::move(title), true);
    AddTextVerseObjects(engine::Utf::ToUtf8(text), engine::Utf::ToUtf8(reference));
}

ButtonS_UI* PauseMenuTextWindow::AddPlayButton()
{
    // Only a made button is remembered, so after a null result the next call tries again.
    if (ButtonS_UI* made = playButton.Get()) return made;
    ButtonS_UI* button = AddAudioPlayButton();
    if (button) playButton = *button;
    return button;
}

std::u16string PauseMenuTextWindow::VerseText() const
{
    return engine::Utf::ToUtf16(Verse());
}

std::u16string PauseMenuTextWindow::Reference() const
{
    return engine::Utf::ToUtf16(Refer());
}

engine::Object* PauseMenuTextWindow::TextObject() const
{
    engine::Object* scrolled = TextsScrolled();
    return scrolled ? scrolled->FindDeep("oVerseTextUI") : nullptr;
}

} // namespace pelluvia
