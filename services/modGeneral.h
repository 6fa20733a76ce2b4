#pragma once
// Services the whole program shares: the message dialog, the system log, the
// program's support folder and the single-instance check.

#include "services/clsMsgDialogResponse.h"

#include <QString>

namespace modGeneral {

// The status cell: callers store a fallible call's result here and test it at once.
extern bool bGoodRun;
// The program's support folder ("VuvidozarO"); empty until funCreateAppSuppFolder succeeds.
extern QString fApplSuppFolder;

// The user's Application Support folder (created with mode 0700 when missing);
// empty when it cannot be had or is not a folder.
QString applicationSupportFolder();

clsMsgDialogResponse funManageMessage(bool showAction, bool showAlternate, bool showCancel,
                                      const QString &explanation, int icon, const QString &message,
                                      const QString &title, const QString &actionCaption,
                                      const QString &alternateCaption, const QString &cancelCaption);

// The common error report: action button "Ok" alone, stop icon (unless
// given), title "Unexpected Error". The answer is stored in
// modGeneralGUI::msgDialogButton.
void showErrorMessage(const QString &message, int icon = 2);

// The shared confirmation before an action that drops the ticked species
// ("Please Confirm Choice", "Ok" and "Cancel", caution icon). The answer is
// stored in modGeneralGUI::msgDialogButton and returned.
clsMsgDialogResponse confirmEntriesLoss();

// Writes "(" + short version + "-" + non-release number + "): " + message to
// the system log at the notice level; a blank message writes nothing.
void funWriteToConsole(const QString &message);

// Results of funCreateAppSuppFolder other than 0 and the errno of a failed
// creation.
enum SupportFolderCode : int {
    SupportFolderNoReference = 4000,          // no path for the folder could be formed
    SupportFolderCreationError = 5000,        // creation failed without an error code
    SupportFolderOtherError = 6000,           // any other unexpected failure
    SupportFolderNotAFolder = 7000,           // the name is taken by a file or a dangling link
    SupportFolderNoApplicationSupport = 8000, // no usable Application Support folder
};
// Finds or creates "VuvidozarO" in the Application Support folder and sets
// fApplSuppFolder; 0 on success. On failure fApplSuppFolder keeps its value.
int funCreateAppSuppFolder();
// Takes the per-user single-instance lock and keeps it for the life of the
// process: 0 when taken (or already held by this process), 1 otherwise.
int funCheckForMutex();

} // namespace modGeneral

namespace modGeneralGUI {
// The answer of the last message dialog, stored there by its caller.
extern clsMsgDialogResponse msgDialogButton;
}
