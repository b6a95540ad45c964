/*
 * The List page of Preferences edits the centre point, the distance unit and three display flags
 * in the sheet's CPreferences. ShowValues copies the preferences into the controls, and
 * OnKillActive parses and copies them back, refusing to leave on unreadable coordinates. Acquire
 * first stores the page through OnKillActive, then asks the Mark Waypoint plug-in for a position
 * and refreshes the controls.
 */
#include "ui/prefs/CPrefListPage.h"

#include "plugins/CPluginMgr.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/prefs/CPrefsDlg.h"
#include "util/CUserInterface.h"
#include "util/Coordinates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CPrefListPage::CPrefListPage(CPrefsDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("List"), parent), m_sheet(sheet),
      m_center(new CMenuEdit(this)), m_acquire(new QPushButton(QStringLiteral("Acquire"), this)),
      m_units(new QComboBox(this)),
      m_saveColumns(new QCheckBox(QStringLiteral("Save column width changes"), this)),
      m_showUnits(new QCheckBox(QStringLiteral("Show distance units"), this)),
      m_smallText(new QCheckBox(QStringLiteral("Use small text"), this)) {
    auto* centerLabel =
        new QLabel(QStringLiteral("Center Point (for distance and bearing calculations):"), this);
    centerLabel->setWordWrap(true);
    centerLabel->setBuddy(m_center);
    m_center->setAccessibleName(QStringLiteral("Center Point"));
    // The row index is the stored unit: 0 kilometers, 1 nautical miles, 2 statute miles.
    // Reordering these items changes the meaning of saved values.
    m_units->addItems({QStringLiteral("kilometers"), QStringLiteral("nautical miles"),
                       QStringLiteral("statute miles")});
    auto* unitsLabel = new QLabel(QStringLiteral("Distance units:"), this);
    unitsLabel->setBuddy(m_units);
    m_units->setAccessibleName(QStringLiteral("Distance units"));
    // Keeps Acquire from becoming the default button when focused, so Enter does not start a
    // plug-in.
    m_acquire->setAutoDefault(false);
    // Small text is offered only on screens of more than 130 dots per inch.
    m_smallText->setVisible(ScreenDpiX() > 130);

    auto* layout = new QGridLayout(this);
    layout->addWidget(centerLabel, 0, 0, 1, 2);
    layout->addWidget(m_center, 1, 0);
    layout->addWidget(m_acquire, 1, 1);
    layout->addWidget(unitsLabel, 2, 0, 1, 2);
    layout->addWidget(m_units, 3, 0);
    layout->addWidget(m_saveColumns, 4, 0, 1, 2);
    layout->addWidget(m_showUnits, 5, 0, 1, 2);
    layout->addWidget(m_smallText, 6, 0, 1, 2);
    // Empty row 7 takes the spare height, keeping the controls at the top; column 0 takes the
    // spare width.
    layout->setRowStretch(7, 1);
    layout->setColumnStretch(0, 1);

    connect(m_acquire, &QPushButton::clicked, this, &CPrefListPage::OnAcquire);
}

void CPrefListPage::OnInitPage() {
    // Acquire is enabled only while a plug-in has the Mark Waypoint role, checked each time the
    // page is set up.
    m_acquire->setEnabled(CPluginMgr::Global().CountForRole(kRoleMarkWaypoint) > 0);
    ShowValues();
}

void CPrefListPage::ShowValues() {
    const CPreferences& prefs = m_sheet.Prefs();
    m_center->setText(FormatCoordinates(prefs.m_centerLat, prefs.m_centerLon));
    m_units->setCurrentIndex(prefs.m_distUnits);
    m_saveColumns->setChecked(prefs.m_saveColumns);
    m_showUnits->setChecked(prefs.m_showDistUnits);
    m_smallText->setChecked(prefs.m_useSmallFont);
}

bool CPrefListPage::OnKillActive() {
    CPreferences& prefs = m_sheet.Prefs();
    double lat = 0;
    double lon = 0;
    // On failure, nothing is stored, not even the fields that did parse, because the return comes
    // before any assignment.
    if (!ParseCoordinates(m_center->text(), lat, lon)) {
        ShowWarning(kInvalidCoordinatesMessage);
        m_center->setFocus();
        m_center->selectAll();
        return false;
    }
    prefs.m_centerLat = lat;
    prefs.m_centerLon = lon;
    prefs.m_distUnits = m_units->currentIndex();
    prefs.m_saveColumns = m_saveColumns->isChecked();
    prefs.m_showDistUnits = m_showUnits->isChecked();
    prefs.m_useSmallFont = m_smallText->isChecked();
    return true;
}

void CPrefListPage::OnAcquire() {
    // Storing first keeps typed edits from being lost when ShowValues later overwrites the
    // controls. A bad centre point stops Acquire with the warning.
    if (!OnKillActive())
        return;
    CPluginMgr& plugins = CPluginMgr::Global();
    plugins.ResetQueue();
    // A zero result from Invoke leaves the centre point and the controls as they are.
    if (plugins.Invoke(kRoleMarkWaypoint) == 0)
        return;
    CPreferences& prefs = m_sheet.Prefs();
    // The plug-in's position goes straight into the preferences, and ShowValues then displays it.
    plugins.GetCoordinates(prefs.m_centerLat, prefs.m_centerLon);
    ShowValues();
}
