/*
 * Holds the record editor's working copy: ReadRecord copies a record's fields and four flag bits
 * into public members, the pages edit those members, and Store cleans the texts and writes them
 * back before saving. Confirm either skips an untouched new record or calls Store. On a failed
 * save the record is restored from a copy taken first, while the members keep the user's edits.
 */
#include "editors/CRecEditor.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "editors/EditorText.h"
#include "settings/COptionList.h"
#include "util/CUserInterface.h"
#include "util/Coordinates.h"

namespace {
const QString kSaveError = QStringLiteral("Error saving database record!");
}

CRecEditor::CRecEditor(CCacheDb& db, CCacheRecord& record, bool untouchedNew)
    : m_db(db), m_record(record), m_untouched(untouchedNew) {}

void CRecEditor::ReadRecord() {
    const CCacheRecord& r = m_record;
    m_bookmarked = (r.flags & kFlagBookmarked) != 0;
    m_found = (r.flags & kFlagFound) != 0;
    m_hasBugs = (r.flags & kFlagBugs) != 0;
    m_disabled = (r.flags & kFlagDisabled) != 0;
    m_name = r.name;
    m_rtype = r.rtype;
    m_wpt = r.wpt;
    m_lat = r.lat;
    m_lon = r.lon;
    m_cid = r.cid;
    m_diff = r.diff;
    m_terr = r.terr;
    m_cont = r.cont;
    m_owner = r.owner;
    m_descr = r.descr;
    m_hints = r.hints;
    m_custom1 = r.custom1;
    m_custom2 = r.custom2;
    m_custom3 = r.custom3;
    if (!m_rtype.isEmpty())
        COptionList::CacheTypes().AddIfMissing(m_rtype);
}

bool CRecEditor::SetCoordinateText(const QString& text) {
    if (text.isEmpty()) {
        m_lat = kNoCoordinate;
        m_lon = kNoCoordinate;
        return true;
    }
    double lat = 0;
    double lon = 0;
    // Parsed into locals first, so a text that fails leaves m_lat and m_lon as they were.
    if (!ParseCoordinates(text, lat, lon))
        return false;
    m_lat = lat;
    m_lon = lon;
    return true;
}

QString CRecEditor::CoordinateText() const {
    return HasCoordinates(m_lat, m_lon) ? FormatCoordinates(m_lat, m_lon) : QString();
}

bool CRecEditor::Store() {
    CCacheRecord& r = m_record;
    const CCacheRecord before = r;
    r.cid = m_cid;
    r.flags = (m_disabled ? kFlagDisabled : 0) | (m_found ? kFlagFound : 0) |
              (m_bookmarked ? kFlagBookmarked : 0) | (m_hasBugs ? kFlagBugs : 0);
    r.name = CleanEditorText(m_name);
    r.rtype = CleanEditorText(m_rtype);
    r.wpt = CleanEditorText(m_wpt);
    r.lat = m_lat;
    r.lon = m_lon;
    r.cont = CleanEditorText(m_cont);
    r.owner = CleanEditorText(m_owner);
    r.diff = CleanEditorText(m_diff);
    r.terr = CleanEditorText(m_terr);
    r.descr = CleanEditorText(m_descr);
    r.hints = CleanEditorText(m_hints);
    r.custom1 = CleanEditorText(m_custom1);
    r.custom2 = CleanEditorText(m_custom2);
    r.custom3 = CleanEditorText(m_custom3);
    // Cleared before saving, so after a failed save a second OK tries to store again instead of
    // returning 2.
    m_untouched = false;
    if (!m_db.SaveRecord(r)) {
        ShowError(kSaveError);
        // The record keeps what the database holds; the pages keep the user's edits.
        r = before;
        return false;
    }
    return true;
}

int CRecEditor::Confirm() {
    if (m_untouched)
        return 2;
    return Store() ? 1 : 0;
}
