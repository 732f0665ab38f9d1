/*
 * Registers builders for the app's text templates and finds the fonts they use. A builder runs
 * when its template is made: it creates the object, lets AddUiText set it up and then puts the
 * face from AppFont into the engine text. Register may be called before every instantiation, since
 * paths already present are skipped.
 */
#include "ui/text/TextTemplates.h"

#include "app/AppConstants.h"
#include "app/PelluviaController.h"
#include "ui/text/AddUiText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "engine/resources/Templates.h"

#include <string>

namespace pelluvia
{
namespace
{
constexpr std::string_view roundedFace = "Quicksand";

engine::Object& BuildTemplate(engine::World& world, engine::Object* parent, std::string_view name,
                              std::string_view fontName)
{
    engine::Object& object = world.CreateObject(std::string(name), parent);
    AddUiText::Values values;
    values.fontSize = 60;
    values.fontSizeDef = 60;
    values.isCanvas = false;
    object.AddComponent<AddUiText>(values);
    // The font goes in after AddUiText has set the object up; a null font is allowed here and
    // leaves the choice to the engine.
    if (auto* text = object.GetComponent<engine::Text>())
        text->settings.font = TextTemplates::AppFont(world, fontName);
    return object;
}
} // namespace

void TextTemplates::Register(engine::Templates& templates)
{
    const struct
    {
        std::string_view name;
        std::string_view font;
    } rows[] = {{"TextUI", roundedFace}, {"TextUINew", roundedFace}, {"TextUiHindi", "Siddhanta Orlev"}};
    for (const auto& row : rows)
    {
        const std::string path = std::string(folder) + std::string(row.name);
        if (templates.Has(path)) continue;
        // The lambda outlives the rows array. Its string views stay valid because they point at
        // string literals and not into the array.
        templates.Register(path,
                           [name = row.name, font = row.font](engine::World& world,
                                                              engine::Object* parent) -> engine::Object&
                           { return BuildTemplate(world, parent, name, font); });
    }
}

const engine::Font* TextTemplates::AppFont(engine::World& world, std::string_view fontName)
{
    engine::FontLibrary& library = world.GetOrAddSystem<engine::TextSystem>().Library();
    if (fontName == "NotoSans") return library.GetFont("Noto Sans");
    if (fontName == "Siddhanta Orlev") return library.GetFont("Noto Sans Devanagari");
    // The library is asked first, so the font files are added on the first request only. The
    // installation check looks for the regular file alone.
    if (const engine::Font* loaded = library.GetFont(roundedFace)) return loaded;
    if (library.FindFile("Quicksand-Regular.ttf").empty()) return nullptr;
    return library.AddFont(std::string(roundedFace), {"Quicksand-Regular.ttf", "Quicksand-Bold.ttf"});
}

} // namespace pelluvia
