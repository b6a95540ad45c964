// The log editor's Voice page, for the documentation.
#include "VoiceScreenshots.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "editors/CLogEditor.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogVoicePage.h"
#include "ui/framework/CModalRunner.h"
#include "util/CVoiceNotes.h"
#include "voice/CMemoryAudioDevice.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

// A separate database, "VoiceScreens", holds a one-record cache. The function returns without
// pictures when that database cannot be opened.
void SaveVoiceScreenshots(const std::function<void(QWidget&, const char*)>& save) {
    CCacheDb* db = CCacheDbManager::Global().OpenDb(QStringLiteral("VoiceScreens"));
    if (!db)
        return;
    CCacheRecord cache;
    cache.wpt = QStringLiteral("GC2M4Q");
    cache.name = QStringLiteral("Old Quarry Rim");
    cache.log_type = CLogEditor::kFound;
    db->SaveRecord(cache, true);

    CVoiceNotes& voice = CVoiceNotes::Global();
    // The device's ownership moves into the global voice notes. `device` keeps a raw pointer to
    // drive it later, which is usable while the voice notes hold it.
    auto owned = std::make_unique<CMemoryAudioDevice>();
    CMemoryAudioDevice* device = owned.get();
    voice.SetDevice(std::move(owned));
    // The record is set before NotePath is asked for, and a file is written there so the page has
    // a note to show.
    voice.SetRecord(db->GetName(), cache.id);
    QFile note(voice.NotePath());
    if (note.open(QIODevice::WriteOnly))
        note.write(QByteArray(24000, char(0x80)));
    note.close();

    CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
        sheet.resize(420, 420);
        // The Voice page is taken as the last page, so its index comes from the page count.
        sheet.SetActivePage(sheet.PageCount() - 1);
        QApplication::processEvents();
        save(sheet, "log-editor-voice");
        // Record is clicked, then the in-memory device is told to complete with 8000 before the
        // second picture.
        sheet.VoicePage()->RecordButton()->click();
        device->CompleteNext(8000);
        QApplication::processEvents();
        save(sheet, "log-editor-voice-recording");
        sheet.reject();
    });
    {
        CLogEditDlg editor(*db, cache, 0);
        editor.Run();
    }
    // After the editor closes, the note file is deleted and the database released.
    voice.DeleteNote();
    CCacheDbManager::Global().ReleaseDb(db);
}
