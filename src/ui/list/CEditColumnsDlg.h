#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// "Edit Columns": every column kind of the list in the user's order, each with a check box that
// shows it in the list, with "Move Up" and "Move Down" for the selected one. OK writes the shown
// columns ("Columns") and the order of all ("AllColumns"); any other way out writes nothing.
class CEditColumnsDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kHelpTopic;

    // Fills the list from the stored "Columns" and "AllColumns".
    explicit CEditColumnsDlg(QWidget* parent = nullptr);

    // Runs the dialog (through CModalRunner); true when OK stored the columns.
    bool Run();

    QTreeWidget* ColumnList() const { return m_list; }
    QPushButton* MoveUpButton() const { return m_up; }
    QPushButton* MoveDownButton() const { return m_down; }
    // The letters of the lines, top to bottom, and of the checked ones.
    QString Letters(bool checkedOnly = false) const;

public slots:
    // OK: stores both strings and closes.
    void accept() override;

private:
    // Move Up only below the first line, Move Down only above the last.
    void UpdateButtons();
    // Swaps the selected line with its neighbour (-1 up, +1 down); it stays selected.
    void Move(int delta);

    QTreeWidget* m_list;
    QPushButton* m_up;
    QPushButton* m_down;
};
