/*
 * Edit Columns shows every column kind as a checkable line in a one-column tree. The lines are
 * built by CListColumns::EditorItems from the stored Columns and AllColumns strings, and each
 * carries its column letter under kLetterRole. Move Up and Move Down reorder the selected line,
 * and UpdateButtons runs after every change of current item or selection and after each move.
 * accept turns the lines back into EditorItems, has CListColumns build both strings, writes them
 * and then closes. Letters reads the same order without writing anything.
 */
#include "ui/list/CEditColumnsDlg.h"

#include "list/CListColumns.h"
#include "ui/framework/CModalRunner.h"
#include "util/CUserInterface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString CEditColumnsDlg::kHelpTopic = QStringLiteral("editing_list_columns");

namespace {
// The item's column letter.
constexpr int kLetterRole = Qt::UserRole;
} // namespace

CEditColumnsDlg::CEditColumnsDlg(QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this)),
      m_up(new QPushButton(QStringLiteral("Move Up"), this)),
      m_down(new QPushButton(QStringLiteral("Move Down"), this)) {
    setWindowTitle(QStringLiteral("Edit Columns"));

    auto* label = new QLabel(QStringLiteral("Columns:"), this);
    label->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Columns"));
    m_list->setHeaderLabels({QStringLiteral("Column")});
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    // Single selection keeps Move acting on exactly one line.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const CListColumns::EditorItem& line :
         CListColumns::EditorItems(CListColumns::ReadColumns(), CListColumns::ReadAllColumns())) {
        auto* item = new QTreeWidgetItem(m_list, {line.title});
        // The letter is stored as a one-character string; accept reads it back with at(0).
        item->setData(0, kLetterRole, QString(line.letter));
        // The lines can be checked and selected but not edited, so titles stay as given.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemNeverHasChildren);
        item->setCheckState(0, line.checked ? Qt::Checked : Qt::Unchecked);
    }
    // All nineteen lines show without scrolling where the screen allows.
    m_list->setMinimumHeight(qMin(m_list->sizeHintForRow(0) * (kColumnKindCount + 1) + 8, 480));

    m_up->setAutoDefault(false);
    m_down->setAutoDefault(false);
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
    // Both signals are needed because the current item and the selection can change separately,
    // and UpdateButtons looks at both.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CEditColumnsDlg::UpdateButtons);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CEditColumnsDlg::UpdateButtons);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // OK goes through the overridden accept, which writes the strings before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditColumnsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // kHelpTopic is static, so the lambda needs no capture.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic(kHelpTopic); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(kHelpTopic); });

    auto* moves = new QVBoxLayout;
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(moves);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // This sets the buttons for the state right after filling.
    UpdateButtons();
}

bool CEditColumnsDlg::Run() {
    // Only accept, after writing, closes with Accepted, so true means the strings were written.
    return CModalRunner::Run(*this) == QDialog::Accepted;
}

// One letter per line in top-to-bottom order; with checkedOnly, unchecked lines are skipped. For
// example, lines A (checked), B and C (checked) give "ABC", or "AC" with checkedOnly.
QString CEditColumnsDlg::Letters(bool checkedOnly) const {
    QString letters;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (!checkedOnly || item->checkState(0) == Qt::Checked)
            letters += item->data(0, kLetterRole).toString();
    }
    return letters;
}

void CEditColumnsDlg::accept() {
    // The items are rebuilt in the tree's current order, which is the order the user arranged.
    std::vector<CListColumns::EditorItem> items;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // Each line got its letter in the constructor, so at(0) reads that letter.
        items.push_back({item->data(0, kLetterRole).toString().at(0), item->text(0),
                         item->checkState(0) == Qt::Checked});
    }
    QString columns;
    QString allColumns;
    // CListColumns builds both strings from the items, the same class that read them in the
    // constructor.
    CListColumns::StringsFromItems(items, columns, allColumns);
    CListColumns::WriteColumns(columns, allColumns);
    QDialog::accept();
}

void CEditColumnsDlg::UpdateButtons() {
    QTreeWidgetItem* current = m_list->currentItem();
    // A current line counts only while it is also selected; otherwise row is -1 and both moves are
    // disabled.
    const int row = current && current->isSelected() ? m_list->indexOfTopLevelItem(current) : -1;
    // In a list of 5 lines, row 0 enables only Move Down, row 4 only Move Up, and row 2 both.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_list->topLevelItemCount() - 1);
}

void CEditColumnsDlg::Move(int delta) {
    QTreeWidgetItem* item = m_list->currentItem();
    const int row = item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
    const int target = row + delta;
    // Nothing happens with no selection, when the first line would move up, or when the last line
    // would move down.
    if (row < 0 || target < 0 || target >= m_list->topLevelItemCount())
        return;
    // Taking the line out and putting it back keeps its letter, title and check state.
    m_list->takeTopLevelItem(row);
    // takeTopLevelItem hands the item to the caller, and insertTopLevelItem gives it back to the
    // tree at the new row.
    m_list->insertTopLevelItem(target, item);
    // Making it current again keeps the moved line selected, so repeated presses keep moving it.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    UpdateButtons();
}
