#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
class SlicedSprite;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class IPelText;

// A check box with a white label on a dark rounded area: only the box is tappable (a ButtonS
// polled once per frame). One handler at a time: a one-argument handler (checked) or a
// two-argument one (checked, flag). Check and Uncheck call it too, so showing a stored value
// reports it. Sizes are scene units.
class CheckBoxWithLabel final : public PelluviaBehaviour
{
public:
    // An area `name` of size under parent with the box at its left end and the label; unchecked.
    static CheckBoxWithLabel* CreateObj(std::string name, engine::Object* parent, engine::Vec2 size,
                                        std::string_view labelText);

    void Check();
    void Uncheck();
    void ToggleCheck();
    void SubscribeToToggleCheck(std::function<void(bool, const std::string&)> handler, std::string flag);
    void SubscribeToToggleCheck(std::function<void(bool)> handler);

    engine::Object& Transf() const { return GetObject(); }
    engine::Vec2 Size() const { return _size; }
    bool IsCkecked() const { return isChecked; }
    ButtonS* CheckBoxButton() const { return checkBoxButtonScrt.Get(); }
    engine::Object* CheckBox() const { return checkboxTrf.Get(); }
    IPelText* Label() const { return label; }

    void Update() override;

private:
    void Show(bool checked);

    engine::Handle<engine::Object> checkboxTrf;
    engine::Handle<engine::SlicedSprite> checkBoxSprite;
    bool isChecked = false;
    engine::Vec2 _size{0.0f};
    engine::Handle<ButtonS> checkBoxButtonScrt;
    float spriteScale = 1.0f;
    IPelText* label = nullptr;
    std::function<void(bool)> action1;
    std::function<void(bool, const std::string&)> action2;
    std::string action2Flag;
};

} // namespace pelluvia
