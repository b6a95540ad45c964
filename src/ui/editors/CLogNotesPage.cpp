/*
 * Keeps the Log page and the sheet's shared log editor in step. OnInitPage fills the notes and the
 * type list from the editor, and OnKillActive writes them back. The two slots copy each pick or
 * keystroke into the editor at once, so the other pages see it. ShowLogType and ShowWorkingLog
 * redisplay the editor's state after other pages change it. The m_filled flag keeps the
 * text-changed slot quiet while the page loads text itself, so only the user's typing can turn a
 * None log into a Note.
 */
#include "ui/editors/CLogNotesPage.h"

#include "ui/editors/CLogEditDlg.h"
#include "ui/framework/edit/CMenuTextEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

CLogNotesPage::CLogNotesPage(CLogEditDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Log"), parent), m_sheet(sheet),
      m_notes(new CMenuTextEdit(this)), m_type(new QComboBox(this)) {
    m_notes->SetExtended(true);
    m_notes->setAccessibleName(QStringLiteral("Log Notes"));
    // The entry index is the log type.
    m_type->addItems({QStringLiteral("None"), QStringLiteral("Note"), QStringLiteral("Found"),
                      QStringLiteral("Not Found")});
    m_type->setAccessibleName(QStringLiteral("Log Type"));

    auto* notesLabel = new QLabel(QStringLiteral("Log Notes:"), this);
    notesLabel->setBuddy(m_notes);
    auto* typeLabel = new QLabel(QStringLiteral("Log Type:"), this);
    typeLabel->setBuddy(m_type);
    auto* layout = new QGridLayout(this);
    layout->addWidget(notesLabel, 0, 0, 1, 2);
    layout->addWidget(m_notes, 1, 0, 1, 2);
    layout->addWidget(typeLabel, 2, 0);
    layout->addWidget(m_type, 2, 1);
    layout->setColumnStretch(1, 1);
    StretchControl(m_notes);

    connect(m_type, &QComboBox::activated, this, &CLogNotesPage::OnTypePicked);
    connect(m_notes, &QPlainTextEdit::textChanged, this, &CLogNotesPage::OnNotesChanged);
}

void CLogNotesPage::OnInitPage() {
    CLogEditor& editor = m_sheet.Editor();
    // Taken before the notes and type are read, so the page opens on the requested type.
    editor.TakeRequestedType();
    m_notes->SetText(editor.m_notes);
    ShowLogType();
    m_filled = true;
}

bool CLogNotesPage::OnKillActive() {
    CLogEditor& editor = m_sheet.Editor();
    editor.m_notes = m_notes->Text();
    // A type the list does not know (none shown) is kept as it is.
    if (m_type->currentIndex() >= 0)
        editor.m_type = m_type->currentIndex();
    return true;
}

void CLogNotesPage::ShowLogType() {
    const CLogEditor& editor = m_sheet.Editor();
    // An editor type outside the four entries, below 0 or above 3, selects no entry; OnKillActive
    // then leaves that type unchanged.
    m_type->setCurrentIndex(editor.m_type >= 0 && editor.m_type < m_type->count() ? editor.m_type
                                                                                  : -1);
    m_notes->SetCountsFind(editor.CountsFind());
}

void CLogNotesPage::ShowWorkingLog() {
    m_filled = false; // the text shown is the working text already: no typing to react to
    m_notes->SetText(m_sheet.Editor().m_notes);
    m_filled = true;
    ShowLogType();
}

void CLogNotesPage::OnTypePicked(int index) {
    CLogEditor& editor = m_sheet.Editor();
    // The combo index is the log type, so picking Found (index 2) stores 2 directly.
    editor.m_type = index;
    m_notes->SetCountsFind(editor.CountsFind());
}

void CLogNotesPage::OnNotesChanged() {
    if (!m_filled)
        return;
    CLogEditor& editor = m_sheet.Editor();
    editor.m_notes = m_notes->Text();
    // Only a None log reacts; after NotesTyped the type list is redrawn so any new type shows at
    // once.
    if (editor.m_type == CLogEditor::kNone) {
        editor.NotesTyped();
        ShowLogType();
    }
}
