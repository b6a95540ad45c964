/*
 * One page class serves both the Found and Not Found pages. `m_foundMode` picks the group title,
 * whether the found-only controls show, and which Actions record (m_found or m_notFound) is read
 * and written. OnInitPage fills the category list from the sheet's open database and shows the
 * stored actions. OnKillActive writes the controls back into the same record.
 */
#include "ui/prefs/CPrefActionsPage.h"

#include "db/CCacheDb.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/prefs/CPrefsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

CPrefActionsPage::CPrefActionsPage(CPrefsDlg& sheet, bool foundMode, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Actions"), parent), m_sheet(sheet), m_foundMode(foundMode),
      m_group(new QGroupBox(this)),
      m_change(new QCheckBox(QStringLiteral("Change category:"), m_group)),
      m_category(new QComboBox(m_group)),
      m_markFound(new QCheckBox(QStringLiteral("Mark as Found"), m_group)),
      m_setTime(new QCheckBox(QStringLiteral("Set hunt end time"), m_group)),
      m_counterLabel(new QLabel(QStringLiteral("Found log counter value:"), m_group)),
      m_counter(new CMenuEdit(m_group)) {
    // Gives "On \"Found\" note" or "On \"Not Found\" note".
    m_group->setTitle(QStringLiteral("On \"%1\" note")
                          .arg(foundMode ? QStringLiteral("Found") : QStringLiteral("Not Found")));
    m_category->setAccessibleName(QStringLiteral("Category"));
    m_counterLabel->setBuddy(m_counter);
    m_counter->setAccessibleName(QStringLiteral("Found log counter value"));
    // Zero to nine digits keep the text within int range, since 999999999 is below 2147483647.
    // Empty text is allowed and handled in OnKillActive.
    m_counter->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));

    auto* group = new QVBoxLayout(m_group);
    group->addWidget(m_change);
    group->addWidget(m_category);
    group->addWidget(m_markFound);
    group->addWidget(m_setTime);
    group->addWidget(m_counterLabel);
    group->addWidget(m_counter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addStretch(1);
    // The found mark and the counter belong to finds only.
    for (QWidget* foundOnly :
         {static_cast<QWidget*>(m_markFound), static_cast<QWidget*>(m_counterLabel),
          static_cast<QWidget*>(m_counter)})
        foundOnly->setVisible(foundMode);

    // Choosing a category means moving records there.
    connect(m_category, &QComboBox::activated, m_change, [this] { m_change->setChecked(true); });
}

void CPrefActionsPage::OnInitPage() {
    // A reference, so the category correction below changes the stored preferences directly.
    CPreferences::Actions& actions =
        m_foundMode ? m_sheet.Prefs().m_found : m_sheet.Prefs().m_notFound;
    QStringList names;
    if (CCacheDb* db = m_sheet.Db()) {
        // A category that no longer exists resolves to "Unfiled", and nothing is moved.
        const QString resolved = db->CategoryNameOf(db->CategoryIdOf(actions.category));
        if (resolved != actions.category) {
            actions.category = resolved;
            actions.changeCategory = false;
        }
        db->GetCategoryNames(names, false);
    } else {
        // Without a database, the list holds only the stored name so it can still be shown and
        // kept.
        names << actions.category;
    }
    // Names equal apart from case keep their order from the database.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_category->addItems(names);
    // The lookup ignores case, as in the sort above.
    m_category->setCurrentIndex(m_category->findText(actions.category, Qt::MatchFixedString));
    m_change->setChecked(actions.changeCategory);
    m_markFound->setChecked(actions.markFound);
    m_setTime->setChecked(actions.setEndTime);
    m_counter->setText(QString::number(actions.foundCount));
}

bool CPrefActionsPage::OnKillActive() {
    CPreferences::Actions& actions =
        m_foundMode ? m_sheet.Prefs().m_found : m_sheet.Prefs().m_notFound;
    actions.changeCategory = m_change->isChecked();
    actions.category = m_category->currentText();
    actions.setEndTime = m_setTime->isChecked();
    // The found mark and the counter are written only in found mode; the Not Found page leaves
    // them as they were.
    if (m_foundMode) {
        actions.markFound = m_markFound->isChecked();
        bool ok = false;
        const int count = m_counter->text().toInt(&ok);
        // Empty text fails toInt and keeps the old count; "42" stores 42.
        actions.foundCount = ok ? count : actions.foundCount;
    }
    return true;
}
