/*
 * Shows the databases with New, Rename and Delete and two option boxes, preselecting the database
 * named in the settings. New and Rename first change the database through CDatabaseChoice, and
 * only then rebuild the shown names locally with NamesWith instead of reading them again. Delete
 * removes the row itself. OK passes the selected name and both boxes on to Confirm.
 */
#include "ui/db/CSelectDatabaseDlg.h"

#include "db/CCacheDbManager.h"
#include "db/CDatabaseChoice.h"
#include "settings/CAppSettings.h"
#include "ui/framework/edit/CEditNameDlg.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

CSelectDatabaseDlg::CSelectDatabaseDlg(QWidget* parent)
    : CNameListDlg(QStringLiteral("Select Database"), QStringLiteral("Databases:"),
                   QStringLiteral("multi_db"),
                   {QStringLiteral("New"), QStringLiteral("Rename"), QStringLiteral("Delete")},
                   parent),
      m_clearFilters(new QCheckBox(QStringLiteral("Clear list filters"), this)),
      m_selectOnStartup(new QCheckBox(QStringLiteral("Select database on startup"), this)) {
    AddControl(m_clearFilters);
    AddControl(m_selectOnStartup);
    // The button order here is 0 New, 1 Rename, 2 Delete, which differs from the category dialog.
    connect(Button(0), &QPushButton::clicked, this, &CSelectDatabaseDlg::OnNew);
    connect(Button(1), &QPushButton::clicked, this, &CSelectDatabaseDlg::OnRename);
    connect(Button(2), &QPushButton::clicked, this, &CSelectDatabaseDlg::OnDelete);

    const CAppSettings& settings = CAppSettings::Global();
    const QStringList names = CDatabaseChoice::Names();
    QString current;
    // The current database as the folder names it (the setting keeps the name as typed).
    const QString wanted = CCacheDbManager::NormalizeName(settings.m_database);
    // Names are matched without regard to case. If several match, the last one wins. If none
    // matches, nothing is preselected.
    for (const QString& name : names) {
        if (QString::compare(name, wanted, Qt::CaseInsensitive) == 0)
            current = name;
    }
    ShowNames(names, current);
    m_clearFilters->setChecked(settings.m_dbChangeClearFilter != 0);
    // The sense is inverted: the box is checked when m_autoOpenDb is 0.
    m_selectOnStartup->setChecked(settings.m_autoOpenDb == 0);
}

void CSelectDatabaseDlg::UpdateButtons() {
    // New stays enabled at all times; only Rename and Delete follow the selection.
    const bool selected = SelectedRow() >= 0;
    Button(1)->setEnabled(selected);
    Button(2)->setEnabled(selected);
}

namespace {

// The names shown, with one replaced or added; the list shows the typed name until it is opened
// again.
QStringList NamesWith(const QListWidget& list, int replace, const QString& name) {
    // The row at `replace` takes the new name; a negative `replace` appends the name instead. For
    // example, ["a", "c"] with "B" appended sorts to ["a", "B", "c"].
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << (i == replace ? name : list.item(i)->text());
    if (replace < 0)
        names << name;
    // The sort is stable and case-insensitive, so names differing only in case keep their list
    // order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

void CSelectDatabaseDlg::OnNew() {
    QString name;
    if (!CEditNameDlg::Run(name, this) || !CDatabaseChoice::Create(name))
        return;
    // -1 appends the new name instead of replacing a row.
    ShowNames(NamesWith(*List(), -1, name), name);
}

void CSelectDatabaseDlg::OnRename() {
    const int row = SelectedRow();
    // The row index is needed so that NamesWith can replace this row.
    if (row < 0)
        return;
    const QString oldName = SelectedName();
    QString name = oldName;
    // An unchanged name stops before any rename is attempted.
    if (!CEditNameDlg::Run(name, this) || name == oldName ||
        !CDatabaseChoice::Rename(oldName, name))
        return;
    ShowNames(NamesWith(*List(), row, name), name);
}

void CSelectDatabaseDlg::OnDelete() {
    const int row = SelectedRow();
    if (row < 0 || !CDatabaseChoice::AskAndDelete(SelectedName()))
        return;
    // takeItem hands the item over to the caller, so it is deleted here.
    delete List()->takeItem(row);
    List()->clearSelection();
    // When rows remain, the first one becomes current and the view scrolls to it.
    if (List()->count() > 0) {
        List()->setCurrentRow(0);
        List()->scrollToTop();
    }
    // The buttons are refreshed for the selection as it now stands.
    UpdateButtons();
}

// The choice and both boxes are handed on before the dialog closes.
void CSelectDatabaseDlg::accept() {
    CDatabaseChoice::Confirm(SelectedName(), m_clearFilters->isChecked(),
                             m_selectOnStartup->isChecked());
    CNameListDlg::accept();
}
