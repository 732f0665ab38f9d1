#pragma once

#include "app/PelluviaColors.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;

// The texts task: the task's title and its text one under the other at the upper left of the
// screen, each in a text object with a canvas of its own ("Title", "Text"), wrapped to the
// screen's width less the padding on both sides, growing downwards, on a rounded cream card
// ("TextCard"); under them the texts of the
// model's phrases as one paragraph ("Phrases"), and below those the task's picture ("Picture",
// once loaded), as large as the room down to the navigation bar lets it, centred. Built once
// when the component starts; the task is then set, so the framework runs it (voice-over,
// forward timer) as any task, and it is done once it runs; it keeps no result of its own. A
// picture that does not load leaves the texts alone. Scene units.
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
    // A deep warm brown: the theme's text brown reads faintly on the cream card (about 4.5:1).
    static constexpr engine::Color textColor{74.0f / 255.0f, 52.0f / 255.0f, 28.0f / 255.0f, 1.0f};

private:
    // A text "name" of fontSize showing text with its upper left corner at (p - W / 2, H / 2 - y),
    // in textColor; returns it.
    IPelText* AddText(std::string name, std::u16string_view text, float y, float fontSize);
    // The rounded card "TextCard" behind the texts, which end y below the screen's top.
    void AddTextCard(float y);
    // The picture in the room from y below the screen's top down to the navigation bar.
    void ShowPicture(const std::shared_ptr<engine::Texture>& texture, float y);

    IPelText* title = nullptr;
    IPelText* body = nullptr;
    IPelText* phrases = nullptr;
    engine::Handle<engine::Object> picture;
    engine::Handle<engine::Object> textCard;

    // Corners a third of the panel's full rounding.
    static constexpr float textCardRadius = 0.35f;
};

} // namespace pelluvia
