#pragma once

#include <QDialog>
#include <QtGlobal>

class CBugRecord;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "TB Inventory": the travel bugs the user carries, one row each ("Ref #", "Name", "Serial #",
// "Grabbed"), sorted by reference number, those carried "BugMaxDays" days or longer in red; with
// "Add", "Edit", "Delete" and, when opened from a log to drop a bug into the cache, "Drop".
class CBugInventoryDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog's result when a bug was chosen with "Drop".
    static constexpr int kDropResult = 2;
    enum Column { kTbNum = 0, kName, kSerial, kGrabbed };

    explicit CBugInventoryDlg(bool dropping = false, QWidget* parent = nullptr);

    int DoModal();
    // The bug chosen with "Drop".
    quint32 ChosenBugId() const { return m_chosenId; }

    QTreeWidget* List() const { return m_list; }
    QPushButton* DropButton() const { return m_drop; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnDrop();

private:
    void Fill();
    void UpdateButtons();
    QTreeWidgetItem* AddRow(const CBugRecord& bug);
    void ShowRow(QTreeWidgetItem* row, const CBugRecord& bug);
    void FitColumns();

    bool m_dropping;
    quint32 m_chosenId = 0;
    QTreeWidget* m_list;
    QPushButton* m_drop;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
