#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuEdit;
class CPrefsDlg;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// The "Found" and "DNF" pages of "Preferences": what a new find, or a new non-find, does to the
// record: move it to a category, mark it found and set the hunt's end time; the Found page also
// holds the find counter of the log template. A configured category that the open database lacks
// shows as "Unfiled" with "Change category:" cleared, and is stored so on OK.
class CPrefActionsPage : public CPropertyPageEx {
    Q_OBJECT
public:
    CPrefActionsPage(CPrefsDlg& sheet, bool foundMode, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;

    QGroupBox* Group() const { return m_group; }
    QCheckBox* ChangeCategoryCheck() const { return m_change; }
    QComboBox* CategoryList() const { return m_category; }
    QCheckBox* MarkFoundCheck() const { return m_markFound; }
    QCheckBox* SetTimeCheck() const { return m_setTime; }
    CMenuEdit* CounterEdit() const { return m_counter; }

private:
    CPrefsDlg& m_sheet;
    bool m_foundMode;
    QGroupBox* m_group;
    QCheckBox* m_change;
    QComboBox* m_category;
    QCheckBox* m_markFound;
    QCheckBox* m_setTime;
    QLabel* m_counterLabel;
    CMenuEdit* m_counter;
};
