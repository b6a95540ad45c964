#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CPrefsDlg;
class QCheckBox;
class QSpinBox;

// The "Options" page of "Preferences": position averaging, the voice notes default and the travel
// bug reminder.
class CPrefOptionsPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CPrefOptionsPage(CPrefsDlg& sheet, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;

    QCheckBox* AveragingCheck() const { return m_averaging; }
    QCheckBox* VoiceNotesCheck() const { return m_voiceNotes; }
    QSpinBox* DaysField() const { return m_days; }
    QCheckBox* NagCheck() const { return m_nag; }

private:
    CPrefsDlg& m_sheet;
    QCheckBox* m_averaging;
    QCheckBox* m_voiceNotes;
    QSpinBox* m_days;
    QCheckBox* m_nag;
};
