/*
 * Lists the travel bugs of the global inventory and lets the user add, edit, delete or, in
 * dropping mode, pick one to drop. Each row keeps the bug's record id and its entry timestamp as
 * data on the reference column. Edits and deletes go to the inventory first and change the row
 * only after that call succeeded. The list's own sorting is off, so rows are sorted by reference
 * number only on filling and after an add.
 */
#include "ui/travelbugs/CBugInventoryDlg.h"

#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugRecord.h"
#include "ui/framework/CModalRunner.h"
#include "ui/travelbugs/CBugDetailsDlg.h"
#include "util/CUserInterface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Both roles are set on the kTbNum column only, so reads must use that column.
constexpr int kIdRole = Qt::UserRole;
constexpr int kEnteredRole = Qt::UserRole + 1;
} // namespace

CBugInventoryDlg::CBugInventoryDlg(bool dropping, QWidget* parent)
    : QDialog(parent), m_dropping(dropping), m_list(new QTreeWidget(this)),
      m_drop(new QPushButton(QStringLiteral("Drop"), this)),
      m_add(new QPushButton(QStringLiteral("Add"), this)),
      m_edit(new QPushButton(QStringLiteral("Edit"), this)),
      m_delete(new QPushButton(QStringLiteral("Delete"), this)) {
    setWindowTitle(QStringLiteral("TB Inventory"));
    m_list->setAccessibleName(QStringLiteral("Travel bugs"));
    m_list->setHeaderLabels({QStringLiteral("Ref #"), QStringLiteral("Name"),
                             QStringLiteral("Serial #"), QStringLiteral("Grabbed")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Order comes only from explicit sortItems calls, and header clicks do nothing, so the user
    // cannot reorder the list.
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_drop, m_add, m_edit, m_delete}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* close = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(close);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CBugInventoryDlg::UpdateButtons);
    // A double click follows the mode: in dropping mode it picks the bug, otherwise it opens the
    // editor.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_dropping)
            OnDrop();
        else
            OnEdit();
    });
    connect(m_drop, &QPushButton::clicked, this, &CBugInventoryDlg::OnDrop);
    connect(m_add, &QPushButton::clicked, this, &CBugInventoryDlg::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CBugInventoryDlg::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CBugInventoryDlg::OnDelete);
    // OK only closes the dialog; Add, Edit and Delete have each already written to the inventory.
    connect(close, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto showHelp = [] { ShowHelpTopic(CBugDetailsDlg::kHelpTopic); };
    connect(close, &QDialogButtonBox::helpRequested, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    Fill();
    UpdateButtons();
    resize(460, 320);
}

int CBugInventoryDlg::DoModal() {
    return CModalRunner::Run(*this);
}

void CBugInventoryDlg::Fill() {
    m_list->clear();
    CBugInventory& inventory = CBugInventory::Global();
    // EndList is called only when BeginList succeeded; if BeginList fails, the list stays empty.
    if (inventory.BeginList(true)) {
        CBugRecord bug;
        while (inventory.NextBug(bug))
            AddRow(bug);
        inventory.EndList();
    }
    m_list->sortItems(kTbNum, Qt::AscendingOrder);
    FitColumns();
}

QTreeWidgetItem* CBugInventoryDlg::AddRow(const CBugRecord& bug) {
    auto* row = new QTreeWidgetItem(m_list);
    row->setData(kTbNum, kIdRole, bug.id);
    row->setData(kTbNum, kEnteredRole, bug.insert_ts);
    ShowRow(row, bug);
    return row;
}

void CBugInventoryDlg::ShowRow(QTreeWidgetItem* row, const CBugRecord& bug) {
    row->setText(kTbNum, bug.tb_num);
    row->setText(kName, bug.name);
    row->setText(kSerial, bug.serial);
    // The entry time is read back from the row, not from `bug`, so a row refreshed after an edit
    // keeps the time it was filled with. A zero time leaves the Grabbed cell blank.
    const Timestamp entered = row->data(kTbNum, kEnteredRole).toULongLong();
    row->setText(kGrabbed,
                 entered != 0 ? CBugInventory::DateTimeText(TimestampToLocal(entered)) : QString());
    // A bug carried too long is drawn in red.
    const bool overdue = CBugInventory::IsOverdue(entered, CAppSettings::Global().m_bugMaxDays,
                                                  QDateTime::currentDateTime());
    for (int column = 0; column < 4; ++column) {
        if (overdue)
            row->setForeground(column, QColor(255, 0, 0));
        else
            row->setData(column, Qt::ForegroundRole, QVariant());
    }
}

void CBugInventoryDlg::FitColumns() {
    for (int column = 0; column < 4; ++column)
        m_list->resizeColumnToContents(column);
}

void CBugInventoryDlg::UpdateButtons() {
    const bool selected = !m_list->selectedItems().isEmpty();
    // Drop needs both dropping mode and a selected row; Add needs no selection.
    m_drop->setEnabled(selected && m_dropping);
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_add->setEnabled(true);
}

void CBugInventoryDlg::OnAdd() {
    CBugRecord bug;
    // A new bug has no web link and is not being taken, so all three texts can be typed.
    if (!CBugDetailsDlg::Edit(bug.tb_num, bug.serial, bug.name, QString(), false, this))
        return;
    CBugInventory& inventory = CBugInventory::Global();
    if (!inventory.SaveBug(bug)) {
        ShowError(QStringLiteral("Error saving travel bug record."));
        return;
    }
    m_list->clearSelection();
    QTreeWidgetItem* row = AddRow(bug);
    m_list->sortItems(kTbNum, Qt::AscendingOrder);
    // The new row is sorted into place first, then made current, selected and scrolled to.
    m_list->setCurrentItem(row);
    row->setSelected(true);
    m_list->scrollToItem(row);
    FitColumns();
    inventory.LogTransfer(bug, nullptr, true);
}

void CBugInventoryDlg::OnEdit() {
    QTreeWidgetItem* row = m_list->currentItem();
    // A current item need not be selected, so both are required; Delete and Drop use the same
    // check.
    if (!row || !row->isSelected())
        return;
    CBugInventory& inventory = CBugInventory::Global();
    CBugRecord bug;
    if (!inventory.LoadBug(row->data(kTbNum, kIdRole).toUInt(), bug)) {
        ShowError(QStringLiteral("Error loading travel bug record."));
        return;
    }
    // Passing the stored link keeps the reference number and name read-only for a bug that has
    // one.
    if (!CBugDetailsDlg::Edit(bug.tb_num, bug.serial, bug.name, bug.url, false, this))
        return;
    if (!inventory.SaveBug(bug)) {
        ShowError(QStringLiteral("Error saving travel bug record."));
        return;
    }
    ShowRow(row, bug);
    FitColumns();
}

void CBugInventoryDlg::OnDelete() {
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row || !row->isSelected())
        return;
    if (!AskYesNo(QStringLiteral("Delete the selected travel bug?")))
        return;
    if (!CBugInventory::Global().DeleteBug(row->data(kTbNum, kIdRole).toUInt())) {
        ShowError(QStringLiteral("Error deleting travel bug record."));
        return;
    }
    // Deleting the item removes it from the tree; the selection is then cleared and the buttons
    // updated explicitly.
    delete row;
    m_list->clearSelection();
    UpdateButtons();
}

void CBugInventoryDlg::OnDrop() {
    QTreeWidgetItem* row = m_list->currentItem();
    if (!m_dropping || !row || !row->isSelected())
        return;
    m_chosenId = row->data(kTbNum, kIdRole).toUInt();
    // The dialog ends with kDropResult instead of accept, and the id is left in m_chosenId for the
    // caller.
    done(kDropResult);
}
