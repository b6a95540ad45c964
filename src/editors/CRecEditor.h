#pragma once

#include <QString>
#include <QtGlobal>

class CCacheDb;
class CCacheRecord;

// The record editor's working copy of one record and the rules of confirming it, without
// windows: the pages of "Edit Record" show and change the members, the sheet calls Confirm on OK
// and Store before it hands the record to a plug-in. The record and database are the caller's.
class CRecEditor {
public:
    // `untouchedNew` marks a new record without coordinates: confirming it unchanged stores
    // nothing.
    CRecEditor(CCacheDb& db, CCacheRecord& record, bool untouchedNew = false);

    // Copies the record into the working copy, and adds the record's type to the cache types
    // list when it is missing there, so that the type can be chosen.
    void ReadRecord();

    // Any change on a page: a confirmation now stores the record.
    void Touch() { m_untouched = false; }
    bool Untouched() const { return m_untouched; }

    // Sets the coordinates from their text; the empty text means none. False (and the
    // coordinates unchanged) for a text in no accepted form or out of range.
    bool SetCoordinateText(const QString& text);
    // The coordinates as text, empty when there are none.
    QString CoordinateText() const;

    // Copies the working copy into the record (the flags from the four check boxes, every other
    // flag bit dropped; the record's web address, past logs, images and user log untouched) and
    // saves it. On failure "Error saving database record!" is shown, the record is left as it was
    // and false returned.
    bool Store();
    // The sheet was confirmed: 1 when the record was stored, 2 when there was nothing to store
    // (an untouched new record), 0 when the save failed. After a failed save the sheet stays
    // open with the user's edits, so that nothing typed is lost; the database keeps what it
    // held before.
    int Confirm();

    CCacheDb& Db() const { return m_db; }
    CCacheRecord& Record() const { return m_record; }

    // The working copy, as the pages show it.
    QString m_name;
    QString m_wpt;
    QString m_rtype;
    QString m_cont;
    QString m_owner;
    QString m_diff;
    QString m_terr;
    QString m_descr;
    QString m_hints;
    QString m_custom1;
    QString m_custom2;
    QString m_custom3;
    double m_lat = 200.0;
    double m_lon = 200.0;
    quint16 m_cid = 0;
    bool m_found = false;
    bool m_bookmarked = false;
    bool m_disabled = false;
    bool m_hasBugs = false; // not shown; given back as read

private:
    CCacheDb& m_db;
    CCacheRecord& m_record;
    bool m_untouched;
};
