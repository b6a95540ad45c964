#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuEdit;
class CPrefsDlg;
class QCheckBox;
class QComboBox;
class QPushButton;

// The "List" page of "Preferences": the centre point (typed, or taken from a Mark Waypoint
// plug-in with "Acquire"), the distance unit and the list's display options.
class CPrefListPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CPrefListPage(CPrefsDlg& sheet, QWidget* parent = nullptr);

    void OnInitPage() override;
    // Takes the fields; a centre text that does not parse is refused with the coordinates
    // message and the focus in the field.
    bool OnKillActive() override;
    // "Acquire": the position of the Mark Waypoint plug-in becomes the centre point.
    void OnAcquire();

    CMenuEdit* CenterEdit() const { return m_center; }
    QPushButton* AcquireButton() const { return m_acquire; }
    QComboBox* UnitsList() const { return m_units; }
    QCheckBox* SaveColumnsCheck() const { return m_saveColumns; }
    QCheckBox* ShowUnitsCheck() const { return m_showUnits; }
    QCheckBox* SmallTextCheck() const { return m_smallText; }

private:
    void ShowValues();

    CPrefsDlg& m_sheet;
    CMenuEdit* m_center;
    QPushButton* m_acquire;
    QComboBox* m_units;
    QCheckBox* m_saveColumns;
    QCheckBox* m_showUnits;
    QCheckBox* m_smallText;
};
