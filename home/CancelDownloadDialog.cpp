/*
 * Keeps one question open over DialogM and remembers its icon through a handle. Show fills the
 * state, OnButton acts on the answer and clears it, and IsShown drops a state whose dialog has
 * gone.
 */
#include "home/CancelDownloadDialog.h"

#include "app/AppRoot.h"
#include "home/LessonIconController.h"
#include "settings/Localization.h"
#include "ui/dialogs/DialogM.h"

#include <string>

namespace pelluvia
{

bool CancelDownloadDialog::IsShown()
{
    if (state.shown && !DialogM::isShown()) state = CancelDownloadDialogState();
    return state.shown;
}

bool CancelDownloadDialog::Show(LessonIconController& icon)
{
    // This call also clears a stale state, so a dialog closed elsewhere does not block a new
    // question.
    if (IsShown()) return false;
    state.shown = DialogM::Show("info", Localization::Translate("LessonIsStillDownloading"),
                                Localization::Translate("WaitMore"),
                                {Localization::Translate("NO"), Localization::Translate("YES")}, false);
    DialogM::SubscribeToButtonClick([](int id) { OnButton(id); });
    state.icon = &icon;
    return state.shown;
}

void CancelDownloadDialog::OnButton(int buttonId)
{
    std::string choice = "none";
    bool closed = false;
    LessonIconController* icon = state.icon.Get();
    // An icon that is gone or finished sets "auto"; button 0 keeps that choice, button 1 turns it
    // into "wait".
    if (!icon || !icon->IsBeingDownloaded())
    {
        closed = true;
        choice = "auto";
    }
    if (buttonId == 0)
    {
        if (icon && icon->IsBeingDownloaded())
        {
            icon->IconClicked(true);
            choice = "cancel";
        }
        closed = true;
    }
    else if (buttonId == 1)
    {
        closed = true;
        choice = "wait";
    }
    if (closed)
    {
        // Cleared before the event goes out, so the question already counts as over.
        state = CancelDownloadDialogState();
        AppRoot::SendEvent("cancelDownloadShown", {{"choice", choice}});
    }
    DialogM::UnSubscribeToButtonClick();
}

void CancelDownloadDialog::Forget(const LessonIconController& icon)
{
    if (state.icon.Get() == &icon) state.icon.Reset();
}

} // namespace pelluvia
