// The list window's filter and column editors, for the documentation.
#include "ListDialogScreenshots.h"

#include "list/CFilterSettings.h"
#include "settings/CAppSettings.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CEditColumnsDlg.h"
#include "ui/list/CFilterEditDlg.h"

#include <QApplication>
#include <QTreeWidget>

// The global filter settings are saved in `kept`, and a sample set is written over them so the
// filter editor shows values. They are put back once the editor closes.
void SaveListDialogScreenshots(const std::function<void(QWidget&, const char*)>& save) {
    CAppSettings& settings = CAppSettings::Global();
    const CFilterSettings kept = CFilterSettings::FromSettings(settings);
    CFilterSettings shown;
    shown.m_maxDistance = QStringLiteral("25");
    shown.m_bearingFilter = 1 | 2 | 4 | 16;
    shown.m_filterType = QStringLiteral("Traditional Cache");
    shown.m_minDiff = QStringLiteral("1.5");
    shown.m_maxDiff = QStringLiteral("3");
    shown.m_maxTerr = QStringLiteral("2.5");
    shown.SetMatchText(QStringLiteral("quarry"));
    shown.m_notFoundOnly = true;
    shown.m_activeOnly = true;
    // The sample is written before the editor is built, so that is what the editor finds when it
    // opens.
    shown.ToSettings(settings);
    {
        CModalRunner::ScriptAs<CFilterEditDlg>([&](CFilterEditDlg& sheet) {
            QApplication::processEvents();
            save(sheet, "filter-editor-distance");
            // Page 0 is saved before the loop, then pages 1 and 2 under names[page - 1].
            const char* const names[] = {"filter-editor-info", "filter-editor-misc"};
            for (int page = 1; page <= 2; ++page) {
                sheet.SetActivePage(page);
                QApplication::processEvents();
                save(sheet, names[page - 1]);
            }
            sheet.reject();
        });
        CFilterEditDlg editor;
        editor.Run();
    }
    // The user's filters come back before the column editor runs, so only the filter pictures show
    // the sample.
    kept.ToSettings(settings);

    {
        CModalRunner::ScriptAs<CEditColumnsDlg>([&](CEditColumnsDlg& dialog) {
            QTreeWidget* list = dialog.ColumnList();
            // The fourth top-level row (index 3) is selected so the picture shows a highlighted
            // column.
            list->setCurrentItem(list->topLevelItem(3));
            QApplication::processEvents();
            save(dialog, "edit-columns");
            dialog.reject();
        });
        CEditColumnsDlg editor;
        editor.Run();
    }
}
