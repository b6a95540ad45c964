#include "app/CMainApp.h"

#include "plugins/HomeFolderFiles.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "ui/framework/CSingleInstance.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/list/CMainFrame.h"
#include "util/FileHelpers.h"
#include "util/HomeFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cassert>
#include <cstdio>

namespace {

CMainApp* g_app = nullptr;

} // namespace

CMainApp::CMainApp() = default;

CMainApp::~CMainApp() = default;

CMainApp& CMainApp::Global() {
    assert(g_app && "no application installed");
    return *g_app;
}

void CMainApp::SetGlobal(CMainApp* app) {
    g_app = app;
}

bool CMainApp::InitInstance(const QString& commandLine) {
    // 1. The screen's pixel density, unless it is known already.
    ReadScreenDpi();

    // 2. Make the main window findable by a second start. A program that cannot be found still
    //    works, so a socket that cannot be created does not stop it.
    m_singleInstance = std::make_unique<CSingleInstance>();
    m_singleInstance->Listen();

    // 3, 4. The record view's HTML viewer and the date and time pickers are ordinary widgets
    //       here and need no initialisation of their own.

    // 5, 6. Program path, version text and the folder every data file lives in.
    m_programPath = QCoreApplication::applicationFilePath();
    m_versionText = ProgramVersionText();
    m_programFolder = HomeFolderSlash();

    // 7. The travel bug inventory; without it the program does not start.
    if (!CBugInventory::Global().Open(m_programFolder))
        return false;

    // 8, 9, 11, 12. The database folder, the plug-in folder with the plug-ins that come with
    //              the program brought up to date, the cache type file and the log template.
    //              10: the voice-note recorder took the home folder when it was constructed.
    MakeHomeFolderFiles();

    // 13, 14. The settings.
    CAppSettings::Global().LoadSettings();

    // 15. The main window. Creating it creates the list window, which queues its deferred
    //     start-up (opening the current database) to run once the event loop runs.
    m_mainFrame = std::make_unique<CMainFrame>();
    QObject::connect(m_singleInstance.get(), &CSingleInstance::ForegroundRequested,
                     m_mainFrame.get(), &CMainFrame::BringToFront);
    QObject::connect(m_singleInstance.get(), &CSingleInstance::TextReceived, m_mainFrame.get(),
                     &CMainFrame::OnCopyData);
    m_mainFrame->SetPendingCommand(commandLine);
    m_mainFrame->show();
    m_mainFrame->repaint();
    return true;
}

void CMainApp::ExitInstance() {
    CBugInventory::Global().Close();
    CAppSettings::Global().SaveSettings();
    m_singleInstance.reset();
}

void CMainApp::DestroyMainFrame() {
    m_mainFrame.reset();
}
