#pragma once

#include "ui/framework/CNameListDlg.h"

class QCheckBox;

// "Select Database": every database with "New", "Rename" and "Delete", and the two choices
// "Clear list filters" and "Select database on startup". OK makes the selected database current
// ("Default" when none is selected); Cancel changes no setting, but what was created, renamed or
// deleted stays so.
class CSelectDatabaseDlg : public CNameListDlg {
    Q_OBJECT
public:
    explicit CSelectDatabaseDlg(QWidget* parent = nullptr);

    QCheckBox* ClearFiltersCheck() const { return m_clearFilters; }
    QCheckBox* SelectOnStartupCheck() const { return m_selectOnStartup; }

    void OnNew();
    void OnRename();
    void OnDelete();

public slots:
    void accept() override;

protected:
    void UpdateButtons() override;

private:
    QCheckBox* m_clearFilters;
    QCheckBox* m_selectOnStartup;
};
