#pragma once

#include "editors/CRecEditor.h"
#include "ui/framework/CPropertySheetEx.h"

class CCacheDb;
class CCacheRecord;
class CRecCustomPage;
class CRecDescPage;
class CRecHintsPage;
class CRecInfo2Page;
class CRecInfoPage;
class CRecordPluginBar;

// "Edit Record": the record on five pages (Info, Info2, Desc, Hints, Custom) with the record
// plug-ins on a toolbar below. OK stores the record unless it is a new record nobody touched; a
// save that fails keeps the sheet open with the user's edits. A toolbar button stores the record
// first and then hands it to the plug-in of its role.
class CRecEditDlg : public CPropertySheetEx {
    Q_OBJECT
public:
    static const QString kHelpTopic;

    // `untouchedNew` marks a new record without coordinates (see CRecEditor).
    CRecEditDlg(CCacheDb& db, CCacheRecord& record, bool untouchedNew = false,
                QWidget* parent = nullptr);
    ~CRecEditDlg() override;

    // Reads the record into the pages and runs the sheet: 1 when the record was stored by the
    // confirmation, 2 otherwise (cancelled, nothing to store, or a plug-in run from the toolbar
    // changed the database and closed the sheet).
    int Run();

    // The record was stored at least once while the sheet was open (by OK or before a plug-in
    // ran), so the list must show it as it is now whatever the sheet's result.
    bool Stored() const { return m_stored; }

    CRecEditor& Editor() { return m_editor; }
    CRecInfoPage* InfoPage() const { return m_info; }
    CRecInfo2Page* Info2Page() const { return m_info2; }
    CRecDescPage* DescPage() const { return m_desc; }
    CRecHintsPage* HintsPage() const { return m_hints; }
    CRecCustomPage* CustomPage() const { return m_custom; }
    CRecordPluginBar* Toolbar() const { return m_toolbar; }

public slots:
    // OK: the active page takes its data; the record is then stored (or not, when untouched).
    void accept() override;

private:
    void RunPlugin(int role);

    CRecEditor m_editor;
    CRecInfoPage* m_info;
    CRecInfo2Page* m_info2;
    CRecDescPage* m_desc;
    CRecHintsPage* m_hints;
    CRecCustomPage* m_custom;
    CRecordPluginBar* m_toolbar;
    int m_result = 2;
    bool m_stored = false;
};
