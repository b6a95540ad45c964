/*
 * The filter editor sheet holds one CFilterSettings copy that its three pages edit by reference.
 * Run reloads the copy from the global settings, shows the sheet, and writes the copy back only
 * when the sheet is accepted, so any other ending leaves the global settings as they were. Reset
 * restores the copy's defaults and reloads the controls of the active page only.
 */
#include "ui/list/CFilterEditDlg.h"

#include "settings/CAppSettings.h"
#include "ui/list/CFilterBearingPage.h"
#include "ui/list/CFilterInfoPage.h"
#include "ui/list/CFilterMiscPage.h"

#include <QPushButton>

const QString CFilterEditDlg::kHelpTopic = QStringLiteral("editing_list_filters");
const QString CFilterEditDlg::kLastPageKey = QStringLiteral("FilterEditor");

CFilterEditDlg::CFilterEditDlg(QWidget* parent)
    : CPropertySheetEx(QStringLiteral("Edit List Filters"), parent),
      m_filters(CFilterSettings::FromSettings(CAppSettings::Global())),
      m_bearing(new CFilterBearingPage(m_filters)), m_info(new CFilterInfoPage(m_filters)),
      m_misc(new CFilterMiscPage(m_filters)) {
    AddPage(m_bearing);
    AddPage(m_info);
    AddPage(m_misc);
    SetLastPageKey(kLastPageKey);
    m_reset = AddCommandButton(kResetCommand, QStringLiteral("Reset"));
    SetHelpTopic(kHelpTopic);
}

CFilterEditDlg::~CFilterEditDlg() = default;

bool CFilterEditDlg::Run() {
    // Reloading here makes each Run start from the stored settings, not from the edits of an
    // earlier cancelled run.
    m_filters = CFilterSettings::FromSettings(CAppSettings::Global());
    if (DoModal() != QDialog::Accepted)
        return false;
    // The edited copy reaches the global settings only here, after acceptance.
    m_filters.Apply(CAppSettings::Global());
    return true;
}

void CFilterEditDlg::OnCommand(int command) {
    if (command != kResetCommand)
        return;
    m_filters.Reset();
    // When the active page is not a CFilterPage, the cast gives null and no controls are reloaded.
    if (auto* page = qobject_cast<CFilterPage*>(ActivePage()))
        page->LoadControls();
}
