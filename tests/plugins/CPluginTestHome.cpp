/*
 * Supports the plug-in tests: a fixture that creates the settings, option lists, voice notes,
 * database manager and plug-in manager and makes each the global, scripted dialogs that answer as
 * the user would, and a block that owns a plug-in record. Test plug-ins find the two hook
 * functions through their addresses in environment variables; the hooks record each call into the
 * fixture's lists and hand invoke calls to the script set by Run. TearDown undoes SetUp in reverse
 * order and checks that no database was left open.
 */
#include "CPluginTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CDbStatement.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

// Set only for the length of Run; while it is empty the hook answers 0.
PluginScript g_script;
// Point into the fixture's lists between SetUp and TearDown and are null otherwise, so calls at
// other times are not recorded.
QStringList* g_invoked = nullptr;
QStringList* g_loaded = nullptr;

// The function test plug-ins call from QBEX_Invoke.
extern "C" int32_t QbTestPluginHook(const char* plugin, QBEX_INVOKE* invoke) {
    const QString name = QString::fromUtf8(plugin);
    if (g_invoked)
        g_invoked->append(name);
    return g_script ? g_script(name, invoke) : 0;
}

// The function the test plug-ins call each time they are loaded.
extern "C" void QbTestPluginLoadHook(const char* target) {
    if (g_loaded)
        g_loaded->append(QString::fromUtf8(target));
}

} // namespace

bool CScriptedDialogs::RunImportDialog() {
    // Counts every call; with start false it acts as a cancelled dialog and changes nothing.
    ++importCalls;
    if (!start)
        return false;
    CAppSettings& settings = CAppSettings::Global();
    settings.SetRolePlugin(kRoleImportRecords, plugin);
    // An empty impDatabase keeps the database already in the settings.
    if (!impDatabase.isEmpty())
        settings.m_impDatabase = impDatabase;
    settings.SaveSettings();
    return true;
}

bool CScriptedDialogs::RunSelectPluginDialog(int role) {
    // Records the role of every call, then, like the import dialog, saves the plug-in for that
    // role and the maximum record count.
    selectCalls.push_back(role);
    if (!start)
        return false;
    CAppSettings& settings = CAppSettings::Global();
    settings.SetRolePlugin(role, plugin);
    settings.m_expMaxRec = maxRec;
    settings.SaveSettings();
    return true;
}

CPluginRecordBlock::CPluginRecordBlock(int version) {
    // The block's size comes from the version, so it is as large as that version's record; calloc
    // zeroes every field before the version is set.
    const size_t size = QBEX_RECORD_SIZE(version);
    m_record = static_cast<QBEX_RECORD*>(std::calloc(1, size));
    m_record->version = version;
}

CPluginRecordBlock::~CPluginRecordBlock() {
    // The strings are freed through the library before the block itself.
    qbex_record_free_strings(m_record);
    std::free(m_record);
}

void CPluginRecordBlock::Set(qbex_str QBEX_RECORD::*field, const QString& text) const {
    // The length is passed as the count of UTF-16 units, not found by a terminator.
    qbex_str_assign_utf16(&(m_record->*field), reinterpret_cast<const qbex_char16*>(text.utf16()),
                          size_t(text.size()));
}

QString CPluginRecordBlock::Get(qbex_str QBEX_RECORD::*field) const {
    const qbex_str value = m_record->*field;
    // The text is read for the stored length, so no terminator is needed.
    return QString(reinterpret_cast<const QChar*>(qbex_str_text(value)),
                   qsizetype(qbex_str_length(value)));
}

void CPluginTestHome::SetUp() {
    // Each service is created and then made the global, in the order TearDown reverses.
    CTestHome::SetUp();
    settings = std::make_unique<CAppSettings>();
    settings->LoadSettings();
    CAppSettings::SetGlobal(settings.get());
    m_cacheTypes = COptionList::MakeCacheTypes();
    m_containerTypes = COptionList::MakeContainerTypes();
    m_siteUserIds = COptionList::MakeSiteUserIds();
    COptionList::SetGlobals(&m_cacheTypes, &m_containerTypes, &m_siteUserIds);
    m_notes = std::make_unique<CVoiceNotes>();
    CVoiceNotes::SetGlobal(m_notes.get());
    databases = std::make_unique<CCacheDbManager>();
    CCacheDbManager::SetGlobal(databases.get());
    mgr = std::make_unique<CPluginMgr>();
    CPluginMgr::SetGlobal(mgr.get());
    // Dialogs the manager opens go to the scripted ones.
    mgr->SetDialogs(&dialogs);
    // The home folder's Plugins folder, which InstallPlugin copies into.
    QDir().mkpath(Path(QStringLiteral("Plugins")));

    g_script = nullptr;
    g_invoked = &invoked;
    g_loaded = &loaded;
    // The addresses are passed as hexadecimal text.
    qputenv("QB_TEST_INVOKE_HOOK",
            QByteArray::number(reinterpret_cast<quintptr>(&QbTestPluginHook), 16));
    qputenv("QB_TEST_LOAD_HOOK",
            QByteArray::number(reinterpret_cast<quintptr>(&QbTestPluginLoadHook), 16));
}

void CPluginTestHome::TearDown() {
    // The hooks are cut off before the manager is destroyed, so calls made then do not reach the
    // fixture's lists.
    qunsetenv("QB_TEST_INVOKE_HOOK");
    qunsetenv("QB_TEST_LOAD_HOOK");
    g_invoked = nullptr;
    g_loaded = nullptr;
    g_script = nullptr;
    CPluginMgr::SetGlobal(nullptr);
    mgr.reset();
    // Checked after the plug-in manager is gone, so a database kept open by anything it held shows
    // up here.
    EXPECT_EQ(databases->OpenCount(), 0) << "a database was left open";
    CCacheDbManager::SetGlobal(nullptr);
    databases.reset();
    CVoiceNotes::SetGlobal(nullptr);
    m_notes.reset();
    COptionList::SetGlobals(nullptr, nullptr, nullptr);
    CAppSettings::SetGlobal(nullptr);
    settings.reset();
    CTestHome::TearDown();
}

void CPluginTestHome::InstallPlugin(const QString& name, const QString& asName) {
    // The source is the built <name>.so; asName, when given, is the whole file name in Plugins,
    // with no .so added.
    const QString source = QStringLiteral(QB_TEST_PLUGIN_DIR "/") + name + QStringLiteral(".so");
    const QString target = Path(QStringLiteral("Plugins/") +
                                (asName.isEmpty() ? name + QStringLiteral(".so") : asName));
    ASSERT_TRUE(QFile::copy(source, target)) << qPrintable(source);
}

quint32 CPluginTestHome::AddStoredRecord(const QString& dbName, const QString& wpt, double lat,
                                         double lon) {
    CCacheDb* db = databases->OpenDb(dbName);
    // EXPECT rather than ASSERT, as the function returns a value; 0 stands for no record.
    EXPECT_NE(db, nullptr);
    if (!db)
        return 0;
    CCacheRecord record;
    record.wpt = wpt;
    record.name = QStringLiteral("Name of ") + wpt;
    record.lat = lat;
    record.lon = lon;
    EXPECT_TRUE(db->SaveRecord(record, true));
    databases->ReleaseDb(db);
    return record.id;
}

// Each row is the columns' text joined by |; texts in angle brackets mark a database that did not
// open or a statement that failed.
QStringList CPluginTestHome::Rows(const QString& dbName, const QString& sql) {
    CCacheDb* db = databases->OpenDb(dbName);
    if (!db)
        return {QStringLiteral("<no database>")};
    QStringList rows;
    CDbStatement stmt;
    if (db->Execute(sql, stmt)) {
        while (stmt.Next() == CDbStatement::Step::Row) {
            QStringList values;
            for (int c = 0; c < stmt.ColumnCount(); ++c)
                values.append(stmt.Text(c));
            rows.append(values.join(QLatin1Char('|')));
        }
    } else {
        rows.append(QStringLiteral("<error>"));
    }
    // The statement is finalized on both paths before the database is released.
    stmt.Finalize();
    databases->ReleaseDb(db);
    return rows;
}

qint32 CPluginTestHome::Run(int role, const PluginScript& script, const QString& name) {
    g_script = script;
    const qint32 result = mgr->Invoke(role, name);
    // The script is cleared after the call, so hook calls outside Run answer 0.
    g_script = nullptr;
    return result;
}
