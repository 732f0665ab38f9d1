#include "devtools/TestUText.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"

#include <sstream>

namespace pelluvia
{
namespace
{
std::string VectorText(const engine::Vec3& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}
} // namespace

void TestUText::Start()
{
    if constexpr (!kDeveloperBuild) return;
    text = UTextCreate::CreateUiTextGO(&GetObject(), "IPelText", true);
    if (!text) return;
    text->SetTextContainerSize({rectWidth, rectHeight});
    if (enableAutoSizing)
        text->FontSize(fontSizeMax, fontSize);
    else
        text->FontSize(fontSize);
    text->SetHorizontalOverflow(static_cast<int>(engine::HorizontalOverflow::Wrap));
    text->SetVerticalOverflow(verticalOverflow);
    text->SetText(sentence);
    StartRoutine(MeasureLater());
}

engine::Routine TestUText::MeasureLater()
{
    co_await engine::WaitSeconds(0.1f);
    if (!text) co_return;
    const TextBox bounds = text->GetPhraseBounds(10, 13);
    Dbg::Log("rectT.size = " + VectorText(bounds.size));
    Dbg::Log("rectT.position = " + VectorText(bounds.center));
    engine::Object& position = GetWorld().CreateObject("TestPosition", &GetObject());
    position.SetLocalPosition(bounds.center);
    position.AddComponent<engine::BoxCollider>().size = bounds.size;
    marker = position;
    text->SetAlignByGeometry(true);
}

engine::Object* TestUText::Marker() const
{
    return marker.Get();
}

} // namespace pelluvia
