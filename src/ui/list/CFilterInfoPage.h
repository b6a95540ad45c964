#pragma once

#include "ui/list/CFilterPage.h"

class CMenuEdit;
class QComboBox;

// The "Info" page of the filter editor: the record type and container, each chosen from its
// option list or left empty for any, and the difficulty and terrain ranges (at most 4
// characters per bound, taken as typed).
class CFilterInfoPage : public CFilterPage {
    Q_OBJECT
public:
    explicit CFilterInfoPage(CFilterSettings& filters, QWidget* parent = nullptr);

    // Fills the lists: the empty text, then the entries of the cache type or container type
    // list, sorted; then shows the filters.
    void OnInitPage() override;
    // A stored type or container is selected by its text without regard to letter case; one
    // that is not in the list selects the empty entry.
    void LoadControls() override;
    void SaveControls() override;

    QComboBox* TypeList() const { return m_type; }
    QComboBox* ContainerList() const { return m_container; }
    CMenuEdit* MinDiffEdit() const { return m_minDiff; }
    CMenuEdit* MaxDiffEdit() const { return m_maxDiff; }
    CMenuEdit* MinTerrEdit() const { return m_minTerr; }
    CMenuEdit* MaxTerrEdit() const { return m_maxTerr; }

private:
    QComboBox* m_type;
    QComboBox* m_container;
    CMenuEdit* m_minDiff;
    CMenuEdit* m_maxDiff;
    CMenuEdit* m_minTerr;
    CMenuEdit* m_maxTerr;
};
