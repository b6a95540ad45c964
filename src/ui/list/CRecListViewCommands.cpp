// The commands of the list window: their enabled states and what they do.
#include "ui/list/CRecListView.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CWriteBatch.h"
#include "editors/CLogEditor.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CRecEditDlg.h"
#include "ui/list/CRecListModel.h"
#include "ui/recordview/CRecViewWnd.h"
#include "ui/travelbugs/CBugInventoryDlg.h"
#include "util/CUserInterface.h"

#include <QSet>
#include <QTimer>

// CommandState answers only for the list window's own commands. It returns false for any other id,
// and for its own ids it sets enabled. DeleteRecord, BookmarkRecord and CompactDatabase are
// reported enabled even with no database or no selection. Their handlers check m_db and
// SelectedSummary() themselves and return quietly when either is missing.
bool CRecListView::CommandState(CommandId id, bool& enabled) {
    // A database counts as ready only while one is open and the list is not suspended, because
    // Suspend empties the loaded records.
    const bool databaseReady = m_db && !m_suspended;
    switch (id) {
    case CommandId::DeleteRecords:
    case CommandId::PurgeInactive:
    case CommandId::MoveRecords:
    case CommandId::EditCategories:
        enabled = databaseReady;
        return true;
    case CommandId::RecordCount:
    case CommandId::Preferences:
    case CommandId::Bookmarks:
    case CommandId::SelectDatabase:
    case CommandId::ClearBookmarks:
    case CommandId::CompactDatabase:
    case CommandId::ClearFilters:
    case CommandId::EditFilters:
    case CommandId::EditColumns:
    case CommandId::BugInventory:
    case CommandId::BugViewLog:
    case CommandId::BugClearLog:
    case CommandId::DeleteRecord:
    case CommandId::BookmarkRecord:
    case CommandId::CategoryMenu:
        enabled = true;
        return true;
    case CommandId::ViewRecord:
    case CommandId::EditRecord:
    case CommandId::LogFound:
    case CommandId::LogNotFound:
    case CommandId::EditLog:
    case CommandId::MoveRecord:
        // HandleCommand dereferences SelectedSummary() for these six ids without checking it. This
        // non-null test is what makes those dereferences hold.
        enabled = databaseReady && SelectedSummary() != nullptr;
        return true;
    case CommandId::NewRecord:
        // New Record needs only an open database, not an unsuspended list.
        enabled = m_db != nullptr;
        return true;
    case CommandId::MarkWaypoint:
        enabled = databaseReady && CPluginMgr::Global().CountForRole(kRoleMarkWaypoint) >= 1;
        return true;
    // Set As Center looks only at the selected row's coordinates; it does not check the database.
    case CommandId::SetAsCenter: {
        const CRecordSummary* summary = SelectedSummary();
        enabled = summary && summary->HasCoordinates();
        return true;
    }
    // The plug-in commands let the user choose the plug-in in the import or Select Plugin
    // dialog, so they stay disabled until those dialogs are installed.
    case CommandId::ExportRecords:
        enabled = databaseReady && CPluginMgr::Global().HasDialogs() &&
                  CPluginMgr::Global().CountForRole(kRoleExportRecords) >= 1;
        return true;
    case CommandId::ImportRecords:
        enabled = databaseReady && CPluginMgr::Global().HasDialogs() &&
                  CPluginMgr::Global().CountForRole(kRoleImportRecords) >= 1;
        return true;
    // Calculation needs no open database, only a list that is not suspended and at least one
    // calculation plug-in.
    case CommandId::Calculation:
        enabled = !m_suspended && CPluginMgr::Global().HasDialogs() &&
                  CPluginMgr::Global().CountForRole(kRoleListCalculation) >= 1;
        return true;
    // An unknown id returns false, so the caller knows this view did not take it.
    default:
        return false;
    }
}

// HandleCommand works out the command's state again before acting. A disabled command does nothing
// but still counts as handled and returns true; only ids CommandState does not know return false.
bool CRecListView::HandleCommand(CommandId id) {
    bool enabled = false;
    if (!CommandState(id, enabled))
        return false;
    if (!enabled)
        return true;
    BusyScope busy(*this);
    switch (id) {
    case CommandId::RecordCount:
        OnRecordCount();
        break;
    case CommandId::ViewRecord:
        ViewRecord(SelectedSummary()->id);
        break;
    case CommandId::EditRecord:
        EditRecord(SelectedSummary()->id);
        break;
    case CommandId::LogFound:
        EditLog(SelectedSummary()->id, CLogEditor::kFound);
        break;
    case CommandId::LogNotFound:
        EditLog(SelectedSummary()->id, CLogEditor::kNotFound);
        break;
    case CommandId::EditLog:
        EditLog(SelectedSummary()->id, 0);
        break;
    case CommandId::NewRecord:
        OnNewRecord(false);
        break;
    case CommandId::MarkWaypoint:
        // Mark Waypoint goes through the New Record path, with the coordinates supplied by a
        // plug-in.
        OnNewRecord(true);
        break;
    case CommandId::DeleteRecord:
        OnDeleteRecord();
        break;
    case CommandId::DeleteRecords:
        OnDeleteRecords();
        break;
    case CommandId::PurgeInactive:
        OnPurgeInactive();
        break;
    case CommandId::BookmarkRecord:
        OnBookmarkRecord();
        break;
    case CommandId::SetAsCenter:
        OnSetAsCenter();
        break;
    case CommandId::CompactDatabase:
        OnCompactDatabase();
        break;
    case CommandId::ClearFilters:
        OnClearFilters();
        break;
    case CommandId::EditFilters:
        OnEditFilters();
        break;
    case CommandId::EditColumns:
        OnEditColumns();
        break;
    case CommandId::ClearBookmarks:
        OnClearBookmarks();
        break;
    case CommandId::MoveRecord:
    case CommandId::MoveRecords:
    case CommandId::Bookmarks:
    case CommandId::SelectDatabase:
    case CommandId::EditCategories:
    case CommandId::Preferences:
        // These six commands open dialogs and are run by HandleDialogCommand.
        HandleDialogCommand(id);
        break;
    case CommandId::BugInventory: {
        CBugInventoryDlg inventory(false, this);
        inventory.DoModal();
        break;
    }
    case CommandId::BugViewLog:
        CBugInventory::Global().ViewLog();
        break;
    case CommandId::BugClearLog:
        CBugInventory::Global().ClearLog();
        break;
    case CommandId::CategoryMenu:
        ShowCategoryMenu();
        break;
    case CommandId::ExportRecords:
        OnPluginListCommand(kRoleExportRecords);
        break;
    case CommandId::ImportRecords:
        OnPluginListCommand(kRoleImportRecords);
        break;
    case CommandId::Calculation:
        OnPluginListCommand(kRoleListCalculation);
        break;
    default:
        break;
    }
    return true;
}

// RunOnRecord does nothing when there is no database, when the id is 0, or when the id is not
// among the loaded summaries. Otherwise it loads the full record and runs the callback, which
// returns whether the record changed, then brings the list up to date. If LoadRecord fails it
// returns without updating the list.
void CRecListView::RunOnRecord(quint32 id, const std::function<bool(CCacheRecord&)>& run) {
    if (!m_db || id == 0 || m_list.IndexInLoaded(id) < 0)
        return;
    BusyScope busy(*this);
    CCacheRecord record;
    if (!m_db->LoadRecord(id, record))
        return;
    const bool changed = run(record);
    UpdateAfterEdit(id, record, changed);
}

void CRecListView::ViewRecord(quint32 id) {
    RunOnRecord(id, [this](CCacheRecord& record) {
        CRecViewWnd view(*m_db, record, this);
        view.DoModal();
        // The record viewer counts as a change only when it reports Modified().
        return view.Modified();
    });
}

void CRecListView::EditRecord(quint32 id) {
    RunOnRecord(id, [this](CCacheRecord& record) {
        CRecEditDlg editor(*m_db, record, false, this);
        // A record the editor stored counts as changed even when the dialog does not end with 1,
        // so the list row is still refreshed.
        return editor.Run() == 1 || editor.Stored();
    });
}

void CRecListView::EditLog(quint32 id, int requestedType) {
    RunOnRecord(id, [this, requestedType](CCacheRecord& record) {
        CLogEditDlg editor(*m_db, record, requestedType, this);
        return editor.Run() == 1;
    });
}

// With markWaypoint, the plug-in queue is reset and the mark plug-in is run. If the invocation
// returns 0, no record is created. Otherwise the coordinates come from the plug-in; without
// markWaypoint they stay kNoCoordinate.
void CRecListView::OnNewRecord(bool markWaypoint) {
    if (!m_db)
        return;
    double lat = kNoCoordinate;
    double lon = kNoCoordinate;
    CPluginMgr& plugins = CPluginMgr::Global();
    if (markWaypoint) {
        plugins.ResetQueue();
        if (plugins.Invoke(kRoleMarkWaypoint) == 0)
            return;
        plugins.GetCoordinates(lat, lon);
    }
    CCacheRecord record(true);
    record.lat = lat;
    record.lon = lon;
    // In the all-categories view a new record is filed under category 0; otherwise it goes under
    // the category being shown.
    record.cid = m_list.CategoryId() == kAllCategoryId ? 0 : m_list.CategoryId();
    bool stored = false;
    {
        // The editor sits in its own scope, so it is destroyed before the list is changed.
        CRecEditDlg editor(*m_db, record, !HasCoordinates(lat, lon), this);
        stored = editor.Run() == 1 || editor.Stored();
    }
    // Updates stay off while rows are added and selected, and the single viewport update at the
    // end repaints once.
    setUpdatesEnabled(false);
    // A database change made by a plug-in takes priority: the whole list is reloaded instead of
    // one summary being added.
    if (plugins.TakeChanged()) {
        Reload();
    } else if (stored && record.id != 0) {
        m_list.NewSummaryFromRecord(record);
        m_list.ApplyFilters();
        SetRowCount(m_list.VisibleCount());
        if (m_list.VisibleCount() > 0)
            ApplyColumnWidths();
    }
    // The new record is selected after a Reload too, provided it got an id.
    if (record.id != 0)
        SelectRecord(record.id);
    setUpdatesEnabled(true);
    viewport()->update();
}

// UpdateAfterEdit updates a single summary from the edited record, unless a plug-in changed the
// database, in which case everything is reloaded. The record is selected again in either case.
void CRecListView::UpdateAfterEdit(quint32 id, const CCacheRecord& record, bool changed) {
    CPluginMgr& plugins = CPluginMgr::Global();
    setUpdatesEnabled(false);
    if (plugins.TakeChanged()) {
        // A plug-in changed the database meanwhile: everything is read again, and a record it
        // asked to show is shown once this command has ended.
        Reload();
        if (const quint32 saved = plugins.GetSavedRecordId(); saved != 0)
            QTimer::singleShot(0, this, [this, saved] { ShowRecord(saved); });
    } else if (changed) {
        const int index = m_list.IndexInLoaded(id);
        // A record no longer among the loaded summaries is skipped, but the filters still run.
        if (index >= 0)
            m_list.UpdateFromRecord(*m_list.LoadedAt(index), record);
        m_list.ApplyFilters();
        SetRowCount(m_list.VisibleCount());
        if (m_list.VisibleCount() > 0)
            ApplyColumnWidths();
    }
    SelectRecord(id);
    setUpdatesEnabled(true);
    viewport()->update();
}

void CRecListView::ShowRecord(quint32 id) {
    CPluginMgr::Global().ResetQueue();
    ViewRecord(id);
}

void CRecListView::OnRecordCount() {
    const int n = m_list.VisibleCount();
    // The two-argument arg fills %2 and %3 at once. For n = 1 it reads "1 record is currently in
    // view."; for n = 3 it reads "3 records are currently in view."
    ShowInfo(QStringLiteral("%1 record%2 %3 currently in view.")
                 .arg(n)
                 .arg(n == 1 ? QString() : QStringLiteral("s"),
                      n == 1 ? QStringLiteral("is") : QStringLiteral("are")));
}

// The record is deleted from the database first; if that fails, the list stays as it was. The
// visible row is looked up before the summary is removed. The begin/end calls around the removal
// let the model drop exactly that row, and only when the record is visible.
void CRecListView::OnDeleteRecord() {
    CRecordSummary* summary = SelectedSummary();
    if (!summary || !m_db)
        return;
    if (!AskYesNo(QStringLiteral("Delete the selected record?")))
        return;
    if (!m_db->DeleteRecord(summary->id)) {
        ShowError(QStringLiteral("Error deleting database record!"));
        return;
    }
    const int row = m_list.IndexInVisible(summary->id);
    if (row >= 0)
        m_model->BeginRemoveRow(row);
    m_list.DeleteSummary(summary);
    if (row >= 0)
        m_model->EndRemoveRow();
}

void CRecListView::EmptyRowsAndRefilter() {
    m_list.ClearVisible();
    SetRowCount(0);
    Refilter();
}

// When every loaded record is in view, the whole database is emptied with one call and reloaded.
// Otherwise the visible records are deleted one by one inside a write batch, walking the rows
// backwards.
void CRecListView::OnDeleteRecords() {
    if (!m_db)
        return;
    if (!AskYesNo(QStringLiteral("Delete all records currently in view from database?")))
        return;
    SelectedSummary(true);

    if (m_list.VisibleCount() == m_list.LoadedCount()) {
        m_db->DeleteAllRecords();
        Reload();
    } else {
        CWaitCursor wait;
        // The view is emptied of rows before the summaries it shows are deleted.
        SetRowCount(0);
        QSet<quint32> deleted;
        CWriteBatch batch(*m_db);
        for (int row = m_list.VisibleCount() - 1; row >= 0; --row) {
            const quint32 id = m_list.VisibleAt(row)->id;
            // A record that cannot be deleted stays; it shows again when the list is filtered.
            if (m_db->DeleteRecord(id, true))
                deleted.insert(id);
        }
        // A failed commit returns straight after Reload and skips EmptyRowsAndRefilter, because
        // Reload has already rebuilt the rows.
        if (!batch.Commit()) {
            // Deletions were undone by a failed commit: the list shows what the file holds.
            Reload();
            return;
        }
        // Only ids that were deleted and committed lose their summaries.
        m_list.DeleteSummaries(
            [&deleted](const CRecordSummary& summary) { return deleted.contains(summary.id); });
    }
    // Both paths end with the visible list and rows emptied and then rebuilt by Refilter.
    EmptyRowsAndRefilter();
}

// Purging looks at every loaded record, not just the visible ones, and deletes those flagged
// kFlagDisabled inside one write batch.
void CRecListView::OnPurgeInactive() {
    if (!m_db)
        return;
    if (!AskYesNo(QStringLiteral("Purge inactive records from current database?")))
        return;
    {
        CWaitCursor wait;
        QSet<quint32> deleted;
        CWriteBatch batch(*m_db);
        for (int i = m_list.LoadedCount() - 1; i >= 0; --i) {
            const CRecordSummary* summary = m_list.LoadedAt(i);
            if ((summary->flags & kFlagDisabled) && m_db->DeleteRecord(summary->id, true))
                deleted.insert(summary->id);
        }
        if (!batch.Commit()) {
            Reload();
            return;
        }
        SetRowCount(0);
        m_list.DeleteSummaries(
            [&deleted](const CRecordSummary& summary) { return deleted.contains(summary.id); });
    }
    EmptyRowsAndRefilter();
}

// An already bookmarked record is left as it is. The flag is written to the database first and set
// on the summary only after that succeeds; Refilter then shows the new flag.
void CRecListView::OnBookmarkRecord() {
    CRecordSummary* summary = SelectedSummary();
    if (!summary || !m_db || (summary->flags & kFlagBookmarked))
        return;
    if (!m_db->SetRecordFlags(summary->id, summary->flags | kFlagBookmarked)) {
        ShowError(QStringLiteral("Error saving database record!"));
        return;
    }
    summary->flags |= kFlagBookmarked;
    Refilter();
}

void CRecListView::OnSetAsCenter() {
    const CRecordSummary* summary = SelectedSummary();
    if (!summary || !summary->HasCoordinates())
        return;
    CAppSettings& settings = CAppSettings::Global();
    // The centre is saved and the cached distances are reset, since distances depend on the
    // centre; Refilter then recomputes and re-sorts them.
    settings.m_centerLat = summary->lat;
    settings.m_centerLon = summary->lon;
    settings.SaveSettings();
    m_list.ResetDistances();
    Refilter();
}

void CRecListView::OnCompactDatabase() {
    if (ShowMessage(QStringLiteral("To compact a database, there must be at least enough free "
                                   "space for another copy of it.  Continue?"),
                    MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The inventory is compacted only when the record database was.
    const bool compacted =
        m_db && CCacheDbManager::Global().CompactDb(*m_db) && CBugInventory::Global().Compact();
    if (!compacted) {
        ShowError(QStringLiteral("Error compacting database."));
        return;
    }
    Reload();
    ShowInfo(QStringLiteral("Database compaction is complete."));
}

void CRecListView::OnClearFilters() {
    if (!AskYesNo(QStringLiteral("Clear current list filters?")))
        return;
    CAppSettings::Global().ClearFilters();
    Refilter();
}

// The question is asked before the database is checked, so with no database the answer changes
// nothing.
void CRecListView::OnClearBookmarks() {
    if (!AskYesNo(QStringLiteral("Clear all bookmarks in current database?")))
        return;
    if (!m_db)
        return;
    int cleared = 0;
    bool failed = false;
    {
        CWaitCursor wait;
        CWriteBatch batch(*m_db);
        for (int i = m_list.LoadedCount() - 1; i >= 0; --i) {
            CRecordSummary* summary = m_list.LoadedAt(i);
            if (!(summary->flags & kFlagBookmarked))
                continue;
            // The first failed write stops the loop. A summary's flag is cleared only after its
            // database write succeeded, and the batch is committed even after a failure.
            if (!m_db->SetRecordFlags(summary->id, summary->flags & ~kFlagBookmarked, true)) {
                failed = true;
                break;
            }
            summary->flags &= ~kFlagBookmarked;
            ++cleared;
        }
        if (!batch.Commit()) {
            // The cleared flags were undone: the list reads them back from the file.
            failed = true;
            // After a failed commit, cleared is reset to 0 so Refilter does not run on top of the
            // Reload.
            cleared = 0;
            Reload();
        }
    }
    if (failed)
        ShowError(QStringLiteral("Error saving database record!"));
    // Bookmarks cleared before a failure stay cleared, and the list shows them so.
    if (cleared > 0)
        Refilter();
}

// The selected id is read before the plug-in runs, because a Reload rebuilds the summaries and the
// selection is then restored by id. Only export gets a queue, filled with the visible summaries in
// row order. Import and calculation run with an empty queue.
void CRecListView::OnPluginListCommand(int role) {
    const CRecordSummary* selected = SelectedSummary();
    const quint32 id = selected ? selected->id : 0;
    CPluginMgr& plugins = CPluginMgr::Global();
    plugins.ResetQueue();
    if (role == kRoleExportRecords) {
        for (const CRecordSummary* summary : m_list.Visible())
            plugins.QueueSummary(*summary);
    }
    plugins.Invoke(role);
    if (plugins.TakeChanged()) {
        setUpdatesEnabled(false);
        Reload();
        SelectRecord(id);
        setUpdatesEnabled(true);
    }
}
