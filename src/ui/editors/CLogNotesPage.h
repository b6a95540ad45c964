#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CLogEditDlg;
class CMenuTextEdit;
class QComboBox;

// The "Log" page of "Edit Log Notes": the notes (with the extended Edit menu of the log
// templates) and the log type. Typing into the notes of a log of type None makes it a Note; the
// notes count a find for the template while the type is Found.
class CLogNotesPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CLogNotesPage(CLogEditDlg& sheet, QWidget* parent = nullptr);

    // Applies a requested log type, then shows the notes and the type.
    void OnInitPage() override;
    bool OnKillActive() override;
    // Shows the working log type.
    void ShowLogType();
    // Shows the working notes and log type (after a travel bug moved, for example).
    void ShowWorkingLog();

    CMenuTextEdit* NotesEdit() const { return m_notes; }
    QComboBox* TypeList() const { return m_type; }

private:
    void OnTypePicked(int index);
    void OnNotesChanged();

    CLogEditDlg& m_sheet;
    CMenuTextEdit* m_notes;
    QComboBox* m_type;
    bool m_filled = false;
};
