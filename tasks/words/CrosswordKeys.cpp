/*
 * Wraps CustomKeyboard so that callers handle it only as an engine object. Create builds the
 * keyboard, adjusts its key colours and connects the callbacks; the object it returns is what
 * Update and Keys expect, as they look up the keyboard component on it again.
 */
#include "tasks/words/CrosswordKeys.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

engine::Object* CrosswordKeys::Create(engine::Object& parent, int keyStyle, std::u16string_view keys,
                                      engine::Vec2 size, int colorIdx, const engine::Instance& owner,
                                      std::function<void()> onBackspace,
                                      std::function<void(const std::u16string&)> onLetter)
{
    const float p = PelluviaController::padding;
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstanceWithNewLine(
        &parent, static_cast<CustomKeyboard::KeybType>(keyStyle), keys, size,
        CustomKeyboard::BackSpcPos::Default, true, {p, 0.7f * p}, {0.01f * p, 0.01f * p}, colorIdx);
    // Nothing has been connected yet at this point, so on failure neither callback is ever called.
    if (!keyboard) return nullptr;
    // A key's letter takes the deep shade of its palette colour where that colour alone reads
    // poorly on the pale key.
    for (engine::Object* key : keyboard->GetButtonsObjs())
    {
        const auto* box = key ? key->GetComponent<engine::BoxCollider>() : nullptr;
        const auto* tile = key ? key->GetComponent<PelSprite>() : nullptr;
        IPelText* letter = key ? key->GetComponentInChildren<IPelText>(true) : nullptr;
        // Keys with a missing or disabled collider, or without a tile or text, keep their colours.
        if (!box || !box->Enabled() || !tile || !letter) continue;
        if (ColorUtils::ContrastRatio(letter->Color(), tile->Color()) >= minKeyContrast) continue;
        // The darkened shade is only a first choice: ReadableOn gets it together with the key's
        // colour and the least contrast, as darkening alone may not reach it.
        letter->SetColor(ColorUtils::ReadableOn(ColorUtils::DarkOutlineOf(letter->Color(), 0.45f),
                                                tile->Color(), minKeyContrast));
    }
    // The callbacks are moved into the subscription and must not be used here afterwards. The
    // wrapper drops the event's second argument, which the crossword does not need.
    keyboard->SupscribeOnInputEvents(owner, {}, std::move(onBackspace),
                                     [onLetter = std::move(onLetter)](const std::u16string& letter, int)
                                     { onLetter(letter); });
    return &keyboard->GetObject();
}

void CrosswordKeys::Update(engine::Object& keyboard)
{
    if (auto* keys = keyboard.GetComponent<CustomKeyboard>()) keys->UpdateThis(InputS::mousePosition());
}

std::vector<engine::Object*> CrosswordKeys::Keys(const engine::Object& keyboard)
{
    const auto* keys = keyboard.GetComponent<CustomKeyboard>();
    // An object without a keyboard gives an empty list, so callers can loop over the result
    // unchecked.
    return keys ? keys->GetButtonsObjs() : std::vector<engine::Object*>{};
}

std::u16string CrosswordKeys::KeyLetter(const engine::Object& key)
{
    return CustomKeyboard::KeyLetter(key);
}

} // namespace pelluvia
