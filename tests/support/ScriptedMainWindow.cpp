#include "ScriptedMainWindow.h"

#include "data/clsCheckList.h"
#include "data/modAppSpecific.h"
#include "services/modNVPrefs.h"

#include <algorithm>

using namespace modAppSpecific;

ScriptedMainWindow::ScriptedMainWindow()
{
    installMainWindowOps(this);
}

ScriptedMainWindow::~ScriptedMainWindow()
{
    installMainWindowOps(nullptr);
}

int ScriptedMainWindow::funChecklistDirty()
{
    if (dirtyResult)
        return *dirtyResult;
    for (std::size_t i = 0; i < arryMasterListing.size(); ++i)
        if (isTicked(arryMasterListing[i]))
            return static_cast<int>(i);
    return -1;
}

bool ScriptedMainWindow::funPostArrayToGrid(int mode)
{
    posts << mode;
    if (mode == 1)
        std::reverse(arryMasterListing.begin(), arryMasterListing.end());
    ticksCounted = static_cast<int>(std::count_if(arryMasterListing.cbegin(), arryMasterListing.cend(), isTicked));
    strCurrentZone = modNVPrefs::funAccessPref(QStringLiteral("SelectedZone"));
    return postResult;
}

bool ScriptedMainWindow::funSetZonePopUpMenu(const QString &code)
{
    zoneSelections << code;
    return isKnownZoneCode(code);
}

int ScriptedMainWindow::funDisplayXMLChecklist_v2(clsCheckList &document)
{
    ++displays;
    displayedZone = document.strZoneCode;
    return display ? display(document) : 0;
}

void ScriptedMainWindow::setFileToSave(const QString &file)
{
    fileToSave = file;
}

void ScriptedMainWindow::clearCheckList()
{
    ++checkListClears;
}

int ScriptedMainWindow::intImageClicked()
{
    return imageClicked;
}

void ScriptedMainWindow::showPressedPicture(int well, const QString &picture, int restoreAfterMs)
{
    presses << Press{well, picture, restoreAfterMs};
}
