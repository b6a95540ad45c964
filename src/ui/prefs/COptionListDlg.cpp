/*
 * Edits an option list through a COptionListEditor copy. Add, Edit, Delete and a double-click
 * change only the editor, each followed by Show to refill the list. Only accept calls Commit, so
 * Cancel leaves the list untouched. Button indexes 0, 1 and 2 follow the order of the captions
 * passed to the base.
 */
#include "ui/prefs/COptionListDlg.h"

#include "settings/COptionList.h"
#include "ui/framework/edit/CEditNameDlg.h"

#include <QListWidget>
#include <QPushButton>

COptionListDlg::COptionListDlg(COptionList& list, QWidget* parent)
    : CNameListDlg(
          QStringLiteral("Edit Option List"), list.Title() + QLatin1Char(':'), list.HelpTopic(),
          {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete")}, parent),
      m_editor(list) {
    connect(Button(0), &QPushButton::clicked, this, &COptionListDlg::OnAdd);
    connect(Button(1), &QPushButton::clicked, this, &COptionListDlg::OnEdit);
    connect(Button(2), &QPushButton::clicked, this, &COptionListDlg::OnDelete);
    connect(List(), &QListWidget::itemDoubleClicked, this, &COptionListDlg::OnEdit);
    // -1 fills the list with nothing selected.
    Show(-1);
}

bool COptionListDlg::Edit(COptionList& list, QWidget* parent) {
    COptionListDlg dialog(list, parent);
    return dialog.DoModal() == QDialog::Accepted;
}

void COptionListDlg::Show(int select) {
    // A row past the end gives value() an empty string, which selects nothing.
    ShowNames(m_editor.Entries(), select >= 0 ? m_editor.Entries().value(select) : QString());
}

void COptionListDlg::UpdateButtons() {
    const bool selected = SelectedRow() >= 0;
    // Edit and Delete need a selected row; Add is always available.
    Button(1)->setEnabled(selected);
    Button(2)->setEnabled(selected);
}

void COptionListDlg::OnAdd() {
    QString text;
    if (!CEditNameDlg::Run(text, this))
        return;
    // The row that Add returns is selected after the refill.
    Show(m_editor.Add(text));
}

void COptionListDlg::OnEdit() {
    const int row = SelectedRow();
    // The Edit button and a double-click both land here, so a missing selection is checked again.
    if (row < 0)
        return;
    QString text = m_editor.Entries().value(row);
    if (!CEditNameDlg::Run(text, this))
        return;
    // Rename returns the row to select, which may differ from `row`.
    Show(m_editor.Rename(row, text));
}

void COptionListDlg::OnDelete() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_editor.Remove(row);
    Show(-1);
}

void COptionListDlg::accept() {
    m_editor.Commit();
    CNameListDlg::accept();
}
