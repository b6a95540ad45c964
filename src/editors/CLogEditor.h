#pragma once

#include "db/CCacheRecord.h"
#include "util/Timestamps.h"

#include <QString>
#include <QtGlobal>

class CBugRecord;
class CCacheDb;

// The log editor's working copy of a record's user log (type, notes, start and end time) and the
// rules of "Edit Log Notes" that need no window: the requested log type, the automatic template,
// the question before a log of type None clears everything, the find and not-found actions of the
// preferences, and what is stored on OK and after Cancel. The record and database are the
// caller's; the record is changed in place only by a successful store.
class CLogEditor {
public:
    enum LogType { kNone = 0, kNote = 1, kFound = 2, kNotFound = 3 };

    // The question asked before a log of type None clears the notes, the times and the voice
    // note.
    static const QString kClearQuestion;

    // `requestedType` is 2 for "Log Found", 3 for "Log Not Found" and 0 to keep the record's type.
    CLogEditor(CCacheDb& db, CCacheRecord& record, int requestedType);

    // Opening: binds the voice notes to the record, copies the record's log into the working copy,
    // fills empty notes with the expanded template when "AutoInsLogTmpl" is on (counting a find
    // when the requested or the record's type is Found; a log of type None then becomes a Note),
    // and remembers the type and flags the record had.
    void Begin();

    // The Log page shows its data for the first time: a requested type replaces the working type,
    // once.
    void TakeRequestedType();

    // The notes were typed into (or a template put in): a log of type None becomes a Note.
    void NotesTyped();
    // A time was set through its dialog (`end` for the end time): a log of type None becomes a
    // Note.
    void SetTime(bool end, Timestamp time);
    // A time was cleared; the type stays.
    void ClearTime(bool end);
    // A travel bug was taken from the cache or dropped into it: the movement is written to the
    // travel bug log, a line is added to the working notes and a log of type None becomes a Note.
    // The record itself is not changed until OK.
    void NoteBugMoved(const CBugRecord& bug, bool taken);

    // The sheet is confirmed from the Log or Time tab. A log of type None with something to clear
    // (notes, a time, a voice note) asks kClearQuestion: No turns the log into a Note and returns
    // false (the sheet stays open); Yes, or nothing to clear, empties the notes, clears both times,
    // deletes the voice note and returns true.
    bool ConfirmNoneLog();

    // The sheet was confirmed: the travel bug flag is brought up to date, the working copy is
    // copied into the record, the find or not-found actions are applied when the type changed to
    // Found or Not Found, and the record is saved. Returns 1 when stored; 0 when the save failed
    // ("Error saving database record!" was shown; the record object is as it was, so the sheet
    // can stay open with the user's edits).
    int StoreOnOk();
    // The sheet ended otherwise with `sheetResult`: when the travel bug flag changed (bugs taken or
    // dropped meanwhile), the flags alone are stored and 1 returned; otherwise (or when storing
    // the flags failed, which is reported) the sheet's result.
    int FinishCancelled(int sheetResult);

    // Moves the record to the category of a configured name: only when that name is a category of
    // the database (or "Unfiled") does the record's category change.
    static void MoveToConfiguredCategory(const CCacheDb& db, CCacheRecord& record,
                                         const QString& name);

    CCacheDb& Db() const { return m_db; }
    CCacheRecord& Record() const { return m_record; }
    int RequestedType() const { return m_requestedType; }
    bool CountsFind() const { return m_type == kFound; }

    // The working copy, as the pages show it.
    QString m_notes;
    int m_type = kNone;
    Timestamp m_start = 0;
    Timestamp m_end = 0;

private:
    CCacheDb& m_db;
    CCacheRecord& m_record;
    int m_requestedType;
    int m_oldType = kNone;
    quint32 m_oldFlags = 0;
};
