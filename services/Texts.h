#pragma once
// User texts that several places show. Each is kept exactly as the user sees
// it: double blanks, trailing blanks and spelling included. A text shown in
// one place only stays where it is used.

#include <QString>

namespace Texts {

// Captions and titles of the message dialog.
inline const QString Ok = QStringLiteral("Ok");
inline const QString Cancel = QStringLiteral("Cancel");
// Caption of a button the message dialog does not show.
inline const QString HiddenCaption = QStringLiteral(" ");
inline const QString UnexpectedError = QStringLiteral("Unexpected Error");
inline const QString PleaseConfirmChoice = QStringLiteral("Please Confirm Choice");
inline const QString YouCannotUndoThis = QStringLiteral("You cannot undo this.");

// The confirmation before an action that drops the ticked species.
inline const QString EntriesWillBeLost =
    QStringLiteral("You have entries on your checklist.  This action will cause your entries to be lost. ")
    + QChar(0x0D) + QStringLiteral("Would you like to continue?  Click Cancel to keep your entries.");

// Sorting from the menus, the contextual menu and the preferences dialog.
inline const QString ErrorResortingListing = QStringLiteral("Error:  An error occurred resorting the listing.");
inline const QString ErrorPostingListing = QStringLiteral("Error:  An error occurred posting the listing.");

// Opening a checklist file from the File menu and the contextual menu.
inline const QString SelectSavedChecklist = QStringLiteral("Select Saved Checklist");
inline const QString ErrorFileCouldNotBeOpened = QStringLiteral(
    "Error:  The file could not be opened.  It could be corrupt, not really a Rerododod Checklist, "
    "or may already be in use by another application.");

// Refilling a zone popup in the main and the custom checklist window.
inline const QString ErrorUpdatingZoneMenu = QStringLiteral("Error: Could not update the Zone selection menu .");

// Heading of the species column of both species lists.
inline const QString SpeciesHeading = QStringLiteral("Species");

} // namespace Texts
