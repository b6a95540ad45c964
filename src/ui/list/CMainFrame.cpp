/*
 * Builds the main window around the record list: the List and Options menus, the command bar, and
 * the filter bar with its category button. All menu items and command-bar buttons are actions kept
 * in m_actions by command ID. Triggering one calls RunCommand, which offers the command to the
 * list first and handles only the four dialog commands the list declines. It then refreshes the
 * enabled state of every action in the same order, list first. Activating the window resumes a
 * suspended list, and an accepted close ends the application.
 */
#include "ui/list/CMainFrame.h"

#include "plugins/CPluginMgr.h"
#include "settings/COptionList.h"
#include "ui/framework/CIconSet.h"
#include "ui/framework/CQtUserInterface.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/framework/about/CAboutDlg.h"
#include "ui/list/CRecListView.h"
#include "ui/prefs/COptionListDlg.h"
#include "util/CUserInterface.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Quarrybook_MainWnd"));
    setWindowTitle(QStringLiteral("Quarrybook"));
    setWindowIcon(CIconSet::ProgramIcon());
    resize(560, 640);

    // The list window first: creating it queues its deferred start-up.
    m_listView = new CRecListView(this);
    setCentralWidget(m_listView);
    // Focus given to the frame passes on to the list, so keys reach it.
    setFocusProxy(m_listView);

    // BuildFilterBar looks up the Edit Filters action that BuildMenus created, so the menus must
    // be built first or that lookup fails.
    BuildMenus();
    BuildCommandBar();
    BuildFilterBar();
    // SetCategoryText needs m_categoryButton, which BuildFilterBar has just created.
    SetCategoryText(QStringLiteral("Unfiled"));

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [] { ShowHelpTopic(QStringLiteral("record_list_view")); });

    // Record links that the program itself opens (a link on a record page) are served like
    // links from outside.
    if (auto* qtUi = dynamic_cast<CQtUserInterface*>(&CUserInterface::Get()))
        qtUi->SetRecordLinkHandler([this](const QString& link) { OnCopyData(link); });

    // Sets the first enabled states before any menu opens or any button is pressed.
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The handler captures this, so it is removed before the frame is destroyed.
    if (auto* qtUi = dynamic_cast<CQtUserInterface*>(&CUserInterface::Get()))
        qtUi->SetRecordLinkHandler(nullptr);
    // The list window stores its category and releases its database while the frame still
    // exists, because it reaches the frame for the category button.
    delete m_listView;
    m_listView = nullptr;
}

// Stores the action under its ID, replacing any earlier action with the same ID in the map; the
// frame remains the parent of both. Triggering the action calls RunCommand.
QAction* CMainFrame::MakeAction(CommandId id, const QString& caption) {
    auto* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::AddAction(QMenu* menu, CommandId id, const QString& caption) {
    QAction* action = MakeAction(id, caption);
    menu->addAction(action);
    return action;
}

void CMainFrame::BuildMenus() {
    QMenu* list = menuBar()->addMenu(QStringLiteral("List"));
    AddAction(list, CommandId::MoveRecords, QStringLiteral("Move Records"));
    AddAction(list, CommandId::DeleteRecords, QStringLiteral("Delete Records"));
    AddAction(list, CommandId::PurgeInactive, QStringLiteral("Purge Inactive"));
    AddAction(list, CommandId::RecordCount, QStringLiteral("Record Count"));
    list->addSeparator();
    AddAction(list, CommandId::Bookmarks, QStringLiteral("Bookmarks"));
    AddAction(list, CommandId::ClearBookmarks, QStringLiteral("Clear Bookmarks"));
    list->addSeparator();
    AddAction(list, CommandId::SelectDatabase, QStringLiteral("Select Database"));
    AddAction(list, CommandId::CompactDatabase, QStringLiteral("Compact Database"));
    list->addSeparator();
    AddAction(list, CommandId::ClearFilters, QStringLiteral("Clear Filters"));
    AddAction(list, CommandId::EditFilters, QStringLiteral("Edit Filters"));
    AddAction(list, CommandId::EditCategories, QStringLiteral("Edit Categories"));
    AddAction(list, CommandId::EditColumns, QStringLiteral("Edit Columns"));

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    QMenu* bugs = options->addMenu(QStringLiteral("Travel Bugs"));
    AddAction(bugs, CommandId::BugInventory, QStringLiteral("Inventory"));
    AddAction(bugs, CommandId::BugViewLog, QStringLiteral("View Log"));
    AddAction(bugs, CommandId::BugClearLog, QStringLiteral("Clear Log"));
    options->addSeparator();
    AddAction(options, CommandId::EditCacheTypes, QStringLiteral("Edit Cache Types"));
    AddAction(options, CommandId::EditContainerTypes, QStringLiteral("Edit Container Types"));
    AddAction(options, CommandId::EditSiteUserIds, QStringLiteral("Edit Website User IDs"));
    AddAction(options, CommandId::Preferences, QStringLiteral("Preferences"));
    options->addSeparator();
    AddAction(options, CommandId::About, QStringLiteral("About Quarrybook..."));

    // The enabled states follow the list (database, plug-ins, suspension) at every opening.
    for (QMenu* menu : {list, options, bugs})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::BuildCommandBar() {
    // Command bar icons are 32 pixels square on a high-density screen and 16 otherwise.
    const int edge = IsHighDensityScreen() ? 32 : 16;
    m_commandBar = addToolBar(QStringLiteral("Command Bar"));
    m_commandBar->setObjectName(QStringLiteral("CommandBar"));
    m_commandBar->setMovable(false);
    m_commandBar->setIconSize(QSize(edge, edge));

    struct Button {
        CommandId id;
        const char* caption;
        const char* image;
    };
    // Each entry gives the command, its caption (also used as the tooltip) and the image name,
    // rendered at the bar's icon size.
    static const Button buttons[] = {
        {CommandId::NewRecord, "New Record", "new-record"},
        {CommandId::MarkWaypoint, "Mark Waypoint", "mark-waypoint"},
        {CommandId::ExportRecords, "Export Records", "export-records"},
        {CommandId::ImportRecords, "Import Records", "import-records"},
        {CommandId::Calculation, "Calculation", "calculation"},
    };
    for (const Button& button : buttons) {
        QAction* action = MakeAction(button.id, QString::fromLatin1(button.caption));
        action->setToolTip(action->text());
        action->setIcon(
            QIcon(CIconSet::Render(QString::fromLatin1(button.image), QSize(edge, edge))));
        m_commandBar->addAction(action);
    }
}

void CMainFrame::BuildFilterBar() {
    const bool large = IsHighDensityScreen();
    // Filter bar images are one pixel shorter than they are wide: 32×31 or 16×15.
    const QSize imageSize = large ? QSize(32, 31) : QSize(16, 15);
    m_filterBar = addToolBar(QStringLiteral("Filter Bar"));
    m_filterBar->setObjectName(QStringLiteral("FilterBar"));
    m_filterBar->setMovable(false);
    m_filterBar->setIconSize(imageSize);

    // The filter bar shares this action with the List menu, so the button and the menu item run
    // the same command and share one enabled state.
    QAction* editFilters = m_actions.at(CommandId::EditFilters);
    editFilters->setToolTip(QStringLiteral("Edit Filters"));
    editFilters->setIcon(QIcon(CIconSet::Render(QStringLiteral("edit-filters"), imageSize)));
    m_filterBar->addAction(editFilters);

    // The space between takes all the width the two buttons leave.
    auto* stretch = new QWidget(m_filterBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_filterBar->addWidget(stretch);

    // The category button is a widget, not an action, so UpdateCommandStates never disables it; a
    // click runs CategoryMenu through RunCommand.
    m_categoryButton = new QToolButton(m_filterBar);
    m_categoryButton->setObjectName(QStringLiteral("CategoryButton"));
    // The caption is the current category's name; the tooltip, also read out by screen readers,
    // says what the button chooses.
    m_categoryButton->setToolTip(QStringLiteral("Category"));
    m_categoryButton->setAccessibleDescription(QStringLiteral("Category"));
    m_categoryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_categoryButton->setIcon(QIcon(CIconSet::Render(QStringLiteral("drop-down"), imageSize)));
    // The arrow after the text, as on a drop-down button.
    m_categoryButton->setLayoutDirection(Qt::RightToLeft);
    connect(m_categoryButton, &QToolButton::clicked, this,
            [this] { RunCommand(CommandId::CategoryMenu); });
    m_filterBar->addWidget(m_categoryButton);
}

void CMainFrame::SetPendingCommand(const QString& text) {
    m_pendingCommand = text;
}

// Does nothing while there is no button yet.
void CMainFrame::SetCategoryText(const QString& name) {
    if (m_categoryButton)
        m_categoryButton->setText(name);
}

// Returns null for an ID that never got an action, unlike the at() lookup in BuildFilterBar.
QAction* CMainFrame::Action(CommandId id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// The list gets the first chance at every command, and the frame's switch sees only the commands
// the list declines. The states are refreshed after each command, because the command may have
// changed what is enabled.
void CMainFrame::RunCommand(CommandId id) {
    if (!m_listView->HandleCommand(id))
        HandleCommand(id);
    UpdateCommandStates();
}

bool CMainFrame::HandleCommand(CommandId id) {
    switch (id) {
    case CommandId::About: {
        // Plug-in names and versions, in the QMap's key order, become the version list that the
        // About dialog shows.
        QMap<QString, QString> versions;
        CPluginMgr::Global().GetVersions(versions);
        CAboutVerPage::ModuleVersions plugins;
        for (auto it = versions.cbegin(); it != versions.cend(); ++it)
            plugins.emplace_back(it.key(), it.value());
        CAboutDlg::Run(std::move(plugins), this);
        return true;
    }
    case CommandId::EditCacheTypes:
        COptionListDlg::Edit(COptionList::CacheTypes(), this);
        return true;
    case CommandId::EditContainerTypes:
        COptionListDlg::Edit(COptionList::ContainerTypes(), this);
        return true;
    case CommandId::EditSiteUserIds:
        // The list shows the owned records by these IDs.
        if (COptionListDlg::Edit(COptionList::SiteUserIds(), this))
            m_listView->Refilter();
        return true;
    // Any other command is left to the list or has no handler here, and RunCommand does nothing
    // more with it.
    default:
        return false;
    }
}

// The four dialog commands are always enabled. For any other command this returns false and leaves
// `enabled` as the caller set it.
bool CMainFrame::CommandState(CommandId id, bool& enabled) const {
    switch (id) {
    case CommandId::About:
    case CommandId::EditCacheTypes:
    case CommandId::EditContainerTypes:
    case CommandId::EditSiteUserIds:
        enabled = true;
        return true;
    default:
        return false;
    }
}

void CMainFrame::UpdateCommandStates() {
    // Each action starts disabled, so an ID that neither the list nor the frame claims stays
    // disabled.
    for (const auto& [id, action] : m_actions) {
        bool enabled = false;
        if (!m_listView->CommandState(id, enabled))
            CommandState(id, enabled);
        action->setEnabled(enabled);
    }
}

void CMainFrame::BringToFront() {
    // A minimized window is restored first, so that raising and activating it actually show it.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// Texts from other programs and record links opened inside the program both reach the list as
// requests.
void CMainFrame::OnCopyData(const QString& text) {
    m_listView->OnRequest(text);
}

void CMainFrame::changeEvent(QEvent* event) {
    // Activation (by any means) lets a list that gave up its records load them again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_listView)
        m_listView->Resume();
    // The base class still handles every change event, including activation.
    QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The base handler decides whether the close is accepted; only an accepted close quits.
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, even while a help window is still open.
    if (event->isAccepted())
        QCoreApplication::quit();
}
