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

void funWriteToConsole(const QString &message);
int funCreateAppSuppFolder();
int funCheckForMutex();

} // namespace modGeneral

namespace modGeneralGUI {
// The answer of the last message dialog, stored there by its caller.
extern clsMsgDialogResponse msgDialogButton;
}
