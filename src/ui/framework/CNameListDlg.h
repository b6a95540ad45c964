#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The common form of the dialogs that keep a list of names (option lists, categories,
// databases): a caption above a list that grows with the dialog, a row of command buttons below
// it, room for further controls, and OK, Cancel and Help. Subclasses connect the buttons and
// decide their enabled states in UpdateButtons, which runs whenever the selection changes.
class CNameListDlg : public QDialog {
    Q_OBJECT
public:
    CNameListDlg(const QString& title, const QString& caption, const QString& helpTopic,
                 const QStringList& buttons, QWidget* parent = nullptr);

    int DoModal();

    QListWidget* List() const { return m_list; }
    QPushButton* Button(int index) const { return m_buttons.value(index); }
    QDialogButtonBox* CommandBar() const { return m_commandBar; }

    // The selected name, or the empty text.
    QString SelectedName() const;
    int SelectedRow() const;
    // Shows `names` in their order and selects `select` (exact), scrolled to the top; none
    // selected when it is not there.
    void ShowNames(const QStringList& names, const QString& select = QString());

protected:
    // Adds a control below the command buttons.
    void AddControl(QWidget* control);
    virtual void UpdateButtons() {}

private:
    QLabel* m_caption;
    QListWidget* m_list;
    QList<QPushButton*> m_buttons;
    QVBoxLayout* m_layout;
    QDialogButtonBox* m_commandBar;
    QString m_helpTopic;
};
