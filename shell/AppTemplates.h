#pragma once

namespace engine
{
class Templates;
}

namespace pelluvia
{

// The app frame's object templates, registered by path in one list: "Prefabs/Common/Objects",
// "Prefabs/Common/AudioControl" (the sound control with its own source),
// "Prefabs/Common/Background", "Prefabs/Common/ProgressIndicator" and
// "Prefabs/Common/ProgressIndicatorSimple". Their look is plain (white sprites tinted by their
// users). The widget kit's font templates, speech bubble, button ("Prefabs/Common/Button"),
// small timer ("Prefabs/Common/prefSimpleTimer"), message box and message panel
// ("Prefabs/Common/MessageBox", "Prefabs/Common/MessagePanel") are registered with them.
class AppTemplates final
{
public:
    AppTemplates() = delete;
    static void Register(engine::Templates& templates);
};

} // namespace pelluvia
