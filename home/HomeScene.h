#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class LessonIconController;

// Stand-in: holds the home screen's state (its object, the kept catalogue) for later work.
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

    // ---- the catalogue hand-over of the refresh ----
    // Keeps a newly downloaded catalogue, its language and parsed document for the next
    // refresh; an empty text is ignored.
    static void StoreNewLessonsJson(std::string_view json, std::string_view language,
                                    const std::optional<engine::Json>& parsed);
    static void ClearNewLessonsJson();
    // Applies a kept catalogue of the app's language to the lesson list and starts the
    // download of the first available lesson; the icons are not rebuilt.
    static void MaybeRefreshLessons(bool isOnlyInHome);
    // Would ask for the app-update prompt when the server requires a newer app; does nothing.
    static void TestForAppUpdate(std::string_view message) {}
    // True while hidden, and also when there is no home screen.
    static bool IsHidden();
    // True hides the home screen; false shows it.
    static void HideScene(bool value);
    static void DestroyInstance();

    // Set by the home screen when it builds its object.
    static inline engine::Handle<engine::Object> gameObject;

private:
    // The catalogue kept for the next refresh.
    struct KeptCatalogue
    {
        std::string json;
        std::string language;
        std::optional<engine::Json> parsed;
    };
    static KeptCatalogue kept;
};

} // namespace pelluvia
