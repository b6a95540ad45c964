/*
 * Lists the configuration plug-ins by name and runs the chosen one. The constructor only builds
 * and wires the widgets. OnInitPage fills the sorted list and sets the button state. The Config
 * button and a double click on a row both end in OnConfig, which invokes the plug-in whose name is
 * the row's text.
 */
#include "ui/prefs/CPrefPluginPage.h"

#include "plugins/CPluginMgr.h"
#include "ui/prefs/CPrefsDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CPrefPluginPage::CPrefPluginPage(CPrefsDlg&, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Plugins"), parent), m_list(new QListWidget(this)),
      m_config(new QPushButton(QStringLiteral("Config"), this)) {
    auto* label = new QLabel(QStringLiteral("Configuration plugins:"), this);
    label->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Configuration plugins"));
    m_list->setSortingEnabled(true);
    // With auto-default off, this button does not become the default button when it takes focus,
    // so Enter pressed in the sheet does not run a plug-in through it.
    m_config->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_config);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CPrefPluginPage::UpdateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPrefPluginPage::OnConfig);
    connect(m_config, &QPushButton::clicked, this, &CPrefPluginPage::OnConfig);
}

void CPrefPluginPage::OnInitPage() {
    QStringList names;
    CPluginMgr::Global().GetRoleNames(kRoleConfiguration, names);
    m_list->addItems(names);
    // Nothing is selected yet, so Config starts disabled.
    UpdateButtons();
}

void CPrefPluginPage::UpdateButtons() {
    m_config->setEnabled(!m_list->selectedItems().isEmpty());
}

void CPrefPluginPage::OnConfig() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    CPluginMgr& plugins = CPluginMgr::Global();
    // The plug-in manager's queue is reset before the call, so nothing queued earlier goes along
    // with this run.
    plugins.ResetQueue();
    plugins.Invoke(kRoleConfiguration, selected.first()->text());
}
