/*
 * Builds the Preferences sheet from five pages that share one CPreferences copy, read from the
 * global settings at construction. Run shows the sheet modally. Only on OK does it compare that
 * copy against the stored settings and then write it back, so the centre and font flags reflect
 * what OK changed.
 */
#include "ui/prefs/CPrefsDlg.h"

#include "settings/CAppSettings.h"
#include "ui/prefs/CPrefActionsPage.h"
#include "ui/prefs/CPrefListPage.h"
#include "ui/prefs/CPrefOptionsPage.h"
#include "ui/prefs/CPrefPluginPage.h"
#include "util/CUserInterface.h"

const QString CPrefsDlg::kHelpTopic = QStringLiteral("preferences");
const QString CPrefsDlg::kRestartQuestion = QStringLiteral(
    "Quarrybook must be restarted for list font changes to take effect.\n\nExit now?");

CPrefsDlg::CPrefsDlg(CCacheDb* db, QWidget* parent)
    : CPropertySheetEx(QStringLiteral("Preferences"), parent), m_db(db),
      m_list(new CPrefListPage(*this)), m_options(new CPrefOptionsPage(*this)),
      m_found(new CPrefActionsPage(*this, true)), m_notFound(new CPrefActionsPage(*this, false)),
      m_plugins(new CPrefPluginPage(*this)) {
    m_prefs.Read(CAppSettings::Global());
    AddPage(m_list);
    AddPage(m_options);
    AddPage(m_found);
    AddPage(m_notFound);
    AddPage(m_plugins);
    SetLastPageKey(QStringLiteral("Preferences"));
    SetHelpTopic(kHelpTopic);
    resize(420, 440);
}

CPrefsDlg::~CPrefsDlg() = default;

void CPrefsDlg::showEvent(QShowEvent* event) {
    CPropertySheetEx::showEvent(event);
    // Found and DNF are the same page class, so their tab captions are set here by index; 2 and 3
    // follow the AddPage order in the constructor.
    SetTabCaption(2, QStringLiteral("Found"));
    SetTabCaption(3, QStringLiteral("DNF"));
}

int CPrefsDlg::Run() {
    const int result = DoModal();
    if (result != QDialog::Accepted)
        return result;
    CAppSettings& settings = CAppSettings::Global();
    // Both comparisons must come before Write, because after it the settings already equal the
    // copy and no change would be seen.
    m_centerChanged = m_prefs.CenterChanged(settings);
    if (m_prefs.SmallFontChanged(settings))
        m_exitRequested = ShowMessage(kRestartQuestion, MsgIcon::Information, MsgButtons::YesNo) ==
                          MsgAnswer::Yes;
    m_prefs.Write(settings);
    return result;
}
