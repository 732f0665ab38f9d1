#pragma once

#include "engine/core/Handle.h"

namespace pelluvia
{

class LessonIconController;

// The class-wide state of the question asked before a download is cancelled from its icon.
struct CancelDownloadDialogState
{
    bool shown = false;
    // The icon whose download the question is about; empty when it is gone.
    engine::Handle<LessonIconController> icon;
};

// The question "the lesson is still downloading: wait more?" asked when the download button
// of a downloading icon is tapped, one at a time for the whole app. "NO" (id 0) cancels the
// icon's download, "YES" (id 1) keeps it; a question about an icon that is gone or no longer
// downloading closes on its own. When it is over, the analytics event "cancelDownloadShown"
// tells the choice ("auto", "cancel", "wait" or "none"). Main thread only.
class CancelDownloadDialog final
{
public:
    CancelDownloadDialog() = delete;

    // Asks about icon's download; false, changing nothing, while the question is open already.
    static bool Show(LessonIconController& icon);
    // The question is open (a dialog closed by other means, a screen change, ends it too).
    static bool IsShown();
    // The button handler (DialogM ids).
    static void OnButton(int buttonId);
    // The icon is being destroyed: the question no longer refers to it.
    static void Forget(const LessonIconController& icon);

    static void ResetForTests() { state = CancelDownloadDialogState(); }

private:
    static inline CancelDownloadDialogState state;
};

} // namespace pelluvia
