#pragma once

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;

// The factory of the app's texts: every text object is made here, so the back end can change
// in one place.
class UTextCreate final
{
public:
    UTextCreate() = delete;

    // A new text object `name` under parent at local (0, 0, -1); null when no world exists.
    // isCanvas gives it a canvas of its own (kept for the text back end).
    static IPelText* CreateUiTextGO(engine::Object* parent, std::string name, bool isCanvas);
};

} // namespace pelluvia
