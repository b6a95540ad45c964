// The database, category, option list, bookmark, preference and travel bug dialogs, for the
// documentation.
#include "DialogScreenshots.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "settings/COptionList.h"
#include "travelbugs/CBugInventory.h"
#include "ui/db/CEditCategoriesDlg.h"
#include "ui/db/CMoveRecordsDlg.h"
#include "ui/db/CSelectDatabaseDlg.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CBookmarksDlg.h"
#include "ui/prefs/COptionListDlg.h"
#include "ui/prefs/CPrefsDlg.h"
#include "ui/travelbugs/CBugDetailsDlg.h"
#include "ui/travelbugs/CBugInventoryDlg.h"
#include "util/HomeFolder.h"

#include <QApplication>
#include <QListWidget>

namespace {

// Runs `dialog` through the modal runner, saving it under `name` once it is on screen.
template <class D> void Shoot(D& dialog, const char* name, const SaveShot& save) {
    // The script is registered before Run, because Run is what shows the dialog and hands it to
    // the script. processEvents lets layout and painting finish before the grab. reject closes the
    // dialog as Cancel, so nothing in it is applied.
    CModalRunner::Script([&](QDialog& shown) {
        QApplication::processEvents();
        save(shown, name);
        shown.reject();
    });
    CModalRunner::Run(dialog);
}

} // namespace

// Each dialog lives in its own block, so it is destroyed before the next one is built.
void SaveDialogScreenshots(CCacheDb& db, CCacheRecord& cache, const SaveShot& save) {
    {
        CSelectDatabaseDlg dialog;
        Shoot(dialog, "select-database", save);
    }
    {
        CEditCategoriesDlg dialog(db);
        // Row 1, the second entry, is selected so the picture shows a highlighted category.
        dialog.List()->setCurrentRow(1);
        Shoot(dialog, "edit-categories", save);
    }
    {
        // The "Found" category's id is looked up by name in `db`.
        CMoveRecordsDlg dialog(db.GetName(), db.CategoryIdOf(QStringLiteral("Found")), false);
        Shoot(dialog, "move-records", save);
    }
    {
        COptionListDlg dialog(COptionList::ContainerTypes());
        // As with the categories, the second entry is selected before the picture.
        dialog.List()->setCurrentRow(1);
        Shoot(dialog, "edit-option-list", save);
    }
    {
        CBookmarksDlg dialog({QStringLiteral("Old Quarry Rim"), QStringLiteral("Parking at the "
                                                                               "quarry gate")},
                             true);
        Shoot(dialog, "bookmarks", save);
    }
    {
        // The preference sheet gets its own script, which saves one picture per page.
        CPrefsDlg prefs(&db);
        const char* names[] = {"prefs-list", "prefs-options", "prefs-found", "prefs-dnf",
                               "prefs-plugins"};
        CModalRunner::ScriptAs<CPrefsDlg>([&](CPrefsDlg& sheet) {
            // The bound 5 matches the five entries of `names`, with page i saved as names[i];
            // adding a page means changing both.
            for (int i = 0; i < 5; ++i) {
                sheet.SetActivePage(i);
                QApplication::processEvents();
                save(sheet, names[i]);
            }
            // The sheet is returned to page 0 before it is cancelled.
            sheet.SetActivePage(0);
            sheet.reject();
        });
        prefs.Run();
    }

    // Travel bugs: one carried, one lying in the cache.
    CBugRecord carried;
    carried.tb_num = QStringLiteral("TB7Q2K");
    carried.name = QStringLiteral("Granite Frog");
    carried.serial = QStringLiteral("284113");
    // The inventory is global and is opened on the home folder only when it is not already open.
    // The carried bug is saved into it, so the inventory dialog has an entry to show.
    CBugInventory& inventory = CBugInventory::Global();
    if (!inventory.IsOpen())
        inventory.Open(HomeFolder());
    inventory.SaveBug(carried);
    CWaypointBug lying;
    // The lying bug is tied to the cache by its id and saved into `db`.
    lying.wpt_id = cache.id;
    lying.tb_num = QStringLiteral("TB3M9X");
    lying.name = QStringLiteral("Rusty the Pickaxe");
    lying.url = QStringLiteral("https://coord.info/TB3M9X");
    db.SaveBug(lying, true);
    {
        CBugInventoryDlg dialog;
        Shoot(dialog, "tb-inventory", save);
    }
    {
        // The details dialog is built from the lying bug's own fields, with an empty second
        // argument.
        CBugDetailsDlg dialog(lying.tb_num, QString(), lying.name, lying.url, true);
        Shoot(dialog, "tb-details", save);
    }
    {
        // As in the other blocks, the script is set before the editor is built and run. Page 2 is
        // the one pictured as "log-editor-bugs".
        CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
            sheet.SetActivePage(2);
            QApplication::processEvents();
            save(sheet, "log-editor-bugs");
            sheet.reject();
        });
        CLogEditDlg editor(db, cache, 0);
        editor.Run();
    }
}
