/*
 * The Distance page edits two fields of the shared CFilterSettings: the maximum distance as digit
 * text, and the bearing filter as bits over the eight compass sectors. The controls are built once
 * from CFilterSettings::kSectors. LoadControls copies the settings into the controls and
 * SaveControls copies them back, converting between check boxes and bits with SectorChecked and
 * BitsFromChecks. OnInitPage renames the distance label for the current unit before loading.
 */
#include "ui/list/CFilterBearingPage.h"

#include "list/CFilterSettings.h"
#include "settings/CAppSettings.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CFilterBearingPage::CFilterBearingPage(CFilterSettings& filters, QWidget* parent)
    : CFilterPage(QStringLiteral("Distance"), filters, parent),
      m_distanceLabel(new QLabel(CFilterSettings::DistanceLabel(0), this)),
      m_distance(new CMenuEdit(this)) {
    m_distance->setMaxLength(CFilterSettings::kMaxDistanceLength);
    // The pattern [0-9]* allows only digits and also accepts empty text, which leaves no maximum
    // typed.
    m_distance->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_distance));
    m_distanceLabel->setBuddy(m_distance);
    m_distance->setAccessibleName(QStringLiteral("Max Distance"));

    auto* page = new QVBoxLayout(this);
    auto* distanceRow = new QHBoxLayout;
    distanceRow->addWidget(m_distanceLabel);
    distanceRow->addWidget(m_distance);
    distanceRow->addStretch(1);
    // Wide enough for five digits and a little room.
    m_distance->setFixedWidth(m_distance->fontMetrics().horizontalAdvance(QStringLiteral("0")) *
                                  (CFilterSettings::kMaxDistanceLength + 3) +
                              12);
    // The width set above is the digit advance times (maximum length + 3) plus 12 px. With 8-pixel
    // digits and a length of 5, that is 8 × 8 + 12 = 76 px.
    page->addLayout(distanceRow);

    auto* bearingLabel = new QLabel(QStringLiteral("Bearing:"), this);
    page->addSpacing(6);
    page->addWidget(bearingLabel);
    auto* compass = new QGridLayout;
    compass->setHorizontalSpacing(18);
    for (size_t i = 0; i < CFilterSettings::kSectors.size(); ++i) {
        const CFilterSettings::Sector& sector = CFilterSettings::kSectors[i];
        // Each sector's row and column place its box like a compass. Index i is the same sector
        // index that SectorChecked and BitsFromChecks use.
        m_sectors[i] = new QCheckBox(QLatin1String(sector.caption), this);
        compass->addWidget(m_sectors[i], sector.row, sector.column);
    }
    auto* compassRow = new QHBoxLayout;
    compassRow->addSpacing(12);
    compassRow->addLayout(compass);
    compassRow->addStretch(1);
    page->addLayout(compassRow);
    page->addStretch(1);
}

void CFilterBearingPage::OnInitPage() {
    m_distanceLabel->setText(CFilterSettings::DistanceLabel(CAppSettings::Global().m_distUnits));
    QString name = m_distanceLabel->text();
    name.chop(1); // the label without its colon names the field
    m_distance->setAccessibleName(name);
    LoadControls();
}

void CFilterBearingPage::LoadControls() {
    m_distance->setText(m_filters.m_maxDistance);
    // Box i is checked from sector i of m_bearingFilter.
    for (size_t i = 0; i < m_sectors.size(); ++i)
        m_sectors[i]->setChecked(CFilterSettings::SectorChecked(m_filters.m_bearingFilter, int(i)));
}

void CFilterBearingPage::SaveControls() {
    // The text is stored as typed, and it may be empty.
    m_filters.m_maxDistance = m_distance->text();
    std::array<bool, 8> checked{};
    for (size_t i = 0; i < m_sectors.size(); ++i)
        checked[i] = m_sectors[i]->isChecked();
    // BitsFromChecks packs the eight flags back into the filter in the same sector order.
    m_filters.m_bearingFilter = CFilterSettings::BitsFromChecks(checked);
}
