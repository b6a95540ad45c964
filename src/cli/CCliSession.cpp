#include "cli/CCliSession.h"

#include "cli/CTemporarySettings.h"
#include "plugins/CCoreObjects.h"
#include "plugins/HomeFolderFiles.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "util/HomeFolder.h"

CCliSession::CCliSession(bool answerYes) : m_ui(answerYes) {
    CUserInterface::Install(&m_ui);
    m_core = std::make_unique<CCoreObjects>();

    // The home folder as the program's start prepares it, in the same order, so that a first
    // run of the tool leaves what a first start of the program would: the travel bug inventory
    // (a failure has been shown; the commands that need it fail), then the home folder's files.
    CBugInventory::Global().Open(HomeFolderSlash());
    MakeHomeFolderFiles();

    m_core->Settings().LoadSettings();
    m_temporary = std::make_unique<CTemporarySettings>();
}

CCliSession::~CCliSession() {
    m_temporary.reset();
    m_core.reset();
    CUserInterface::Install(nullptr);
}
