/*
 * Opens the plug-in dialogs modally over the active window. The import dialog gets the import-role
 * plug-ins, every database the manager lists, and the plug-in manager's import files. The select
 * dialog gets the plug-ins of the given role.
 */
#include "ui/plugins/CQtPluginDialogs.h"

#include "db/CCacheDbManager.h"
#include "plugins/CPluginMgr.h"
#include "ui/framework/CModalRunner.h"
#include "ui/plugins/CImportRecsDlg.h"
#include "ui/plugins/CSelectPluginDlg.h"

#include <QApplication>

bool CQtPluginDialogs::RunImportDialog() {
    QStringList plugins;
    CPluginMgr::Global().GetRoleNames(kRoleImportRecords, plugins);
    QStringList databases;
    CCacheDbManager::Global().ListDbs(databases);
    CImportRecsDlg dialog(plugins, databases, QApplication::activeWindow());
    dialog.SetFiles(CPluginMgr::Global().ImportFiles());
    // Run returns false without showing anything when there is no database or none can be
    // selected.
    return dialog.Run();
}

bool CQtPluginDialogs::RunSelectPluginDialog(int role) {
    QStringList plugins;
    CPluginMgr::Global().GetRoleNames(role, plugins);
    CSelectPluginDlg dialog(role, plugins, QApplication::activeWindow());
    return CModalRunner::Run(dialog) == QDialog::Accepted;
}
