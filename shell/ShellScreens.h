#pragma once

namespace engine
{
class Templates;
} // namespace engine

namespace pelluvia
{

// The shell's own screens made known to the layers below: the welcome-back scene as the screen
// of its system lesson's task, and the object templates of the info menu and the welcome scene.
// The start-up calls both once.
class ShellScreens final
{
public:
    ShellScreens() = delete;

    static void RegisterScreens();
    static void RegisterTemplates(engine::Templates& templates);
};

} // namespace pelluvia
