#pragma once

#include "editors/CLogEditor.h"
#include "ui/framework/CPropertySheetEx.h"

class CCacheDb;
class CCacheRecord;
class CLogBugsPage;
class CLogNotesPage;
class CLogTimePage;
class CLogVoicePage;

// "Edit Log Notes": the user's own log of a cache on the pages "Log" (notes and type), "Time"
// (start and end of the hunt), "Bugs" (the travel bugs taken from the cache or left in it) and
// "Voice" (the record's voice note; "AutoVoiceNotes" opens the sheet there). OK from either page
// first asks before a log of type None clears everything, then stores the log with the find actions
// of the preferences; a save that fails keeps the sheet open with the user's edits.
class CLogEditDlg : public CPropertySheetEx {
    Q_OBJECT
public:
    static const QString kHelpTopic;

    // `requestedType`: 2 for "Log Found", 3 for "Log Not Found", 0 to keep the record's type.
    CLogEditDlg(CCacheDb& db, CCacheRecord& record, int requestedType, QWidget* parent = nullptr);
    ~CLogEditDlg() override;

    // Runs the sheet: 1 when the record's list row and page must be refreshed (the log was
    // stored, or the travel bug flag changed meanwhile), anything else otherwise.
    int Run();

    CLogEditor& Editor() { return m_editor; }
    CLogNotesPage* NotesPage() const { return m_notes; }
    CLogTimePage* TimePage() const { return m_time; }
    CLogVoicePage* VoicePage() const { return m_voice; }
    CLogBugsPage* BugsPage() const { return m_bugs; }
    // The Log page shows the working log type again (after a time was set, for example).
    void ShowLogType();

public slots:
    void accept() override;

private:
    CLogEditor m_editor;
    CLogNotesPage* m_notes;
    CLogTimePage* m_time;
    CLogBugsPage* m_bugs;
    CLogVoicePage* m_voice;
    int m_result = 0;
};
