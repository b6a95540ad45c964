/*
 * A base dialog for lists of names: a caption, a list that takes the spare height, a row of
 * command buttons built from the given texts, and OK, Cancel and Help. Subclasses reach the list
 * and buttons through List() and Button(i) and override UpdateButtons. UpdateButtons runs on every
 * selection change, after ShowNames, and once more in DoModal just before the dialog runs.
 * AddControl puts extra widgets between the command buttons and the OK/Cancel/Help box.
 */
#include "ui/framework/CNameListDlg.h"

#include "ui/framework/CModalRunner.h"
#include "util/CUserInterface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

CNameListDlg::CNameListDlg(const QString& title, const QString& caption, const QString& helpTopic,
                           const QStringList& buttons, QWidget* parent)
    : QDialog(parent), m_caption(new QLabel(caption, this)), m_list(new QListWidget(this)),
      m_layout(new QVBoxLayout(this)),
      m_commandBar(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this)),
      m_helpTopic(helpTopic) {
    setWindowTitle(title);
    m_caption->setBuddy(m_list);
    // The caption without a trailing colon becomes the list's accessible name, so "Bookmarks:"
    // gives "Bookmarks".
    QString name = caption;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    m_list->setAccessibleName(name);
    m_layout->addWidget(m_caption);
    m_layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    for (const QString& text : buttons) {
        auto* button = new QPushButton(text, this);
        // Without auto-default, Enter keeps going to the dialog's default button instead of the
        // focused command button.
        button->setAutoDefault(false);
        row->addWidget(button);
        // Button(index) returns the buttons in the order of `buttons`; an index past the end gives
        // null through QList::value.
        m_buttons.append(button);
    }
    row->addStretch(1);
    m_layout->addLayout(row);
    m_layout->addWidget(m_commandBar);

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_commandBar, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_commandBar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto help = [this] { ShowHelpTopic(m_helpTopic); };
    connect(m_commandBar, &QDialogButtonBox::helpRequested, this, help);
    // F1 opens the same help topic as the Help button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, help);
    resize(340, 380);
}

int CNameListDlg::DoModal() {
    // This brings a subclass's button states up to date before showing, even when the selection
    // has not changed since construction.
    UpdateButtons();
    return CModalRunner::Run(*this);
}

QString CNameListDlg::SelectedName() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Only the first selected item counts, and a QListWidget selects one item at a time by
    // default.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

int CNameListDlg::SelectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CNameListDlg::ShowNames(const QStringList& names, const QString& select) {
    m_list->clear();
    m_list->addItems(names);
    // indexOf finds the first equal name, so when names repeat only the first is selected.
    const int row = int(names.indexOf(select));
    // An empty `select` never selects a row, even when an empty name is in the list.
    if (row >= 0 && !select.isEmpty()) {
        m_list->setCurrentRow(row);
        m_list->scrollToItem(m_list->item(row), QAbstractItemView::PositionAtTop);
    }
    UpdateButtons();
}

void CNameListDlg::AddControl(QWidget* control) {
    // The button box was added last, so count() - 1 puts the control just above it; later controls
    // go below earlier ones.
    m_layout->insertWidget(m_layout->count() - 1, control);
}
