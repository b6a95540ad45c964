/*
 * Keeps a working copy of a record's log apart from the record: Begin copies the log in and
 * remembers the starting type and flags, the page calls change only the working copy, and
 * StoreOnOk or FinishCancelled decides what reaches the database. Begin must run first, as it
 * binds the global voice notes to this record, which ConfirmNoneLog then checks and deletes.
 */
#include "editors/CLogEditor.h"

#include "db/CCacheDb.h"
#include "editors/EditorText.h"
#include "editors/LogTemplate.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "util/CUserInterface.h"
#include "util/CVoiceNotes.h"

const QString CLogEditor::kClearQuestion = QStringLiteral(
    "Setting a log type of \"None\" will clear all information in this form.  Are you sure you "
    "want to do this?");

namespace {
const QString kSaveError = QStringLiteral("Error saving database record!");
}

CLogEditor::CLogEditor(CCacheDb& db, CCacheRecord& record, int requestedType)
    : m_db(db), m_record(record), m_requestedType(requestedType) {}

void CLogEditor::Begin() {
    CVoiceNotes::Global().SetRecord(m_db.GetName(), m_record.id);
    m_notes = m_record.log_notes;
    m_type = m_record.log_type;
    m_start = m_record.log_start;
    m_end = m_record.log_end;
    if (m_notes.isEmpty() && CAppSettings::Global().m_autoInsLogTmpl) {
        m_notes = ExpandLogTemplate(m_requestedType == kFound || m_record.log_type == kFound);
        if (m_type == kNone)
            m_type = kNote;
    }
    m_oldType = m_type;
    m_oldFlags = m_record.flags;
}

void CLogEditor::TakeRequestedType() {
    // Zero means no request; clearing the request makes later calls change nothing.
    if (m_requestedType != 0)
        m_type = m_requestedType;
    m_requestedType = 0;
}

void CLogEditor::NotesTyped() {
    if (m_type == kNone)
        m_type = kNote;
}

void CLogEditor::SetTime(bool end, Timestamp time) {
    (end ? m_end : m_start) = time;
    if (m_type == kNone)
        m_type = kNote;
}

void CLogEditor::ClearTime(bool end) {
    (end ? m_end : m_start) = 0;
}

void CLogEditor::NoteBugMoved(const CBugRecord& bug, bool taken) {
    // The log line names the cache; the note goes to a copy that carries the working log, so
    // that a later Cancel leaves the record as it is stored.
    CCacheRecord cache = m_record;
    // The copy carries the working notes and type, so the logged line is added to what was typed,
    // and the result is read back from it.
    cache.log_notes = m_notes;
    cache.log_type = m_type;
    CBugInventory::Global().LogTransfer(bug, &cache, taken);
    m_notes = cache.log_notes;
    m_type = cache.log_type;
}

bool CLogEditor::ConfirmNoneLog() {
    if (m_type != kNone)
        return true;
    CVoiceNotes& voice = CVoiceNotes::Global();
    const bool somethingToClear =
        !m_notes.isEmpty() || m_start != 0 || m_end != 0 || voice.NoteExists();
    // No turns the type into Note, so the next confirmation passes without asking again.
    if (somethingToClear && !AskYesNo(kClearQuestion)) {
        m_type = kNote;
        return false;
    }
    m_notes.clear();
    m_start = 0;
    m_end = 0;
    voice.DeleteNote();
    return true;
}

void CLogEditor::MoveToConfiguredCategory(const CCacheDb& db, CCacheRecord& record,
                                          const QString& name) {
    const quint16 id = db.CategoryIdOf(name);
    // The id from CategoryIdOf is trusted only when CategoryNameOf gives back exactly the
    // configured name.
    if (db.CategoryNameOf(id) == name)
        record.cid = id;
}

int CLogEditor::StoreOnOk() {
    // Put back if the save fails, so the caller's record still matches the database.
    const CCacheRecord before = m_record;
    m_db.RefreshBugFlag(m_record);
    m_record.log_notes = CleanEditorText(m_notes);
    m_record.log_type = m_type;
    m_record.log_start = m_start;
    m_record.log_end = m_end;

    const CAppSettings& settings = CAppSettings::Global();
    // Only a change of type in this session triggers the actions; re-saving a log that was already
    // Found neither stamps the time nor moves the record again.
    if (m_type != m_oldType && m_type == kFound) {
        if (settings.m_markFound)
            m_record.flags |= kFlagFound;
        if (settings.m_timeFound)
            m_record.log_end = CurrentTimestamp();
        if (settings.m_changeFound)
            MoveToConfiguredCategory(m_db, m_record, settings.m_categFound);
    } else if (m_type != m_oldType && m_type == kNotFound) {
        if (settings.m_timeNF)
            m_record.log_end = CurrentTimestamp();
        if (settings.m_changeNF)
            MoveToConfiguredCategory(m_db, m_record, settings.m_categNF);
    }
    if (!m_db.SaveRecord(m_record)) {
        ShowError(kSaveError);
        m_record = before;
        return 0;
    }
    return 1;
}

int CLogEditor::FinishCancelled(int sheetResult) {
    m_db.RefreshBugFlag(m_record);
    // Only a flag change from the refresh above is stored; otherwise the sheet's own result passes
    // through.
    if (m_record.flags == m_oldFlags)
        return sheetResult;
    if (!m_db.SetRecordFlags(m_record.id, m_record.flags)) {
        ShowError(kSaveError);
        return sheetResult;
    }
    return 1;
}
