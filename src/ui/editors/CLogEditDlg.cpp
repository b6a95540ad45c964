#include "ui/editors/CLogEditDlg.h"

#include "settings/CAppSettings.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/editors/CLogTimePage.h"
#include "ui/editors/CLogVoicePage.h"
#include "ui/travelbugs/CLogBugsPage.h"

const QString CLogEditDlg::kHelpTopic = QStringLiteral("editing_cache_notes");

CLogEditDlg::CLogEditDlg(CCacheDb& db, CCacheRecord& record, int requestedType, QWidget* parent)
    : CPropertySheetEx(QStringLiteral("Edit Log Notes"), parent),
      m_editor(db, record, requestedType), m_notes(new CLogNotesPage(*this)),
      m_time(new CLogTimePage(*this)),
      m_bugs(new CLogBugsPage(m_editor, [this] { m_notes->ShowWorkingLog(); })),
      m_voice(new CLogVoicePage(*this)) {
    AddPage(m_notes);
    AddPage(m_time);
    AddPage(m_bugs);
    AddPage(m_voice);
    SetHelpTopic(kHelpTopic);
    resize(420, 480);
}

CLogEditDlg::~CLogEditDlg() = default;

int CLogEditDlg::Run() {
    m_editor.Begin();
    // "Default to voice notes": the sheet opens on the Voice tab.
    if (CAppSettings::Global().m_autoVoiceNotes) {
        for (int index = 0; index < PageCount(); ++index) {
            if (TabCaption(index) == QStringLiteral("Voice"))
                SetActivePage(index);
        }
    }
    m_result = 0;
    const int sheetResult = DoModal();
    if (m_result == 1)
        return 1;
    return m_editor.FinishCancelled(sheetResult);
}

void CLogEditDlg::ShowLogType() {
    m_notes->ShowLogType();
}

void CLogEditDlg::accept() {
    if (!UpdateActivePage())
        return;
    // The question before a None log clears everything belongs to the Log and Time tabs; the
    // other tabs confirm directly.
    const bool logOrTime = ActivePage() == m_notes || ActivePage() == m_time;
    if (logOrTime && !m_editor.ConfirmNoneLog()) {
        // Answered No: the log stays, as a Note.
        ShowLogType();
        return;
    }
    if (m_editor.StoreOnOk() == 0)
        return; // reported; the edits stay on the pages
    m_result = 1;
    EndSheet(QDialog::Accepted);
}
