#pragma once

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;

// The state of UTextCreate, with its values at start.
struct UTextCreateState
{
    // The template path loaded last ("Prefabs/Common/" + its name) and that name.
    std::string textPref;
    std::string textPrefName;
    // Selects the dormant back end (StmText); never set by the app.
    bool isSTM = false;
};

// The factory of the app's texts: every text object is made here, from the font template that
// PelluviaController::FontPrefabName names, so the back end can change in one place.
class UTextCreate final
{
public:
    UTextCreate() = delete;

    // A new text object `name` from the template under parent (a root when null) at local
    // (0, 0, -1); with isCanvas it gets a canvas of its own with override sorting. Null when no
    // world exists or the template cannot be made (logged).
    static IPelText* CreateUiTextGO(engine::Object* parent = nullptr, std::string name = "IPelText",
                                    bool isCanvas = true);

    // The colour tags of the active back end: "<color=" and "</color>" ("<c=", "</c>" with
    // isSTM). Colour tags inside text objects are built only from these.
    static std::string_view ColorOpenTag();
    static std::string_view ColorCloseTag();

    static bool IsSTM() { return state.isSTM; }
    static void SetSTM(bool value) { state.isSTM = value; }
    static const std::string& TextPrefName() { return state.textPrefName; }

    static void Reset() { state = UTextCreateState{}; }

private:
    static inline UTextCreateState state;
};

} // namespace pelluvia
