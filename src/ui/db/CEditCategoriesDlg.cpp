/*
 * Connects the list dialog's three buttons to the category editor. Each action asks for a name or
 * a confirmation, then changes the editor's working names and redraws the list. After New or
 * Rename, the resulting name is selected.
 */
#include "ui/db/CEditCategoriesDlg.h"

#include "ui/framework/edit/CEditNameDlg.h"

#include <QPushButton>

CEditCategoriesDlg::CEditCategoriesDlg(CCacheDb& db, QWidget* parent)
    : CNameListDlg(QStringLiteral("Edit Categories"), QStringLiteral("Item Categories:"),
                   QStringLiteral("editing_categories"),
                   {QStringLiteral("New"), QStringLiteral("Delete"), QStringLiteral("Rename")},
                   parent),
      m_editor(db) {
    // The button indices follow the caption order given to the base class: 0 New, 1 Delete, 2
    // Rename.
    connect(Button(0), &QPushButton::clicked, this, &CEditCategoriesDlg::OnNew);
    connect(Button(1), &QPushButton::clicked, this, &CEditCategoriesDlg::OnDelete);
    connect(Button(2), &QPushButton::clicked, this, &CEditCategoriesDlg::OnRename);
    ShowNames(m_editor.Names());
}

bool CEditCategoriesDlg::Run() {
    DoModal();
    // Close runs however the dialog ended, OK or Cancel, and its result is what Run returns.
    return m_editor.Close();
}

void CEditCategoriesDlg::UpdateButtons() {
    const bool selected = SelectedRow() >= 0;
    // New depends on whether the editor can take another name, not on the selection.
    Button(0)->setEnabled(m_editor.CanAdd());
    Button(1)->setEnabled(selected);
    Button(2)->setEnabled(selected);
}

void CEditCategoriesDlg::OnNew() {
    QString name;
    // If the name dialog is cancelled or the editor refuses the name, the shown list stays as it
    // was.
    if (!CEditNameDlg::Run(name, this) || !m_editor.Add(name))
        return;
    ShowNames(m_editor.Names(), name);
}

void CEditCategoriesDlg::OnDelete() {
    const QString name = SelectedName();
    // An empty name means no row is selected.
    if (name.isEmpty() || !m_editor.AskAndDelete(name))
        return;
    ShowNames(m_editor.Names());
}

void CEditCategoriesDlg::OnRename() {
    const QString oldName = SelectedName();
    if (oldName.isEmpty())
        return;
    QString name = oldName;
    // An unchanged name stops here, before the editor is asked to rename.
    if (!CEditNameDlg::Run(name, this) || name == oldName || !m_editor.Rename(oldName, name))
        return;
    ShowNames(m_editor.Names(), name);
}
