/*
 * Bookmarks builds on CNameListDlg with Go To, Move and Export. Each button closes the dialog
 * through done() with its Result code, and the caller acts on that code and the selected row. OK
 * is hidden, so Cancel ends the dialog with 0, which is kClosed.
 */
#include "ui/list/CBookmarksDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

CBookmarksDlg::CBookmarksDlg(const QStringList& names, bool canExport, QWidget* parent)
    : CNameListDlg(
          QStringLiteral("Bookmarks"), QStringLiteral("Bookmarks:"), QStringLiteral("bookmarks"),
          {QStringLiteral("Go To"), QStringLiteral("Move"), QStringLiteral("Export")}, parent),
      m_canExport(canExport) {
    // The three buttons close the dialog; Cancel closes it without acting.
    CommandBar()->button(QDialogButtonBox::Ok)->hide();
    // The order matches the button texts: 0 is Go To, 1 is Move, 2 is Export.
    const Result results[] = {kGoTo, kMove, kExport};
    for (int i = 0; i < 3; ++i)
        connect(Button(i), &QPushButton::clicked, this, [this, r = results[i]] { done(r); });
    // Double-clicking an entry does the same as Go To.
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] { done(kGoTo); });
    ShowNames(names);
    // Selecting the first row fires the selection signal, which runs this subclass's
    // UpdateButtons.
    if (!names.isEmpty())
        List()->setCurrentRow(0);
}

void CBookmarksDlg::UpdateButtons() {
    const bool selected = SelectedRow() >= 0;
    Button(0)->setEnabled(selected);
    // Move needs only a non-empty list, not a selection.
    Button(1)->setEnabled(List()->count() > 0);
    Button(2)->setEnabled(m_canExport);
}
