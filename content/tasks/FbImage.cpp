/*
 * Reads one picture word with its key, picture and voice-over name. Missing parts are logged at
 * most, never refused, so the object is always built.
 */
#include "content/tasks/FbImage.h"

#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

#include "engine/text/Culture.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

FbImage::FbImage(Task* owner, const Json& node) : TaskPart(owner)
{
    if (TaskJson::Present(node, "key"))
        key = engine::Culture::ToUpper(TextUtils::Trim(TaskJson::Text(node, "key")));
    if (TaskJson::Present(node, "word"))
    {
        word = TaskJson::Preprocessed(node, "word");
        const std::size_t first = word.find_first_not_of(u' ');
        // Cuts spaces at both ends: for two spaces, "cat" and one space, first is 2, the last
        // letter is at 4 and the length is 3. A word of spaces only must be caught before, because
        // substr throws when it starts at npos.
        word = first == std::u16string::npos ? std::u16string()
                                             : word.substr(first, word.find_last_not_of(u' ') - first + 1);
    }
    else if (key.empty())
    {
        // Warns only when word and key are both missing.
        const std::string type = owner ? owner->type : std::string();
        Dbg::LogDevWarning("Task: " + type + "   image word fild = null !!!", "word = null", type, true);
    }
    if (!TaskJson::Present(node, "image"))
        Dbg::LogWarning(" field image = null");
    else if (const std::string raster = JsonUtil::GetString(TaskJson::At(node, "image"), "raster");
             !raster.empty())
        imagePath = RasterPath(raster);
    voiceOverPath = JsonUtil::GetString(node, "vo_" + CommonUtils::GetAudioFormatExtension());
}

} // namespace pelluvia
