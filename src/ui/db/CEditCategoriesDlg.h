#pragma once

#include "db/CCategoryEditor.h"
#include "ui/framework/CNameListDlg.h"

class CCacheDb;

// "Edit Categories": the named categories of a database with "New", "Delete" and "Rename". The
// categories are written once when the dialog closes, by OK or Cancel alike, when anything
// changed.
class CEditCategoriesDlg : public CNameListDlg {
    Q_OBJECT
public:
    explicit CEditCategoriesDlg(CCacheDb& db, QWidget* parent = nullptr);

    // Runs the dialog; true when a category was added, renamed or deleted.
    bool Run();

    void OnNew();
    void OnDelete();
    void OnRename();

protected:
    void UpdateButtons() override;

private:
    CCategoryEditor m_editor;
};
