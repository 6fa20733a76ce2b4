// The update check: starting the download, the socket's two outcomes and
// the evaluation of the update information.

#include "mainwindow/modAppSpecific_Updates.h"
#include "mainwindow/winMainEntry.h"

#include "data/modAppSpecific.h"
#include "dialogs/diaUpdateChoice.h"
#include "services/AppVersion.h"
#include "services/HttpFileDownload.h"
#include "services/UiServices.h"
#include "services/UpdateInformation.h"
#include "services/modGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryFile>
#include <stdexcept>

namespace {

const QString UpdateFileName = QStringLiteral("pqvcaver.txt");

void report(const QString &message, int icon = 2, const QString &title = QStringLiteral("Unexpected Error"))
{
    modGeneralGUI::msgDialogButton = modGeneral::funManageMessage(true, false, false, QString(), icon, message, title,
                                                                  QStringLiteral("Ok"), QStringLiteral(" "),
                                                                  QStringLiteral(" "));
}

} // namespace

namespace modAppSpecific {

void funCheckForUpdates()
{
    try {
        fUpdateTxtFile.clear();
        // Kept on disk: the evaluation opens it again after the download.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/rerododod-update-XXXXXX.txt"));
        file.setAutoRemove(false);
        if (!file.open()) {
            report(QStringLiteral("The Update Information File Could Not Be Written."));
            return;
        }
        fUpdateTxtFile = file.fileName();
        file.close();
        const QUrl url = ui().updateServerUrl().resolved(QUrl(QStringLiteral("/") + UpdateFileName));
        if (!url.isValid() || url.scheme().isEmpty())
            throw std::runtime_error("no update server address");
        winMainEntry::instance().scktGetFile()->get(url, fUpdateTxtFile, ui().httpTimeoutMs());
    } catch (...) {
        fUpdateTxtFile.clear();
        report(QStringLiteral("Error: Could not retrieve update information."));
    }
}

} // namespace modAppSpecific

void winMainEntry::timUpdates_Action()
{
    bIsAManualUpdate = false;
    modAppSpecific::funCheckForUpdates();
}

void winMainEntry::scktGetFile_Error(int code)
{
    report(QStringLiteral("An Error Occurred While Retrieving Update Information. (") + QString::number(code)
           + QStringLiteral(")"));
}

void winMainEntry::scktGetFile_DownloadComplete(const QString &, int status, const QString &file)
{
    if (file.isEmpty())
        report(QStringLiteral("Error: The update file was Nil."));
    else if (!QFileInfo::exists(file))
        report(QStringLiteral("Error: The update file was missing."));
    else if (status == 200)
        funProcessUpdateFile(file);
    else
        report(QStringLiteral("Error: An unexpected response code was recieved: (") + QString::number(status)
               + QStringLiteral(")"));
}

void winMainEntry::funProcessUpdateFile(const QString &file)
{
    using UpdateInformation::Offer;
    const bool manual = bIsAManualUpdate;
    bIsAManualUpdate = false;
    try {
        if (file.isEmpty()) {
            report(QStringLiteral("Error: The update file was unexpectedly nil."));
            return;
        }
        if (!QFileInfo::exists(file)) {
            report(QStringLiteral("Error: The update file did not exist."));
            return;
        }
        QFile in(modAppSpecific::fUpdateTxtFile);
        if (!in.open(QIODevice::ReadOnly)) {
            report(QStringLiteral("Error: The update file could not be opened."));
            return;
        }
        // The download is capped already; the file is read no further either.
        const QStringList lines = UpdateInformation::readLines(in.read(HttpFileDownload::MaxBodyBytes));
        in.close();
        const qint64 installed = UpdateInformation::installedVersionNumber(
            AppVersion::major, AppVersion::minor, AppVersion::maintenance, AppVersion::nonRelease);
        QString text;
        switch (UpdateInformation::evaluate(lines, installed, modAppSpecific::strDBEdition)) {
        case Offer::NoLines:
            report(QStringLiteral("The update file was empty.  Please notify Norvique Software."), 1);
            return;
        case Offer::NoProgramLine:
            if (manual)
                report(QStringLiteral("No update information was available for this operating system"), 1,
                       QStringLiteral("No Information Available"));
            return;
        case Offer::Invalid:
            report(QStringLiteral("Error: Data in the update file was invalid."));
            return;
        case Offer::NothingNewer:
            if (manual)
                report(QStringLiteral("Your installed version of Rerododod is up to date!"), 0,
                       QStringLiteral("No Updates Available"));
            return;
        case Offer::ProgramAndData:
            text = QStringLiteral(
                "A newer version of Rerododod is available for download from the Norvique Software web site. The new "
                "version will update both the Rerododod application and the Checklist file. Would you like to visit "
                "the Norvique Software web site and download the update?");
            break;
        case Offer::DataOnly:
            text = QStringLiteral(
                "An update to Rerododod's Checklist file is available for download from the Norvique Software web "
                "site. Would you like to visit the Norvique Software web site and download the update?");
            break;
        case Offer::ProgramOnly:
            text = QStringLiteral(
                "A newer version of the Rerododod application is available for download from the Norvique Software "
                "web site. The update does not update the Checklist file, however. Would you like to visit the "
                "Norvique Software web site and download the update?");
            break;
        }
        diaUpdateChoice &dialog = diaUpdateChoice::instance();
        dialog.lblMainMsg()->setText(text);
        dialog.show();
    } catch (...) {
        report(QStringLiteral("Error: An unexpected error occurred while evaluating the available updates."));
    }
}
