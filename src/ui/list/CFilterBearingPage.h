#pragma once

#include "ui/list/CFilterPage.h"

#include <array>

class CMenuEdit;
class QCheckBox;
class QLabel;

// The "Distance" page of the filter editor: the maximum distance in the current unit (digits
// only, at most 5) and the eight compass sectors as check boxes laid out as a compass.
class CFilterBearingPage : public CFilterPage {
    Q_OBJECT
public:
    explicit CFilterBearingPage(CFilterSettings& filters, QWidget* parent = nullptr);

    // Names the current distance unit in the label, then shows the filters.
    void OnInitPage() override;
    void LoadControls() override;
    void SaveControls() override;

    QLabel* DistanceLabel() const { return m_distanceLabel; }
    CMenuEdit* DistanceEdit() const { return m_distance; }
    // The box of a sector, in the order of CFilterSettings::kSectors (NW, N, NE, W, E, SW, S, SE).
    QCheckBox* SectorCheck(int sector) const { return m_sectors.at(size_t(sector)); }

private:
    QLabel* m_distanceLabel;
    CMenuEdit* m_distance;
    std::array<QCheckBox*, 8> m_sectors{};
};
