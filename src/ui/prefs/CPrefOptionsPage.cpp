/*
 * The Options page of Preferences maps four preferences onto controls. OnInitPage copies them from
 * the sheet's CPreferences, and OnKillActive copies them back. No control can hold an invalid
 * value, so the page can always be left.
 */
#include "ui/prefs/CPrefOptionsPage.h"

#include "ui/prefs/CPrefsDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CPrefOptionsPage::CPrefOptionsPage(CPrefsDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Options"), parent), m_sheet(sheet),
      m_averaging(new QCheckBox(QStringLiteral("GPS location averaging"), this)),
      m_voiceNotes(new QCheckBox(QStringLiteral("Default to voice notes"), this)),
      m_days(new QSpinBox(this)),
      m_nag(new QCheckBox(QStringLiteral("Enable TB \"nag\" alert"), this)) {
    // The field takes whole days from 1 to 30 and nothing else.
    m_days->setRange(1, 30);
    m_days->setAccessibleName(QStringLiteral("TB held too long, days"));
    auto* daysLabel = new QLabel(QStringLiteral("TB held too long:"), this);
    daysLabel->setBuddy(m_days);
    // Created without a parent; the layout is adopted when added to the page layout below.
    auto* days = new QHBoxLayout;
    days->addWidget(daysLabel);
    days->addWidget(m_days);
    days->addWidget(new QLabel(QStringLiteral("days"), this));
    days->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_averaging);
    layout->addWidget(m_voiceNotes);
    layout->addLayout(days);
    layout->addWidget(m_nag);
    layout->addStretch(1);
}

void CPrefOptionsPage::OnInitPage() {
    const CPreferences& prefs = m_sheet.Prefs();
    m_averaging->setChecked(prefs.m_gpsAveraging);
    m_voiceNotes->setChecked(prefs.m_autoVoiceNotes);
    // The spin box clamps to 1–30, so a stored 45 shows as 30 and a stored 0 as 1. OnKillActive
    // then writes the clamped value back.
    m_days->setValue(prefs.m_bugMaxDays);
    m_nag->setChecked(prefs.m_enableBugNag);
}

bool CPrefOptionsPage::OnKillActive() {
    CPreferences& prefs = m_sheet.Prefs();
    prefs.m_gpsAveraging = m_averaging->isChecked();
    prefs.m_autoVoiceNotes = m_voiceNotes->isChecked();
    prefs.m_bugMaxDays = m_days->value();
    prefs.m_enableBugNag = m_nag->isChecked();
    // Always true, because the checkboxes and the bounded spin box leave nothing to reject.
    return true;
}
