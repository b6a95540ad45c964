#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuEdit;
class CRecEditor;
class QCheckBox;
class QComboBox;

// The "Info2" page of "Edit Record": container, owner, difficulty, terrain and the disabled
// mark. A container that is not in the container types list is offered as an entry of its own,
// so that it shows and is kept unless the user picks another.
class CRecInfo2Page : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CRecInfo2Page(CRecEditor& editor, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;

    QComboBox* ContainerList() const { return m_container; }
    CMenuEdit* OwnerEdit() const { return m_owner; }
    CMenuEdit* DifficultyEdit() const { return m_diff; }
    CMenuEdit* TerrainEdit() const { return m_terr; }
    QCheckBox* DisabledCheck() const { return m_disabled; }

private:
    CRecEditor& m_editor;
    QComboBox* m_container;
    CMenuEdit* m_owner;
    CMenuEdit* m_diff;
    CMenuEdit* m_terr;
    QCheckBox* m_disabled;
};
