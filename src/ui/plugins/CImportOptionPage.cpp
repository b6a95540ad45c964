/*
 * Builds the import dialog's Options page and moves values between its controls and the dialog's
 * shared CImportChoices. The plug-in and database lists are filled once here from the dialog's
 * sorted name lists. OnInitPage copies the stored choices into the controls, and OnKillActive
 * copies them back. A database the user picks is passed to SelectDatabase at once, without waiting
 * for the page to be left.
 */
#include "ui/plugins/CImportOptionPage.h"

#include "db/CCacheDbManager.h"
#include "ui/plugins/CImportRecsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

CImportOptionPage::CImportOptionPage(CImportRecsDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Options"), parent), m_sheet(sheet), m_files(new QLabel(this)),
      m_plugins(new QComboBox(this)), m_databases(new QComboBox(this)),
      m_override(new QCheckBox(QStringLiteral("Override existing item category"), this)),
      m_merge(new QCheckBox(QStringLiteral("Merge records by waypoint ID"), this)),
      m_remember(new QCheckBox(QStringLiteral("Remember database selection"), this)) {
    m_plugins->addItems(sheet.PluginNames());
    m_databases->addItems(sheet.DatabaseNames());

    auto* pluginLabel = new QLabel(QStringLiteral("Import Plugin:"), this);
    pluginLabel->setBuddy(m_plugins);
    auto* databaseLabel = new QLabel(QStringLiteral("Database:"), this);
    databaseLabel->setBuddy(m_databases);
    m_files->setWordWrap(true);
    m_files->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_files);
    layout->addWidget(pluginLabel);
    layout->addWidget(m_plugins);
    layout->addWidget(databaseLabel);
    layout->addWidget(m_databases);
    layout->addSpacing(8);
    layout->addWidget(m_override);
    layout->addWidget(m_merge);
    layout->addWidget(m_remember);
    layout->addStretch(1);

    // `activated` fires only on a user's pick, not on setCurrentIndex, so OnInitPage selecting the
    // stored database does not call SelectDatabase again.
    connect(m_databases, &QComboBox::activated, this, &CImportOptionPage::OnDatabasePicked);
}

void CImportOptionPage::OnInitPage() {
    QStringList names;
    for (const QString& file : m_sheet.Files())
        names << QFileInfo(file).fileName();
    // Only file names are shown, for example "/data/a.gpx" shows as "a.gpx"; the full paths go
    // into the tooltip, one per line.
    m_files->setText(QStringLiteral("Files: ") + names.join(QStringLiteral(", ")));
    m_files->setToolTip(m_sheet.Files().join(u'\n'));
    // When the dialog has no files, the label is hidden rather than showing a bare "Files: ".
    m_files->setVisible(!names.isEmpty());

    const CImportChoices& choices = m_sheet.Choices();
    // MatchFixedString compares without case, so a stored "gpx import" selects "GPX Import". A
    // miss falls back to the first plug-in, or to no selection when the list is empty.
    const int plugin = m_plugins->findText(choices.m_plugin, Qt::MatchFixedString);
    m_plugins->setCurrentIndex(plugin >= 0 ? plugin : (m_plugins->count() > 0 ? 0 : -1));
    // Database names compare without regard to letter case.
    m_databases->setCurrentIndex(m_databases->findText(choices.m_database, Qt::MatchFixedString));
    m_override->setChecked(choices.m_overrideCategory);
    m_merge->setChecked(choices.m_merge);
    m_remember->setChecked(choices.m_rememberDatabase);
}

bool CImportOptionPage::OnKillActive() {
    CImportChoices& choices = m_sheet.Choices();
    // With an empty plug-in list this stores an empty name, and the dialog's Start then ends it as
    // cancelled.
    choices.m_plugin = m_plugins->currentText();
    // A pick that could not be selected is still the target: the import reports what fails.
    if (m_databases->currentIndex() >= 0)
        choices.m_database = m_databases->currentText();
    choices.m_overrideCategory = m_override->isChecked();
    choices.m_merge = m_merge->isChecked();
    choices.m_rememberDatabase = m_remember->isChecked();
    return true;
}

void CImportOptionPage::OnDatabasePicked(int index) {
    // The name comes from the picked row, not from currentText, and is paired with the global
    // database manager.
    m_sheet.Choices().SelectDatabase(m_databases->itemText(index), CCacheDbManager::Global());
}
