// The list window's commands that open the database, category, bookmark and preference dialogs:
// Move Record, Move Records, Bookmarks, Select Database, Edit Categories and Preferences.
#include "ui/list/CRecListView.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CRecordMover.h"
#include "db/CWriteBatch.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "ui/db/CEditCategoriesDlg.h"
#include "ui/db/CMoveRecordsDlg.h"
#include "ui/db/CSelectDatabaseDlg.h"
#include "ui/list/CBookmarksDlg.h"
#include "ui/list/CMainFrame.h"
#include "ui/prefs/CPrefsDlg.h"
#include "util/CUserInterface.h"

#include <QTimer>

#include <algorithm>

namespace {
// One message serves both a target database that cannot be opened and a move that fails.
const QString kMoveError = QStringLiteral("Error moving record.");
}

void CRecListView::HandleDialogCommand(CommandId id) {
    switch (id) {
    case CommandId::MoveRecord:
        // Move Record with nothing selected does nothing.
        if (const CRecordSummary* summary = SelectedSummary())
            MoveRecords({summary->id}, true);
        break;
    case CommandId::MoveRecords: {
        std::vector<quint32> ids;
        // Move Records passes the ids of the visible rows in row order.
        for (const CRecordSummary* summary : m_list.Visible())
            ids.push_back(summary->id);
        MoveRecords(ids, false);
        break;
    }
    case CommandId::Bookmarks:
        OnBookmarks();
        break;
    case CommandId::SelectDatabase:
        OnSelectDatabase();
        break;
    case CommandId::EditCategories:
        OnEditCategories();
        break;
    case CommandId::Preferences:
        OnPreferences();
        break;
    default:
        break;
    }
}

// MoveRecords returns false, with no change, when there is no database, the id list is empty, the
// dialog is cancelled or the target cannot be opened. Otherwise it returns whether every move and
// the final commit succeeded.
bool CRecListView::MoveRecords(const std::vector<quint32>& ids, bool single) {
    if (!m_db || ids.empty())
        return false;
    const CRecordSummary* selected = SelectedSummary();
    const quint32 selectedId = selected ? selected->id : 0;
    CMoveRecordsDlg dialog(m_db->GetName(), m_list.CategoryId(), single, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    CCacheDbManager& manager = CCacheDbManager::Global();
    CCacheDb* target = manager.OpenDb(dialog.TargetDatabase());
    if (!target) {
        ShowError(kMoveError);
        return false;
    }
    const int count = dialog.Count();
    // A negative count, or one above the number of ids, means all ids; otherwise the first count
    // ids are taken. For example, count 5 with 3 ids gives n = 3, and count 2 gives n = 2.
    const size_t n = count < 0 || size_t(count) > ids.size() ? ids.size() : size_t(count);
    bool ok = true;
    size_t moved = 0;
    {
        // One wait cursor and one write batch per database for the whole run; the originals
        // leave the open database only once their copies are committed.
        CRecordMover mover(*m_db, *target, dialog.TargetCategory());
        for (size_t i = 0; i < n && ok; ++i) {
            // An id that is no longer loaded is skipped but still counts toward n.
            const int index = m_list.IndexInLoaded(ids[i]);
            if (index < 0)
                continue;
            ok = mover.Move(ids[i], m_list.LoadedAt(index)->cid);
        }
        // Finish is written first, so it runs even after a failed move, and its result is combined
        // with the loop's result.
        ok = mover.Finish() && ok;
        moved = mover.Moved().size();
    }
    manager.ReleaseDb(target);
    if (!ok)
        ShowError(kMoveError);
    // The list is reloaded when anything moved or anything failed, so it matches the file. The
    // previous selection is then restored by id.
    if (moved > 0 || !ok) {
        setUpdatesEnabled(false);
        Reload();
        SelectRecord(selectedId);
        setUpdatesEnabled(true);
        viewport()->update();
    }
    return ok;
}

// OnBookmarks collects the bookmarked loaded summaries, walking them backwards, and sorts them by
// name without regard to case. Because the sort is stable, equal names keep their collected order.
// The names and ids lists share one order, so a dialog row indexes ids directly.
void CRecListView::OnBookmarks() {
    std::vector<CRecordSummary*> bookmarks;
    {
        CWaitCursor wait;
        for (int i = m_list.LoadedCount() - 1; i >= 0; --i) {
            if (m_list.LoadedAt(i)->flags & kFlagBookmarked)
                bookmarks.push_back(m_list.LoadedAt(i));
        }
    }
    if (bookmarks.empty()) {
        ShowInfo(QStringLiteral("No bookmarks found."));
        return;
    }
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const CRecordSummary* a, const CRecordSummary* b) {
                         return QString::compare(a->name, b->name, Qt::CaseInsensitive) < 0;
                     });
    QStringList names;
    for (const CRecordSummary* summary : bookmarks)
        names << summary->name;
    CPluginMgr& plugins = CPluginMgr::Global();
    int result = CBookmarksDlg::kClosed;
    int row = -1;
    {
        // The dialog's export choice is offered only when an export plug-in is installed.
        CBookmarksDlg dialog(names, plugins.CountForRole(kRoleExportRecords) >= 1, this);
        result = dialog.DoModal();
        // The chosen row is read while the dialog still exists.
        row = dialog.SelectedRow();
    }
    std::vector<quint32> ids;
    for (const CRecordSummary* summary : bookmarks)
        ids.push_back(summary->id);
    switch (result) {
    case CBookmarksDlg::kGoTo:
        if (row >= 0 && size_t(row) < ids.size())
            ViewRecord(ids[size_t(row)]);
        break;
    case CBookmarksDlg::kMove:
        // Move takes every bookmark; the dialog's count can then limit how many are moved.
        MoveRecords(ids, false);
        break;
    case CBookmarksDlg::kExport: {
        const CRecordSummary* selected = SelectedSummary();
        const quint32 selectedId = selected ? selected->id : 0;
        plugins.ResetQueue();
        for (const CRecordSummary* summary : bookmarks)
            plugins.QueueSummary(*summary);
        plugins.Invoke(kRoleExportRecords);
        if (plugins.TakeChanged()) {
            setUpdatesEnabled(false);
            Reload();
            SelectRecord(selectedId);
            setUpdatesEnabled(true);
        }
        break;
    }
    default:
        break;
    }
}

// OnSelectDatabase releases the open database and sets m_db to null before the dialog opens.
// OpenCurrentDatabase then opens whichever database is current afterwards and has nothing left to
// release.
void CRecListView::OnSelectDatabase() {
    // The current database is closed first, so that it too can be renamed or deleted.
    if (m_db) {
        SetRowCount(0);
        m_list.Clear();
        m_list.SetDatabase(nullptr);
        CCacheDbManager::Global().ReleaseDb(m_db);
        m_db = nullptr;
    }
    {
        CSelectDatabaseDlg dialog(this);
        dialog.DoModal();
    }
    OpenCurrentDatabase();
}

void CRecListView::OnEditCategories() {
    if (!m_db)
        return;
    bool changed = false;
    {
        CEditCategoriesDlg dialog(*m_db, this);
        changed = dialog.Run();
    }
    if (!changed)
        return;
    // 1. The current category by its id: gone means Unfiled, renamed takes the new name.
    bool refresh = false;
    if (m_list.CategoryId() != kAllCategoryId) {
        const QString name = m_db->CategoryNameOf(m_list.CategoryId());
        // An empty name means the category id no longer exists, so the view switches to Unfiled
        // with id 0.
        if (name.isEmpty()) {
            SetCurrentCategory(0, kUnfiledCategory);
            refresh = true;
        } else {
            SetCurrentCategory(m_list.CategoryId(), name);
        }
    }
    // 2. Records of deleted categories are filed as Unfiled.
    bool failed = false;
    {
        CWaitCursor wait;
        CWriteBatch batch(*m_db);
        // The first failed write stops the loop. Records already changed stay changed, and the
        // batch is still committed.
        for (int i = m_list.LoadedCount() - 1; i >= 0 && !failed; --i) {
            CRecordSummary* summary = m_list.LoadedAt(i);
            if (summary->cid == 0 || !m_db->CategoryNameOf(summary->cid).isEmpty())
                continue;
            if (!m_db->SetRecordCategory(summary->id, 0, true)) {
                failed = true;
                break;
            }
            summary->cid = 0;
            refresh = true;
        }
        if (!batch.Commit()) {
            Reload();
            return;
        }
    }
    if (refresh)
        Refilter();
}

// A cancelled Preferences dialog returns with nothing changed. Otherwise column widths are
// forgotten when saving them is off, distances are reset when the centre moved, and the filters
// run again. The selection is restored by id and the widths are saved.
void CRecListView::OnPreferences() {
    const CRecordSummary* selected = SelectedSummary();
    const quint32 selectedId = selected ? selected->id : 0;
    bool centerChanged = false;
    bool exit = false;
    {
        CPrefsDlg prefs(m_db, this);
        if (prefs.Run() != QDialog::Accepted)
            return;
        centerChanged = prefs.CenterChanged();
        exit = prefs.ExitRequested();
    }
    if (!CAppSettings::Global().m_saveColumns)
        m_columns.ForgetColumnWidths();
    if (centerChanged)
        m_list.ResetDistances();
    setUpdatesEnabled(false);
    m_list.ApplyFilters();
    SetRowCount(m_list.VisibleCount());
    SelectRecord(selectedId);
    setUpdatesEnabled(true);
    viewport()->update();
    SaveColumnWidths();
    // A new list font takes effect at the next start; the user chose to end the program now.
    if (exit)
        QTimer::singleShot(0, m_frame, &QWidget::close);
}
