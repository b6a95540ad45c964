#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuEdit;
class CRecEditor;

// The "Custom" page of "Edit Record": the three custom fields.
class CRecCustomPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CRecCustomPage(CRecEditor& editor, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;

    CMenuEdit* CustomEdit(int index) const { return m_custom[index]; }

private:
    CRecEditor& m_editor;
    CMenuEdit* m_custom[3];
};
