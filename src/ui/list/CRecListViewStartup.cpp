// The list window's start-up, timer, outside requests, type-ahead search, and the release of its
// records when memory is short.
#include "ui/list/CRecListView.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "settings/COptionList.h"
#include "settings/CSettingsStore.h"
#include "travelbugs/CBugInventory.h"
#include "ui/db/CSelectDatabaseDlg.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListModel.h"
#include "ui/list/CVgaNoticeDlg.h"
#include "util/CClock.h"
#include "util/CUserInterface.h"
#include "util/CommandLine.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMutexLocker>

namespace {

// The settings section and value under which the shown category's name is kept between runs.
const QString kListViewSection = QStringLiteral("ListView");
const QString kCategoryValue = QStringLiteral("Category");
// The prefix stripped from a requested record link before its waypoint is looked up.
const QString kRecordLinkPrefix = QStringLiteral("qbook:");

} // namespace

// The timer is stopped first, so OnTimer cannot run during teardown. The category is saved only
// while a database is open, and the list is detached from the database before the database is
// released. The model is unset from the view before it is deleted.
CRecListView::~CRecListView() {
    m_timer.stop();
    if (m_db) {
        CSettingsStore().WriteText(kListViewSection, kCategoryValue, m_list.CategoryName());
        m_list.SetDatabase(nullptr);
        CCacheDbManager::Global().ReleaseDb(m_db);
        m_db = nullptr;
    }
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_list.Clear();
}

void CRecListView::OnStartup() {
    BusyScope busy(*this);

    // 1. The category the list showed last; it is resolved once a database is open.
    const QString category =
        CSettingsStore().ReadText(kListViewSection, kCategoryValue, kUnfiledCategory);
    // A stored "all" name gets kAllCategoryId; any other name gets id 0 until OpenCurrentDatabase
    // resolves it by name.
    SetCurrentCategory(category == kAllCategory ? kAllCategoryId : 0, category);

    // 2. The notice of high-density screens.
    if (ScreenDpiX() > 129)
        ShowVgaNotice();

    // 3. With "AutoOpenDB" off the user chooses the database first.
    if (CAppSettings::Global().m_autoOpenDb == 0) {
        CSelectDatabaseDlg dialog(m_frame);
        dialog.DoModal();
    }

    // 4. The current database and its records.
    OpenCurrentDatabase();

    // 5. Travel bugs carried too long.
    if (CAppSettings::Global().m_enableBugNag && CBugInventory::Global().CountOverdue() > 0)
        ShowInfo(QStringLiteral("You have one or more travel bugs in your inventory that need to "
                                "be dropped as soon as possible."));

    // 6. The periodic timer.
    m_timer.start();
    // The flag is set and command states are refreshed only once the database is open and the
    // timer is running.
    m_startupDone = true;
    m_frame->UpdateCommandStates();
    emit StartupFinished();
}

void CRecListView::ShowVgaNotice() {
    CVgaNoticeDlg notice(m_frame);
    CModalRunner::Run(notice);
}

// OpenCurrentDatabase releases any open database and opens the current one. Reload runs even when
// none opens, with the list detached. With a database, the remembered category is looked up by
// name and its resolved id and name are shown.
void CRecListView::OpenCurrentDatabase() {
    if (m_db) {
        SetRowCount(0);
        m_list.Clear();
        m_list.SetDatabase(nullptr);
        CCacheDbManager::Global().ReleaseDb(m_db);
        m_db = nullptr;
    }
    m_db = CCacheDbManager::Global().OpenCurrentDb();
    m_list.SetDatabase(m_db);
    if (m_db) {
        m_list.SelectCategory(m_list.CategoryName());
        SetCurrentCategory(m_list.CategoryId(), m_list.CategoryName());
    }
    Reload();
}

// A request only records the text and clears the ready flag, under the lock. OnTimer first clears
// away windows in front and serves the text on a later tick.
void CRecListView::OnRequest(const QString& text) {
    QMutexLocker lock(&m_requestLock);
    m_requestReady = false;
    m_frame->PendingCommand() = text;
}

void CRecListView::OnTimer() {
    BusyScope busy(*this);
    QMutexLocker lock(&m_requestLock);

    if (m_columns.WidthsChanged())
        SaveColumnWidths();

    // The type-ahead text is forgotten once no key has been typed for kTypeAheadResetMs.
    if (!m_typedText.isEmpty() && CClock::Get().NowMs() - m_lastTypedMs >= kTypeAheadResetMs)
        m_typedText.clear();

    QString& pending = m_frame->PendingCommand();
    if (m_requestReady && !pending.isEmpty()) {
        // The text is copied and cleared before it is served. ServeRequest can open dialogs, and
        // the same request must not be found pending again meanwhile.
        const QString text = pending;
        pending.clear();
        m_requestReady = false;
        ServeRequest(text);
    } else if (!m_requestReady && !pending.isEmpty()) {
        // Served once nothing of this program is left open over the main window: a dialog,
        // menu or other window of the program in front is closed, one per tick.
        QWidget* front = QApplication::activePopupWidget();
        if (!front)
            front = QApplication::activeModalWidget();
        if (!front && QApplication::activeWindow() != m_frame)
            front = QApplication::activeWindow();
        if (front && front != m_frame)
            front->close();
        else
            m_requestReady = true;
    }

    m_frame->UpdateCommandStates();
}

void CRecListView::ServeRequest(const QString& text) {
    // Files the program was opened with: Import Records, with the files already chosen.
    const QStringList files = FilesOfCommandText(text);
    if (!files.isEmpty()) {
        CPluginMgr& plugins = CPluginMgr::Global();
        if (plugins.CountForRole(kRoleImportRecords) == 0) {
            ShowError(QStringLiteral("No import plug-in is installed."));
            return;
        }
        plugins.SetImportFiles(files);
        m_frame->RunCommand(CommandId::ImportRecords);
        plugins.SetImportFiles({});
        return;
    }
    QString wpt = text;
    wpt.remove(QLatin1Char('\\'));
    wpt = wpt.toLower();
    if (wpt.startsWith(kRecordLinkPrefix)) {
        wpt.remove(0, kRecordLinkPrefix.size());
        while (wpt.startsWith(QLatin1Char('/')))
            wpt.remove(0, 1);
    }
    for (int i = m_list.LoadedCount() - 1; i >= 0; --i) {
        const CRecordSummary* summary = m_list.LoadedAt(i);
        if (summary->id != 0 && summary->wpt.compare(wpt, Qt::CaseInsensitive) == 0) {
            SelectRecord(summary->id);
            ViewRecord(summary->id);
            return;
        }
    }
    ShowError(QStringLiteral("Requested record not found."));
}

// Suspend is refused while a command is busy or the list is already suspended. It remembers the
// top row and frees the records, option lists and plug-ins, and Resume reloads and scrolls back to
// that row if it still exists.
void CRecListView::Suspend() {
    if (m_suspended || m_busyCount != 0)
        return;
    m_suspended = true;
    m_topRow = qMax(0, rowAt(0));
    SetRowCount(0);
    m_list.Clear();
    COptionList::CacheTypes().Unload();
    COptionList::SiteUserIds().Unload();
    CPluginMgr::Global().Release();
}

void CRecListView::Resume() {
    if (!m_suspended)
        return;
    m_suspended = false;
    Reload();
    if (m_topRow < m_model->rowCount())
        scrollTo(m_model->index(m_topRow, 0), QAbstractItemView::PositionAtTop);
}

// Type-ahead searches only when the list is sorted by a text column; otherwise, or when nothing
// matches, the last row is selected. Each field's first n characters are compared with the typed
// text, with n the shorter of the two lengths, and empty fields are skipped. For example,
// ascending names "apple", "banana", "cherry" with "b" typed compare "a" < "b", then "b" = "b",
// and so select row 1.
void CRecListView::TypeAhead(const QString& characters) {
    m_typedText += characters;
    m_lastTypedMs = CClock::Get().NowMs();

    const int count = m_list.VisibleCount();
    if (count == 0)
        return;
    const CAppSettings& settings = CAppSettings::Global();
    const int kind = settings.m_sortColumn;
    const bool comparable = kind == kKindName || kind == kKindWpt || kind == kKindOwner ||
                            kind == kKindCustom1 || kind == kKindCustom2 || kind == kKindCustom3;
    const QString typed = m_typedText.toLower();
    int found = -1;
    for (int row = 0; comparable && row < count; ++row) {
        const CRecordSummary* summary = m_list.VisibleAt(row);
        const QString* field = nullptr;
        switch (kind) {
        case kKindName:
            field = &summary->name;
            break;
        case kKindWpt:
            field = &summary->wpt;
            break;
        case kKindOwner:
            field = &summary->owner;
            break;
        case kKindCustom1:
            field = &summary->custom1;
            break;
        case kKindCustom2:
            field = &summary->custom2;
            break;
        default:
            // The default branch serves kKindCustom3, the only sort kind left once comparable is
            // true.
            field = &summary->custom3;
            break;
        }
        if (field->isEmpty())
            continue;
        const qsizetype n = qMin(typed.size(), field->size());
        const int order = QString::localeAwareCompare(field->left(n).toLower(), typed.left(n));
        if (settings.m_sortAscend ? order >= 0 : order <= 0) {
            found = row;
            break;
        }
    }
    SelectRow(found >= 0 ? found : count - 1);
}
