// The list's database and category commands: Edit Categories, Select Database, Move Record(s),
// Bookmarks, and the option list editors of the Options menu.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "list/CRecordList.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "settings/COptionList.h"
#include "ui/db/CEditCategoriesDlg.h"
#include "ui/db/CMoveRecordsDlg.h"
#include "ui/db/CSelectDatabaseDlg.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CEditNameDlg.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/list/CBookmarksDlg.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/prefs/COptionListDlg.h"
#include "ui/recordview/CRecViewWnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

class DatabaseCommandsTest : public CAppTestHome {
protected:
    // Runs the command and `work` on its dialog, whose controls must all be named.
    template <class D> void RunCommand(CommandId command, const std::function<void(D&)>& work) {
        // Each dialog is checked for unnamed controls before the test's own work runs on it.
        RunWithDialog<D>(command, [&](D& dialog) {
            EXPECT_EQ(UnnamedControls(&dialog).join(", "), QString());
            work(dialog);
        });
    }
    // Queues the name dialog's answer.
    static void ScriptName(const QString& name) {
        // The script runs when the next name dialog opens. It fills the field and accepts, as a
        // user typing the name would.
        CModalRunner::ScriptAs<CEditNameDlg>([name](CEditNameDlg& dialog) {
            dialog.Field()->setText(name);
            dialog.accept();
        });
    }
    static QStringList Names(const QListWidget& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.item(i)->text();
        return names;
    }
    static QStringList Items(const QComboBox& box) {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }
    static void Select(QListWidget& list, const QString& name) {
        // There must be exactly one exact match. ASSERT_EQ returns from this helper only, so with
        // none or several the current item stays as it was.
        const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list.setCurrentItem(found.first());
    }
};

TEST_F(DatabaseCommandsTest, OptionListEditorSelectsExistingEntriesAndFallsBack) {
    Start();
    RunCommand<COptionListDlg>(CommandId::EditContainerTypes, [&](COptionListDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Option List"));
        // Button 1 is Edit, which stays disabled until an entry is selected.
        EXPECT_FALSE(dialog.Button(1)->isEnabled()) << "Edit needs a selection";
        // Adding "micro" selects the existing "Micro", which differs only in case, and the list
        // still has 7 entries.
        ScriptName(QStringLiteral("micro"));
        dialog.Button(0)->click();
        EXPECT_EQ(dialog.SelectedName(), QStringLiteral("Micro"));
        EXPECT_EQ(dialog.List()->count(), 7);
        dialog.accept();
    });
    RunCommand<COptionListDlg>(CommandId::EditCacheTypes, [&](COptionListDlg& dialog) {
        // Button 2 removes the selected row. Removing every cache type still reads back as
        // "Waypoint" alone once the dialog is accepted.
        while (dialog.List()->count() > 0) {
            dialog.List()->setCurrentRow(0);
            dialog.Button(2)->click();
        }
        dialog.accept();
    });
    QStringList types;
    COptionList::CacheTypes().GetItems(types);
    EXPECT_EQ(types, QStringList({"Waypoint"}));

    // The website user IDs make records show as owned.
    CCacheRecord mine;
    mine.name = QStringLiteral("Mine");
    mine.owner = QStringLiteral("Stonecutter");
    ASSERT_TRUE(Db()->SaveRecord(mine, true));
    View()->Reload();
    // Before the owner's name is listed as a site user ID, the record is not owned; afterwards the
    // loaded row counts as owned.
    ASSERT_FALSE(CRecordList::IsOwned(*View()->List().LoadedAt(0)));
    RunCommand<COptionListDlg>(CommandId::EditSiteUserIds, [&](COptionListDlg& dialog) {
        ScriptName(QStringLiteral("Stonecutter"));
        dialog.Button(0)->click();
        dialog.accept();
    });
    EXPECT_TRUE(CRecordList::IsOwned(*View()->List().LoadedAt(0)));
}

TEST_F(DatabaseCommandsTest, DeletedCategoryRefilesItsRecords) {
    Start();
    View()->ChooseCategory(0, kAllCategory);
    const quint16 found = Db()->CategoryIdOf(QStringLiteral("Found"));
    AddRecord({QStringLiteral("A"), {}, found});
    AddRecord({QStringLiteral("B"), {}, Db()->CategoryIdOf(QStringLiteral("Saved"))});
    View()->Reload();

    // Opened and closed without a change: nothing is written.
    ASSERT_TRUE(Db()->Execute(QStringLiteral("create trigger watch before delete on t_categ "
                                             "begin select raise(abort, 'written'); end")));
    // The trigger aborts any delete on t_categ, so an OK that rewrote the categories would show a
    // database error; none may appear.
    RunCommand<CEditCategoriesDlg>(CommandId::EditCategories,
                                   [](CEditCategoriesDlg& dialog) { dialog.accept(); });
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(Db()->Execute(QStringLiteral("drop trigger watch")));

    RunCommand<CEditCategoriesDlg>(CommandId::EditCategories, [&](CEditCategoriesDlg& dialog) {
        EXPECT_EQ(Names(*dialog.List()),
                  QStringList({"Benchmarks", "Found", "Not Found", "Other", "Owned", "Saved"}));
        // Adding "Unfiled" as a category fails with a message.
        ScriptName(QStringLiteral("Unfiled"));
        dialog.Button(0)->click();
        EXPECT_EQ(ui.Texts(), QStringList({"Failed to add new category."}));
        Select(*dialog.List(), QStringLiteral("Saved"));
        // Renaming "Saved" to the existing "Found" fails; renaming it to "Keep" then succeeds.
        ScriptName(QStringLiteral("Found"));
        dialog.Button(2)->click();
        EXPECT_EQ(ui.Texts().last(), QStringLiteral("Failed to rename category."));
        ScriptName(QStringLiteral("Keep"));
        dialog.Button(2)->click();
        Select(*dialog.List(), QStringLiteral("Found"));
        // The delete asks for confirmation, which is answered yes in advance.
        ui.AnswerYes();
        dialog.Button(1)->click();
        EXPECT_EQ(Names(*dialog.List()),
                  QStringList({"Benchmarks", "Keep", "Not Found", "Other", "Owned"}));
        dialog.accept();
    });
    CCacheRecord a;
    ASSERT_TRUE(Db()->LoadRecord(View()->List().LoadedAt(0)->id, a));
    EXPECT_EQ(a.cid, 0) << "the deleted category's record is Unfiled";
    EXPECT_EQ(View()->List().LoadedAt(0)->cid, 0);
    EXPECT_EQ(Db()->CategoryNameOf(View()->List().LoadedAt(1)->cid), QStringLiteral("Keep"));
}

TEST_F(DatabaseCommandsTest, SelectDatabaseCreatesRenamesDeletesAndStoresTheChoice) {
    Start();
    RunCommand<CSelectDatabaseDlg>(CommandId::SelectDatabase, [&](CSelectDatabaseDlg& dialog) {
        EXPECT_EQ(Names(*dialog.List()), QStringList({"Default"}));
        EXPECT_EQ(dialog.SelectedName(), QStringLiteral("Default"));
        // A new name that matches "Default" apart from case is refused.
        ScriptName(QStringLiteral("default"));
        dialog.Button(0)->click();
        EXPECT_EQ(ui.Texts(), QStringList({"That database already exists."}));
        // The list shows "old.caches" with its dot, but the opened database's name, checked below,
        // is "oldcaches".
        ScriptName(QStringLiteral("old.caches"));
        dialog.Button(0)->click();
        EXPECT_EQ(Names(*dialog.List()), QStringList({"Default", "old.caches"}));
        EXPECT_EQ(dialog.SelectedName(), QStringLiteral("old.caches"));
        dialog.ClearFiltersCheck()->setChecked(true);
        dialog.accept();
    });
    EXPECT_EQ(CAppSettings::Global().m_database, QStringLiteral("old.caches"));
    // The settings keep the name as typed, while the opened database's name has the dot removed.
    EXPECT_EQ(Db()->GetName(), QStringLiteral("oldcaches"));
    EXPECT_EQ(CAppSettings::Global().m_dbChangeClearFilter, 1);

    // Deleting every database, then OK: "Default" is made anew.
    RunCommand<CSelectDatabaseDlg>(CommandId::SelectDatabase, [&](CSelectDatabaseDlg& dialog) {
        EXPECT_EQ(Names(*dialog.List()), QStringList({"Default", "oldcaches"}));
        // Each pass deletes the selected database after a yes. Deleting both empties the list and
        // disables Delete.
        for (int i = 0; i < 2; ++i) {
            ui.AnswerYes();
            dialog.Button(2)->click();
            EXPECT_EQ(ui.Texts().last(), QStringLiteral("Delete selected database?"));
        }
        EXPECT_EQ(dialog.List()->count(), 0);
        EXPECT_FALSE(dialog.Button(2)->isEnabled());
        // OK with no database left creates "Default" again and opens it, and the deleted file is
        // gone from DB_Files.
        dialog.accept();
    });
    EXPECT_EQ(CAppSettings::Global().m_database, QStringLiteral("Default"));
    ASSERT_NE(Db(), nullptr);
    EXPECT_EQ(Db()->GetName(), QStringLiteral("Default"));
    EXPECT_FALSE(QFile::exists(Path("DB_Files/oldcaches")));
}

TEST_F(DatabaseCommandsTest, StartWithAutoOpenOffAsksForTheDatabaseFirst) {
    // Auto-open is switched off in the saved settings before Start, so starting asks for a
    // database through the select dialog.
    CAppSettings settings;
    settings.LoadSettings();
    settings.m_autoOpenDb = 0;
    settings.SaveSettings();
    bool asked = false;
    CModalRunner::ScriptAs<CSelectDatabaseDlg>([&](CSelectDatabaseDlg& dialog) {
        asked = true;
        // The dialog opened at start shows its startup check box ticked.
        EXPECT_TRUE(dialog.SelectOnStartupCheck()->isChecked());
        ScriptName(QStringLiteral("Trip"));
        dialog.Button(0)->click();
        dialog.accept();
    });
    Start();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Db()->GetName(), QStringLiteral("Trip"));
}

TEST_F(DatabaseCommandsTest, MoveRecordsMovesTheFirstRowsAndSurvivesAFailure) {
    Start();
    View()->ChooseCategory(0, kAllCategory);
    const quint16 found = Db()->CategoryIdOf(QStringLiteral("Found"));
    // The records are added out of order, so the first rows in list order differ from the
    // insertion order.
    for (const char* name : {"Delta", "Alpha", "Charlie", "Bravo"})
        AddRecord({QString::fromLatin1(name), {}, found});
    CCacheDb* target = CCacheDbManager::Global().OpenDb(QStringLiteral("Target"));
    ASSERT_NE(target, nullptr);
    // The target has no Found category, so picking it there falls back to Unfiled.
    target->DeleteCategory(QStringLiteral("Found"));
    ASSERT_TRUE(target->SaveCategories());
    CCacheDbManager::Global().ReleaseDb(target);
    View()->SortByColumn(0);
    View()->Reload();
    const QStringList before = RowNames();

    RunCommand<CMoveRecordsDlg>(CommandId::MoveRecords, [&](CMoveRecordsDlg& dialog) {
        EXPECT_EQ(dialog.DatabaseList()->currentText(), QStringLiteral("Default"));
        EXPECT_EQ(dialog.CategoryList()->currentText(), QStringLiteral("Unfiled"))
            << "\"All\" counts as Unfiled";
        dialog.CategoryList()->setCurrentText(QStringLiteral("Found"));
        dialog.DatabaseList()->setCurrentText(QStringLiteral("Target"));
        EXPECT_EQ(dialog.CategoryList()->currentText(), QStringLiteral("Unfiled"))
            << "the target has no Found";
        EXPECT_FALSE(Items(*dialog.CategoryList()).contains("Found"));
        // Only 2 records are moved: the first two rows in list order.
        dialog.CountEdit()->setText(QStringLiteral("2"));
        dialog.accept();
    });
    EXPECT_EQ(RowNames(), before.mid(2)) << "the first two rows in list order left";
    target = CCacheDbManager::Global().OpenDb(QStringLiteral("Target"));
    EXPECT_EQ(target->CountRecords(), 2);

    // A failure in the target's save: the records stay where they were and the user is told.
    ASSERT_TRUE(target->Execute(QStringLiteral("create trigger full before insert on t_main "
                                               "begin select raise(abort, 'disk full'); end")));
    CCacheDbManager::Global().ReleaseDb(target);
    ui.Clear();
    // An insert trigger on the target's t_main, added above, aborts the save. Whatever count the
    // dialog uses by default, the failure must leave the list and the target's 2 records
    // unchanged.
    RunCommand<CMoveRecordsDlg>(CommandId::MoveRecords, [&](CMoveRecordsDlg& dialog) {
        dialog.DatabaseList()->setCurrentText(QStringLiteral("Target"));
        dialog.accept();
    });
    EXPECT_EQ(ui.Texts().last(), QStringLiteral("Error moving record."));
    EXPECT_EQ(RowNames(), before.mid(2));
    target = CCacheDbManager::Global().OpenDb(QStringLiteral("Target"));
    EXPECT_EQ(target->CountRecords(), 2);
    CCacheDbManager::Global().ReleaseDb(target);
}

TEST_F(DatabaseCommandsTest, BookmarksListHiddenRecordsAndGoToOpensTheView) {
    Start();
    ui.Clear();
    Frame()->RunCommand(CommandId::Bookmarks);
    EXPECT_EQ(ui.Texts(), QStringList({"No bookmarks found."}));

    // Unfiled is shown: the bookmarked record in "Saved" is hidden, but listed.
    const quint16 saved = Db()->CategoryIdOf(QStringLiteral("Saved"));
    // The list shows Unfiled only, so "beta" in Saved is no row there, yet the bookmarks still
    // list it.
    AddRecord({QStringLiteral("beta"), {}, saved, kFlagBookmarked});
    const quint32 alpha = AddRecord({QStringLiteral("Alpha"), {}, 0, kFlagBookmarked});
    AddRecord({QStringLiteral("Gamma"), {}, 0, 0});
    View()->Reload();
    EXPECT_EQ(RowNames().size(), 2);
    CModalRunner::ScriptAs<CBookmarksDlg>([&](CBookmarksDlg& dialog) {
        EXPECT_EQ(Names(*dialog.List()), QStringList({"Alpha", "beta"}));
        EXPECT_EQ(dialog.SelectedRow(), 0);
        // Button 2, export, is enabled only when some plugin exports records.
        EXPECT_EQ(dialog.Button(2)->isEnabled(),
                  CPluginMgr::Global().CountForRole(kRoleExportRecords) >= 1);
        // Button 0 with the first row selected opens the record view on Alpha, which the script
        // below checks.
        dialog.Button(0)->click();
    });
    bool viewed = false;
    CModalRunner::ScriptAs<CRecViewWnd>([&](CRecViewWnd& view) {
        viewed = view.Record().id == alpha;
        view.reject();
    });
    Frame()->RunCommand(CommandId::Bookmarks);
    EXPECT_TRUE(viewed);
}

} // namespace
