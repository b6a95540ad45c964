#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CMenuTextEdit;
class CRecEditor;

// The "Desc" page of "Edit Record": the description, growing with the page.
class CRecDescPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CRecDescPage(CRecEditor& editor, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnKillActive() override;

    CMenuTextEdit* DescriptionEdit() const { return m_descr; }

private:
    CRecEditor& m_editor;
    CMenuTextEdit* m_descr;
};
