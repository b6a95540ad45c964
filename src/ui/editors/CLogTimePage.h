#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CLogEditDlg;
class QLabel;
class QPushButton;

// The "Time" page of "Edit Log Notes": the start and end of the hunt, each shown as text ("No
// Time Set" when none) with "Set" (the time dialog) and "Clear".
class CLogTimePage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CLogTimePage(CLogEditDlg& sheet, QWidget* parent = nullptr);

    void OnInitPage() override;
    // "Set" next to "Start:" (`end` false) or "End:" (`end` true).
    void OnSet(bool end);
    // "Clear" next to "Start:" or "End:".
    void OnClear(bool end);
    // Shows both times again.
    void ShowTimes();

    QLabel* TimeText(bool end) const { return end ? m_endText : m_startText; }
    QPushButton* SetButton(bool end) const { return end ? m_setEnd : m_setStart; }
    QPushButton* ClearButton(bool end) const { return end ? m_clearEnd : m_clearStart; }

private:
    CLogEditDlg& m_sheet;
    QLabel* m_startText;
    QLabel* m_endText;
    QPushButton* m_setStart;
    QPushButton* m_clearStart;
    QPushButton* m_setEnd;
    QPushButton* m_clearEnd;
};
