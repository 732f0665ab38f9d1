#pragma once

#include "ui/dialogs/InputDialog.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The shared dialog in which a person types a bug report or a lesson feedback: an InputDialog
// (multi-line field with an insert cursor, font 30, no pen) in the input dialog's single slot,
// so at most one input or report dialog exists. OK sends the typed text through
// Feedback::Current().SendFeedback as reportType + "\n" + text, with the lesson open in the
// lesson scene and its current task (-1 each when none), but only a text that looks like a
// report (ReportTextAccepted); a refused text is not sent and a short popup tells the child so.
// Either button closes the dialog (0.3 s) and then runs the caller's handler when one is set.
// Main thread only.
class ReportDialog final : public InputDialog
{
public:
    // How long the popup that tells a refused report was not sent stays (seconds).
    static constexpr float notSentPopupSeconds = 3.0f;

    // The dialog in the shared slot; a new object "InputDialog" carrying a ReportDialog when the
    // slot is empty. nullptr without a world, or while the slot holds another kind of dialog.
    static ReportDialog* Instance();

    // Builds the dialog (size and local position in scene units; parentTrf null: the global
    // objects root) with these texts; an empty cancel text gives a close icon. Routes both
    // buttons to the report's own handling. Returns itself.
    ReportDialog* CreateObj(engine::Object* parentTrf, float size_x, float size_y, float lpos_x, float lpos_y,
                            float lpos_z, std::string_view titleString, std::string_view buttonOkText,
                            std::string_view buttonCancelText, std::string_view reportType);

    // The caller's handlers, run right after the dialog has started closing.
    void SubscribeToOkButtonClick(std::function<void()> handler) override;
    void SubscribeToCancelButtonClick(std::function<void()> handler) override;

    // True for a text worth sending: more than 8 characters, at least one space (plain, hair,
    // zero-width, thin or line feed), and no word longer than 19 characters.
    static bool ReportTextAccepted(std::u16string_view text);

    // Put in front of the report ("BugReport", "Lesson #3 feedback:", ...).
    std::string reportType;

private:
    void OnOk();
    void OnCancel();

    std::function<void()> callerOk;
    std::function<void()> callerCancel;
};

} // namespace pelluvia
