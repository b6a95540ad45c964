/*
 * Runs the "Edit Record" sheet on a CRecEditor shared by its five pages, with a plug-in toolbar
 * added below them. Run reads the record into the editor and returns m_result. That is 2 unless OK
 * sets it to what Confirm returns, or a plug-in sets it. OK first pulls the active page into the
 * editor; a plug-in button stores the record before handing it to the plug-in manager.
 */
#include "ui/editors/CRecEditDlg.h"

#include "plugins/CPluginMgr.h"
#include "ui/editors/CRecCustomPage.h"
#include "ui/editors/CRecDescPage.h"
#include "ui/editors/CRecHintsPage.h"
#include "ui/editors/CRecInfo2Page.h"
#include "ui/editors/CRecInfoPage.h"
#include "ui/plugins/CRecordPluginBar.h"

#include <QVBoxLayout>

const QString CRecEditDlg::kHelpTopic = QStringLiteral("editing_records");

CRecEditDlg::CRecEditDlg(CCacheDb& db, CCacheRecord& record, bool untouchedNew, QWidget* parent)
    : CPropertySheetEx(QStringLiteral("Edit Record"), parent), m_editor(db, record, untouchedNew),
      m_info(new CRecInfoPage(m_editor)), m_info2(new CRecInfo2Page(m_editor)),
      m_desc(new CRecDescPage(m_editor)), m_hints(new CRecHintsPage(m_editor)),
      m_custom(new CRecCustomPage(m_editor)),
      m_toolbar(new CRecordPluginBar([this](int role) { RunPlugin(role); }, this)) {
    AddPage(m_info);
    AddPage(m_info2);
    AddPage(m_desc);
    AddPage(m_hints);
    AddPage(m_custom);
    SetHelpTopic(kHelpTopic);
    // The toolbar is added only when the sheet's layout is a QVBoxLayout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addWidget(m_toolbar);
    resize(420, 520);
}

CRecEditDlg::~CRecEditDlg() = default;

int CRecEditDlg::Run() {
    m_editor.ReadRecord();
    // Stays 2 when the sheet closes without OK, for example on Cancel.
    m_result = 2;
    DoModal();
    return m_result;
}

void CRecEditDlg::accept() {
    if (!UpdateActivePage())
        return;
    const int result = m_editor.Confirm();
    if (result == 0)
        return; // the save failed and was reported; the edits stay on the pages
    m_result = result;
    // Once true, m_stored stays true, including after a store made earlier for a plug-in.
    m_stored = m_stored || result == 1;
    EndSheet(QDialog::Accepted);
}

void CRecEditDlg::RunPlugin(int role) {
    // The plug-in works on the record as the pages show it, so it is stored first.
    if (!UpdateActivePage() || !m_editor.Store())
        return;
    m_stored = true;
    CPluginMgr& plugins = CPluginMgr::Global();
    plugins.ResetQueue();
    plugins.QueueRecord(m_editor.Record());
    plugins.Invoke(role);
    // A non-zero saved record ID closes the sheet with result 2; otherwise it stays open.
    if (plugins.GetSavedRecordId() != 0) {
        m_result = 2;
        EndSheet(QDialog::Rejected);
    }
}
