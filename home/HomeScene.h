#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class LessonIconController;

// Stand-in: holds the home screen's state (its object) for later work.
class HomeScene final
{
public:
    HomeScene() = delete;

    // The home screen's object while one exists, else nullptr (used as an existence test).
    static engine::Object* isGameObject() { return gameObject.Get(); }
    // Would destroy and rebuild the home screen, keeping its hidden state; does nothing.
    static void RecreateInstance() {}
    // Every icon under the home screen showing that lesson (same number and language); empty
    // when there is no home screen.
    static std::vector<LessonIconController*> GetLessonIconControllers(const Lesson& lesson);

    // Would ask for the app-update prompt when the server requires a newer app; does nothing.
    static void TestForAppUpdate(std::string_view message) {}
    // True while hidden, and also when there is no home screen.
    static bool IsHidden();
    // True hides the home screen; false shows it.
    static void HideScene(bool value);
    static void DestroyInstance();

    // Set by the home screen when it builds its object.
    static inline engine::Handle<engine::Object> gameObject;
};

} // namespace pelluvia
