/*
 * Test fixture base that gives each test a home folder with a voice-note recorder, settings and a
 * database manager, each created and registered as its process-wide global. TearDown undoes SetUp
 * in reverse order.
 */
#pragma once

#include "CTestHome.h"

#include "db/CCacheDbManager.h"
#include "settings/CAppSettings.h"
#include "util/CVoiceNotes.h"

#include <memory>

// A fresh home folder with a database manager, a voice-note recorder and settings installed.
class CDbManagerHome : public CTestHome {
protected:
    void SetUp() override {
        CTestHome::SetUp();
        notes = std::make_unique<CVoiceNotes>();
        CVoiceNotes::SetGlobal(notes.get());
        CAppSettings::SetGlobal(&settings);
        manager = std::make_unique<CCacheDbManager>();
        CCacheDbManager::SetGlobal(manager.get());
    }
    void TearDown() override {
        // The manager is destroyed first, while the settings and voice-note globals installed
        // before it are still registered.
        manager.reset();
        CAppSettings::SetGlobal(nullptr);
        CVoiceNotes::SetGlobal(nullptr);
        notes.reset();
        CTestHome::TearDown();
    }

    std::unique_ptr<CVoiceNotes> notes;
    CAppSettings settings;
    std::unique_ptr<CCacheDbManager> manager;
};
