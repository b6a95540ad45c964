#include "cli/CCliSession.h"

#include "cli/CTemporarySettings.h"
#include "db/CCacheDbManager.h"
#include "editors/LogTemplate.h"
#include "plugins/BundledPlugins.h"
#include "plugins/CCoreObjects.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "settings/COptionList.h"
#include "travelbugs/CBugInventory.h"
#include "util/HomeFolder.h"

#include <QDir>

CCliSession::CCliSession(bool answerYes) : m_ui(answerYes) {
    CUserInterface::Install(&m_ui);
    m_core = std::make_unique<CCoreObjects>();

    // The home folder as the program's start prepares it, in the same order, so that a first
    // run of the tool leaves what a first start of the program would: the travel bug inventory
    // (a failure has been shown; the commands that need it fail), the database folder, the
    // plug-in folder with the plug-ins that come with the program brought up to date, the cache
    // type file and the log template.
    CBugInventory::Global().Open(HomeFolderSlash());
    QDir().mkpath(CCacheDbManager::Global().Folder());
    const QString pluginFolder = m_core->Plugins().PluginFolder();
    QDir().mkpath(pluginFolder);
    CopyBundledPlugins(BundledPluginFolders(), pluginFolder);
    COptionList::CacheTypes().Load();
    COptionList::CacheTypes().Unload();
    ExpandLogTemplate(false);

    m_core->Settings().LoadSettings();
    m_temporary = std::make_unique<CTemporarySettings>();
}

CCliSession::~CCliSession() {
    m_temporary.reset();
    m_core.reset();
    CUserInterface::Install(nullptr);
}
