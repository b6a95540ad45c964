#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuEdit;
class CRecEditor;
class QCheckBox;
class QComboBox;

// The "Info" page of "Edit Record": name, waypoint ID, coordinates, the found and bookmarked
// marks, the category and the cache type.
class CRecInfoPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CRecInfoPage(CRecEditor& editor, QWidget* parent = nullptr);

    // Fills the category list (with "Unfiled") and the type list, then shows the record.
    void OnInitPage() override;
    // Takes the fields; coordinates that do not parse are refused with the coordinates message
    // and the focus in "Coords:".
    bool OnKillActive() override;

    CMenuEdit* NameEdit() const { return m_name; }
    CMenuEdit* WaypointEdit() const { return m_wpt; }
    CMenuEdit* CoordsEdit() const { return m_coords; }
    QCheckBox* FoundCheck() const { return m_found; }
    QCheckBox* BookmarkedCheck() const { return m_bookmarked; }
    QComboBox* CategoryList() const { return m_category; }
    QComboBox* TypeList() const { return m_type; }

private:
    CRecEditor& m_editor;
    CMenuEdit* m_name;
    CMenuEdit* m_wpt;
    CMenuEdit* m_coords;
    QCheckBox* m_found;
    QCheckBox* m_bookmarked;
    QComboBox* m_category;
    QComboBox* m_type;
};
