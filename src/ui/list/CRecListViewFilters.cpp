// The list window's filter and column editors: running them and bringing the list up to date.
#include "ui/list/CRecListView.h"

#include "ui/list/CEditColumnsDlg.h"
#include "ui/list/CFilterEditDlg.h"

void CRecListView::OnEditFilters() {
    {
        CFilterEditDlg editor(this);
        if (!editor.Run())
            return;
    }
    // The cached distances and bearings stay: they depend on the centre point alone, which the
    // filters do not change.
    Refilter();
}

void CRecListView::OnEditColumns() {
    {
        CEditColumnsDlg editor(this);
        if (!editor.Run())
            return;
    }
    // The remembered widths belonged to the old columns: every column is sized afresh (to its
    // contents, icon columns to their fixed width), also when the shown columns stayed the same,
    // and the new widths are remembered.
    m_columns.ForgetColumnWidths();
    const QString before = m_columns.Letters();
    BuildColumns();
    if (m_columns.Letters() == before)
        ApplyColumnWidths();
    SaveColumnWidths();
}
