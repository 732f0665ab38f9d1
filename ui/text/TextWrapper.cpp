/*
 * Fills the object's engine text once at start with the corrected form of a loaded string, while
 * the field text keeps the string as it was loaded.
 */
#include "ui/text/TextWrapper.h"

#include "app/HindiCorrector.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

void TextWrapper::Start()
{
    const auto loaded = GetWorld().GetOrAddSystem<engine::Resources>().LoadText("test");
    text = loaded ? engine::Utf::ToUtf16(*loaded) : std::u16string();
    if (auto* ui = GetObject().GetComponent<engine::Text>()) ui->SetText(HindiCorrector::Correct(text));
}

} // namespace pelluvia
