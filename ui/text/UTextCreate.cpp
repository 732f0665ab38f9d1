/*
 * Makes text objects from the current font template and names the colour tags that fit the active
 * back end. Both depend on the shared state, so isSTM has to be set before texts are made or tags
 * are built.
 */
#include "ui/text/UTextCreate.h"

#include "app/PelluviaController.h"
#include "ui/text/StmText.h"
#include "ui/text/TextTemplates.h"
#include "ui/text/UiText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

IPelText* UTextCreate::CreateUiTextGO(engine::Object* parent, std::string name, bool isCanvas)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& templates = world->GetOrAddSystem<engine::Templates>();
    std::string prefabName = PelluviaController::FontPrefabName();
    if (prefabName.empty()) prefabName = TextTemplates::defaultTemplate;
    if (prefabName != state.textPrefName)
    {
        state.textPref = std::string(TextTemplates::folder) + prefabName;
        state.textPrefName = prefabName;
    }
    // The templates have to be registered before Instantiate looks up the path; repeated calls add
    // nothing.
    TextTemplates::Register(templates);
    engine::Object* object = templates.Instantiate(state.textPref, parent);
    if (!object) return nullptr;
    object->SetName(std::move(name));

    IPelText* text = nullptr;
    if (state.isSTM)
    {
        auto* stm = object->GetComponent<StmText>();
        text = stm ? stm : &object->AddComponent<StmText>();
    }
    else if (auto* uiText = object->GetComponent<UiText>())
    {
        text = uiText;
        if (isCanvas)
        {
            // The canvas comes first, because SetCanvasOverrideSorting does nothing on an object
            // without one.
            uiText->SetEnableCanvas(true);
            uiText->SetCanvasOverrideSorting(true);
        }
    }
    object->SetLocalPosition({0.0f, 0.0f, -1.0f});
    return text;
}

// The tag is left open on purpose: the caller appends the colour value and the closing ">".
std::string_view UTextCreate::ColorOpenTag()
{
    return state.isSTM ? "<c=" : "<color=";
}

std::string_view UTextCreate::ColorCloseTag()
{
    return state.isSTM ? "</c>" : "</color>";
}

} // namespace pelluvia
