/*
 * Asks for a target database, a category in it and an optional record count. Choosing another
 * database refills the categories and keeps the same category name when the new database has it.
 * On OK, accept turns the category name into its id and stores the results the getters return. If
 * that lookup fails, the dialog is rejected instead.
 */
#include "ui/db/CMoveRecordsDlg.h"

#include "db/CCacheDb.h"
#include "db/CDatabaseChoice.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

CMoveRecordsDlg::CMoveRecordsDlg(const QString& database, quint16 cid, bool singleRecord,
                                 QWidget* parent)
    : QDialog(parent), m_databases(new QComboBox(this)), m_categories(new QComboBox(this)),
      m_countEdit(new CMenuEdit(this)) {
    setWindowTitle(QStringLiteral("Move Records"));
    // The validator allows zero to five digits, so an empty field passes and the largest count is
    // 99999.
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    m_countEdit->setMaxLength(5);
    // For a single record, the count field is disabled.
    m_countEdit->setEnabled(!singleRecord);

    auto* form = new QFormLayout(this);
    const auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        // The accessible name drops the caption's last character, the colon: "Database:" becomes
        // "Database".
        field->setAccessibleName(caption.left(caption.size() - 1));
        form->addRow(label, field);
    };
    addRow(QStringLiteral("Database:"), m_databases);
    addRow(QStringLiteral("Category:"), m_categories);
    addRow(QStringLiteral("Max. record count:"), m_countEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMoveRecordsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_databases->addItems(CDatabaseChoice::Names());
    // A database missing from the list gives index -1, which leaves none chosen.
    m_databases->setCurrentIndex(m_databases->findText(database, Qt::MatchExactly));
    // The all-categories id is mapped to 0 before its name is looked up.
    const QString category =
        CDatabaseChoice::CategoryName(database, cid == kAllCategoryId ? 0 : cid);
    FillCategories(database, category);
    // This is connected only after the first fill, so the preselection above does not refill the
    // categories a second time.
    connect(m_databases, &QComboBox::currentTextChanged, this,
            [this](const QString& chosen) { FillCategories(chosen, m_categories->currentText()); });
    // The width is fixed at 320, and the height comes from the layout.
    resize(320, sizeHint().height());
}

int CMoveRecordsDlg::DoModal() {
    return CModalRunner::Run(*this);
}

void CMoveRecordsDlg::FillCategories(const QString& database, const QString& keep) {
    QStringList names;
    // If the names cannot be read, the combo keeps its previous contents.
    if (!CDatabaseChoice::CategoryNames(database, names))
        return;
    m_categories->clear();
    m_categories->addItems(names);
    // `keep` must match including case. The fallback name matches without regard to case. If
    // neither is found, index -1 leaves no category chosen.
    int index = m_categories->findText(keep, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = m_categories->findText(kUnfiledCategory, Qt::MatchExactly);
    m_categories->setCurrentIndex(index);
}

void CMoveRecordsDlg::accept() {
    const QString database = m_databases->currentText();
    quint16 cid = 0;
    // An empty database or an unknown category rejects the dialog, so the getters keep their
    // earlier values.
    if (database.isEmpty() ||
        !CDatabaseChoice::CategoryId(database, m_categories->currentText(), cid)) {
        reject();
        return;
    }
    m_targetDb = database;
    m_targetCid = cid;
    m_count = CDatabaseChoice::ParseCount(m_countEdit->text());
    QDialog::accept();
}
