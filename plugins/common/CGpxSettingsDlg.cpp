/*
 * Builds the settings window of GPX Import or GPX Export, and through Run serves as the plug-in's
 * Configuration role. The constructor keeps a copy of the settings and creates the folder row for
 * both roles. It adds the hints box and the logs spin box only for export, so those pointers stay
 * null for import. Settings() starts from the copy and changes only what the window shows, so an
 * import edit keeps the export values and the other role's folder. Run loads the settings, then
 * shows either the window or the summary, and saves only its own role's section.
 */
#include "CGpxSettingsDlg.h"

#include "CPluginUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

QString Title(CGpxSettingsDlg::EFor forWhat) {
    return forWhat == CGpxSettingsDlg::EFor::Import ? QStringLiteral("GPX Import")
                                                    : QStringLiteral("GPX Export");
}

} // namespace

CGpxSettingsDlg::CGpxSettingsDlg(const CGpxSettings& settings, EFor forWhat, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_for(forWhat) {
    setWindowTitle(Title(forWhat) + QStringLiteral(" Settings"));
    auto* form = new QFormLayout(this);

    auto* folderRow = new QHBoxLayout;
    // The folder field starts with the folder of the role being edited.
    m_folder =
        new QLineEdit(forWhat == EFor::Import ? settings.importFolder : settings.exportFolder);
    m_folder->setPlaceholderText(QStringLiteral("the folder used last"));
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    browse->setAccessibleName(QStringLiteral("Browse for the default folder"));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto* folderLabel = new QLabel(QStringLiteral("Default &folder:"));
    folderLabel->setBuddy(m_folder);
    m_folder->setAccessibleName(QStringLiteral("Default folder"));
    form->addRow(folderLabel, folderRow);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });

    if (forWhat == EFor::Export) {
        m_encodeHints = new QCheckBox(QStringLiteral("&Encode hints (ROT13)"));
        m_encodeHints->setChecked(settings.encodeHints);
        form->addRow(m_encodeHints);
        m_logs = new QSpinBox;
        // The minimum, -1, shows as "All", which matches the -1 of logsPerCache. A stored value
        // outside -1 to 999 is clamped by the spin box.
        m_logs->setRange(-1, 999);
        m_logs->setSpecialValueText(QStringLiteral("All"));
        m_logs->setValue(settings.logsPerCache);
        m_logs->setAccessibleName(QStringLiteral("Logs per cache"));
        auto* logsLabel = new QLabel(QStringLiteral("&Logs per cache:"));
        logsLabel->setBuddy(m_logs);
        form->addRow(logsLabel, m_logs);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Any "&" mnemonic mark is removed from the accessible names, so screen readers say "OK"
    // rather than "&OK".
    for (QAbstractButton* button : buttons->buttons())
        button->setAccessibleName(button->text().remove(u'&'));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CGpxSettingsDlg::Browse() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Default Folder"), m_folder->text());
    // A cancelled chooser returns an empty string, which leaves the field as it was.
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

CGpxSettings CGpxSettingsDlg::Settings() const {
    CGpxSettings s = m_settings;
    (m_for == EFor::Import ? s.importFolder : s.exportFolder) = m_folder->text().trimmed();
    if (m_encodeHints)
        s.encodeHints = m_encodeHints->isChecked();
    if (m_logs)
        s.logsPerCache = m_logs->value();
    return s;
}

int CGpxSettingsDlg::Run(const QString& homeFolder, EFor forWhat) {
    const CGpxSettings settings = CGpxSettings::Load(homeFolder);
    // Without a user the settings are only reported. Nothing is saved, and the role still returns
    // 1.
    if (!CPluginUi::Interactive()) {
        CPluginUi(Title(forWhat), homeFolder)
            .Report(forWhat == EFor::Import ? settings.DescribeImport() : settings.DescribeExport(),
                    false);
        return 1;
    }
    CGpxSettingsDlg dialog(settings, forWhat, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (forWhat == EFor::Import)
        dialog.Settings().SaveImport(homeFolder);
    else
        dialog.Settings().SaveExport(homeFolder);
    return 1;
}
