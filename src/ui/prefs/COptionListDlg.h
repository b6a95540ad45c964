#pragma once

#include "settings/COptionListEditor.h"
#include "ui/framework/CNameListDlg.h"

class COptionList;

// "Edit Option List": the entries of one option list (cache types, container types or website
// user IDs) with "Add", "Edit" and "Delete"; OK stores them, Cancel changes nothing.
class COptionListDlg : public CNameListDlg {
    Q_OBJECT
public:
    explicit COptionListDlg(COptionList& list, QWidget* parent = nullptr);

    // Runs the editor on the list; true when it was confirmed and stored.
    static bool Edit(COptionList& list, QWidget* parent = nullptr);

    void OnAdd();
    void OnEdit();
    void OnDelete();

public slots:
    void accept() override;

protected:
    void UpdateButtons() override;

private:
    void Show(int select);

    COptionListEditor m_editor;
};
