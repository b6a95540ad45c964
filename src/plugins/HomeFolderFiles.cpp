/*
 * Creates the folders and files of the home folder that the program and the command-line tool
 * expect, using the database manager, the plug-in manager, the option lists and the log template.
 */
#include "plugins/HomeFolderFiles.h"

#include "db/CCacheDbManager.h"
#include "editors/LogTemplate.h"
#include "plugins/BundledPlugins.h"
#include "plugins/CPluginMgr.h"
#include "settings/COptionList.h"

#include <QDir>

void MakeHomeFolderFiles() {
    QDir().mkpath(CCacheDbManager::Global().Folder());

    const QString pluginFolder = CPluginMgr::Global().PluginFolder();
    QDir().mkpath(pluginFolder);
    CopyBundledPlugins(BundledPluginFolders(), pluginFolder);

    COptionList::CacheTypes().Load();
    COptionList::CacheTypes().Unload();

    ExpandLogTemplate(false);
}
