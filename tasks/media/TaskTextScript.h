#pragma once

#include "app/PelluviaColors.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;

// The texts task: the task's title, its text and the texts of the model's phrases as one
// paragraph, each in a text object with a canvas of its own ("Title", "Text", "Phrases"), on a
// rounded cream card ("TextCard"). With a picture the texts stand one under the other at the
// upper left of the screen, wrapped to the screen's width less a margin on both sides, on a
// card across the top, and the picture ("Picture", once loaded) below them as large as the room
// down to the navigation bar lets it, centred. Without one they make a page: centred one under
// the other on a bordered card that takes most of the work area, in the largest print that
// fits it. Built once when the component starts; the task is then set, so the framework runs it
// (voice-over, forward timer) as any task, and it is done once it runs; it keeps no result of
// its own. A picture that does not load leaves the texts alone. Scene units.
class TaskTextScript final : public TaskScript
{
public:
    void Start() override;
    // The framework's run; a text has nothing to answer, so once it runs it counts as done.
    void RunTask(bool isNavigationEnable = true) override;
    // Starts the forward button's 15-second countdown.
    void OnVoiceoverFinished();

    IPelText* TitleText() const { return title; }
    IPelText* BodyText() const { return body; }
    IPelText* PhrasesText() const { return phrases; }
    engine::Object* Picture() const { return picture.Get(); }
    engine::Object* TextCard() const { return textCard.Get(); }

    static constexpr PelluviaColors textCardColor = PelluviaColors::ShadeWhite;
    // Over a picture: how far, in paddings, the texts stand in from the screen's sides and the
    // first below its top.
    static constexpr float textInset = 4.0f;
    static constexpr float textTop = 2.0f;
    // Over a picture: how far, in paddings, the texts' card stands in from the screen's sides; the
    // picture keeps the same margin, so the two line up.
    static constexpr float cardInset = 2.0f;
    // Over a picture the texts' print, as a multiple of the font sizes: across the whole width
    // the usual print reads small beside the large picture.
    static constexpr float topPrint = 1.2f;
    // A deep warm brown: the theme's text brown reads faintly on the cream card (about 4.5:1).
    static constexpr engine::Color textColor{74.0f / 255.0f, 52.0f / 255.0f, 28.0f / 255.0f, 1.0f};

private:
    // A text "name" of fontSize showing text, wrapped to width, in textColor, aligned to
    // alignment (0, the upper left, or IPelText::alignUpperCenter) and anchored there; returns
    // it, placed nowhere yet, or null when no text object could be made.
    IPelText* AddText(std::string name, std::u16string_view text, float fontSize, float width, int alignment);
    // The anchor of text at (x, y), keeping its z.
    static void Place(IPelText& text, float x, float y);
    // The title, text and phrases that are shown, in that order.
    std::vector<IPelText*> ShownTexts() const;
    // The texts stacked at the upper left, their card, and the picture at imagePath asked for.
    void ShowAtTop(const std::string& imagePath);
    // The texts centred on a page card in the work area.
    void ShowPage();
    // The card "TextCard" behind the texts, which end y below the screen's top.
    void AddTextCard(float y);
    // A card "TextCard" of size centred on centre, with a border of borderWidth (0: none).
    void AddCard(engine::Vec2 size, engine::Vec2 centre, int borderWidth);
    // The picture in the room from y below the screen's top down to the navigation bar.
    void ShowPicture(const std::shared_ptr<engine::Texture>& texture, float y);

    IPelText* title = nullptr;
    IPelText* body = nullptr;
    IPelText* phrases = nullptr;
    engine::Handle<engine::Object> picture;
    engine::Handle<engine::Object> textCard;

    // Corners a third of the panel's full rounding.
    static constexpr float textCardRadius = 0.35f;
    // The picture's corners, as a share of half its shorter side.
    static constexpr float pictureRadius = 0.12f;
    static constexpr float titleFontSize = 48.0f;
    static constexpr float textFontSize = 36.0f;
    // The page card's share of the work area's width and height, and its border.
    static constexpr float pageShare = 0.8f;
    static constexpr int pageBorderWidth = 4;
    static constexpr PelluviaColors pageBorderColor = PelluviaColors::WarmBrown;
    // Print sizes the page tries, largest first, as multiples of the font sizes above.
    static constexpr float pageScales[] = {1.75f, 1.5f, 1.25f, 1.0f};
};

} // namespace pelluvia
