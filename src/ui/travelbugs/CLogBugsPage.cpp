/*
 * Shows the travel bugs of the cache being logged and moves bugs between that cache's database and
 * the global inventory. The constructor lays out the list and its three buttons, fills the list
 * from the database's bug scan and ties the buttons' enabled state to the selection. Grab and
 * Details both start with EditSelectedBug, which loads the selected entry's bug by its stored id
 * and shows the details dialog. Grab and Drop then leave the move to CBugTransfer, report it to
 * the log editor through NoteBugMoved, and call the notes callback so that the Log page shows the
 * change.
 */
#include "ui/travelbugs/CLogBugsPage.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "editors/CLogEditor.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugRecord.h"
#include "travelbugs/CBugTransfer.h"
#include "ui/travelbugs/CBugDetailsDlg.h"
#include "ui/travelbugs/CBugInventoryDlg.h"
#include "util/CUserInterface.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each entry stores its bug's database id under this role; the visible text is only the name, so
// every lookup goes by id.
constexpr int kIdRole = Qt::UserRole;
const QString kLoadError = QStringLiteral("Error loading travel bug record.");
const QString kSaveError = QStringLiteral("Error saving travel bug record.");
} // namespace

CLogBugsPage::CLogBugsPage(CLogEditor& editor, std::function<void()> notesChanged, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Bugs"), parent), m_editor(editor),
      m_notesChanged(std::move(notesChanged)), m_list(new QListWidget(this)),
      m_grab(new QPushButton(QStringLiteral("Grab"), this)),
      m_details(new QPushButton(QStringLiteral("Details"), this)),
      m_drop(new QPushButton(QStringLiteral("Drop"), this)) {
    m_list->setAccessibleName(QStringLiteral("Travel bugs in the cache"));
    // With sorting on, entries added by Details and Drop take their place by name, not at the end.
    m_list->setSortingEnabled(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_grab, m_details, m_drop}) {
        // A button that is not auto-default never becomes the default button when it takes focus,
        // so Enter does not press Grab, Details or Drop.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &CLogBugsPage::UpdateButtons);
    connect(m_grab, &QPushButton::clicked, this, &CLogBugsPage::OnGrab);
    connect(m_details, &QPushButton::clicked, this, &CLogBugsPage::OnDetails);
    connect(m_drop, &QPushButton::clicked, this, &CLogBugsPage::OnDrop);
    Fill();
    UpdateButtons();
}

void CLogBugsPage::Fill() {
    m_list->clear();
    CCacheDb& db = m_editor.Db();
    // EndScan runs only after a successful BeginBugScan; when the scan cannot start, the list
    // stays empty.
    if (db.BeginBugScan(m_editor.Record().id)) {
        CWaypointBug bug;
        while (db.NextBug(bug))
            AddEntry(bug.name, bug.id);
        db.EndScan();
    }
}

QListWidgetItem* CLogBugsPage::AddEntry(const QString& name, quint32 id) {
    auto* entry = new QListWidgetItem(name, m_list);
    entry->setData(kIdRole, id);
    return entry;
}

void CLogBugsPage::UpdateButtons() {
    // A current item can remain after the selection is cleared, so Grab and Details also need that
    // item to be selected.
    const bool selected = m_list->currentItem() && m_list->currentItem()->isSelected();
    m_grab->setEnabled(selected);
    m_details->setEnabled(selected);
    // Drop does not depend on the selection, because its bug is chosen from the inventory dialog.
    m_drop->setEnabled(CBugInventory::Global().CountBugs() > 0);
}

bool CLogBugsPage::EditSelectedBug(bool taking, CWaypointBug& bug) {
    QListWidgetItem* entry = m_list->currentItem();
    if (!entry)
        return false;
    if (!m_editor.Db().LoadBug(entry->data(kIdRole).toUInt(), bug)) {
        ShowError(kLoadError);
        return false;
    }
    return CBugDetailsDlg::Edit(bug.tb_num, bug.serial, bug.name, bug.url, taking, this);
}

void CLogBugsPage::OnGrab() {
    CWaypointBug bug;
    if (!EditSelectedBug(true, bug))
        return;
    CCacheDb& db = m_editor.Db();
    QListWidgetItem* entry = m_list->currentItem();
    CBugRecord taken;
    const CBugTransfer::Outcome outcome =
        CBugTransfer::TakeFromCache(db, bug, CBugInventory::Global(), taken);
    if (outcome == CBugTransfer::Outcome::Failed)
        return;
    // A bug the cache could not give up stays listed there, as the file holds it.
    if (outcome == CBugTransfer::Outcome::Moved)
        delete entry;
    m_editor.NoteBugMoved(taken, true);
    m_notesChanged();
    UpdateButtons();
}

void CLogBugsPage::OnDetails() {
    CWaypointBug bug;
    if (!EditSelectedBug(false, bug))
        return;
    QListWidgetItem* entry = m_list->currentItem();
    if (!m_editor.Db().SaveBug(bug)) {
        ShowError(kSaveError);
        return;
    }
    // The entry is replaced rather than renamed so that the sorted list places it under its new
    // name; the new entry is then made current.
    delete entry;
    QListWidgetItem* renamed = AddEntry(bug.name, bug.id);
    m_list->setCurrentItem(renamed);
    UpdateButtons();
}

void CLogBugsPage::OnDrop() {
    quint32 chosen = 0;
    {
        // The dialog exists only within this block, and only the chosen id is kept after it
        // closes.
        CBugInventoryDlg inventory(true, this);
        if (inventory.DoModal() != CBugInventoryDlg::kDropResult)
            return;
        chosen = inventory.ChosenBugId();
    }
    // An id of 0 means no bug was chosen, since the dialog's chosen id starts at 0.
    if (chosen == 0)
        return;
    CBugInventory& inventory = CBugInventory::Global();
    CBugRecord bug;
    if (!inventory.LoadBug(chosen, bug)) {
        ShowError(kLoadError);
        return;
    }
    CWaypointBug placed;
    if (CBugTransfer::DropIntoCache(inventory, bug, m_editor.Db(), m_editor.Record().id, placed) ==
        CBugTransfer::Outcome::Failed)
        return;
    QListWidgetItem* entry = AddEntry(placed.name, placed.id);
    m_list->scrollToTop();
    m_list->setCurrentItem(entry);
    // false marks a drop into the cache; OnGrab passes true for a bug taken out of it.
    m_editor.NoteBugMoved(bug, false);
    m_notesChanged();
    UpdateButtons();
}
