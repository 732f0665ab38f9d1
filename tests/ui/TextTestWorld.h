#pragma once

#include "tests/engine/font/TestFonts.h"
#include "tests/support/FrameDriver.h"

#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/text/UiText.h"

#include "engine/font/FontLibrary.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace test
{

// A world whose only font is the fixed-advance test font: at the templates' engine size 60 a
// Latin letter or space is 30 units wide and, with line spacing 1, a line is 60 high; a text of
// size s therefore has letters s / 2 wide and lines s high in its parent's units.
class TextTestWorld : public ::testing::Test
{
protected:
    TextTestWorld()
    {
        auto library = std::make_unique<engine::FontLibrary>();
        const std::string mono = engine::test::TestFonts::MonoPath();
        // Without it every text silently measures in a system face.
        EXPECT_NE(library->AddFont("Mono", {mono}), nullptr) << "no test font at " << mono;
        library->SetDefaultFont(library->GetFont("Mono"));
        driver.world.AddSystem<engine::TextSystem>(driver.world, std::move(library));
        pelluvia::UTextCreate::Reset();
    }
    ~TextTestWorld() override
    {
        pelluvia::UTextCreate::Reset();
        pelluvia::PelluviaController::ResetForTests();
    }

    // A text of the default template on the test font, line spacing 1, upper-left aligned.
    pelluvia::UiText& MakeText(std::string name = "T")
    {
        pelluvia::IPelText* made = pelluvia::UTextCreate::CreateUiTextGO(nullptr, std::move(name), false);
        auto* text = dynamic_cast<pelluvia::UiText*>(made);
        EXPECT_NE(text, nullptr);
        text->SetFont("Mono");
        text->SetLineSpacing(1.0f);
        text->SetAlignment(0);
        return *text;
    }

    static engine::Text& Engine(pelluvia::UiText& text)
    {
        return *text.GetObject().GetComponent<engine::Text>();
    }

    FrameDriver driver;
};

} // namespace test
