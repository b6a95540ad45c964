// Draws windows of the program offscreen and saves them as PNG files, for the
// documentation: qb_screenshots <folder> <suffix>. Run it once with QT_SCALE_FACTOR=1 and once
// with QT_SCALE_FACTOR=2 (96 and 192 dots per inch); it is not part of the test run.

#include "DialogScreenshots.h"
#include "EditorScreenshots.h"
#include "ListDialogScreenshots.h"
#include "VoiceScreenshots.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "plugins/CCoreObjects.h"
#include "settings/CAppSettings.h"
#include "ui/framework/ApplicationSetup.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/framework/edit/CEditNameDlg.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/recordview/CRecViewWnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A small landscape picture for the record view's image page: sky, a quarry face and its rim.
QImage DrawQuarryPicture() {
    // Shapes are painted in order, each over the ones before it. Over the sky fill go the green
    // ground, the quarry face, a darker inner face, a blue ellipse low in the face, and a pale
    // disc at the top right.
    QImage image(360, 220, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), QColor(0x9c, 0xc8, 0xec));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6c, 0x9a, 0x4a));
    painter.drawPolygon(QPolygon({{0, 90}, {120, 70}, {250, 85}, {360, 75}, {360, 220}, {0, 220}}));
    painter.setBrush(QColor(0xb8, 0xae, 0x9c));
    painter.drawPolygon(QPolygon({{60, 100}, {300, 96}, {270, 200}, {90, 204}}));
    painter.setBrush(QColor(0x8c, 0x82, 0x72));
    painter.drawPolygon(QPolygon({{90, 130}, {270, 126}, {255, 190}, {105, 194}}));
    painter.setBrush(QColor(0x3c, 0x6e, 0xa8));
    painter.drawEllipse(QRect(130, 160, 100, 28));
    painter.setBrush(QColor(0xf4, 0xf0, 0xd0));
    painter.drawEllipse(QRect(290, 18, 34, 34));
    return image;
}

} // namespace

// The offscreen platform is used unless the caller chose one. The temporary home is set before
// QApplication and every other object, so the program's files go into a folder that is removed
// when `home` is destroyed. Too few arguments end the run with 2.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUARRYBOOK_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: qb_screenshots <folder> <suffix>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    SetUpApplication();
    // The screen's density chooses the toolbar images, as at the program's start.
    ReadScreenDpi();
    // Settings are loaded from the fresh, empty home.
    CCoreObjects core;
    core.Settings().LoadSettings();
    // Scripted mode is switched on before any dialog runs, so each modal dialog goes to the script
    // set for it.
    CModalRunner::SetScripted(true);
    // A picture lands at <folder>/<name>-<suffix>.png; for example, "edit-name" with the suffix
    // "96dpi" gives edit-name-96dpi.png. A failed write is only reported, and the run goes on.
    auto save = [&](QWidget& widget, const char* name) {
        const QString path = folder + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), suffix);
        if (!widget.grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    };

    // "Edit Name" with a name typed in.
    CModalRunner::Script([&](QDialog& dialog) {
        save(dialog, "edit-name");
        dialog.reject();
    });
    QString name = QStringLiteral("Found Caches");
    // The name passed in is what the dialog shows as typed.
    CEditNameDlg::Run(name);

    // The log notes with the extended Edit menu open over them.
    QWidget page;
    // `page` owns the layout, label and editor through their parents, so they need no separate
    // deletion.
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(new QLabel(QStringLiteral("Log notes:"), &page));
    auto* notes = new CMenuTextEdit(&page);
    notes->SetExtended(true);
    notes->SetText(QStringLiteral("Took: nothing\r\nLeft: a pencil\r\nTFTC!"));
    // The text is selected so that the Edit menu's commands apply to it.
    notes->selectAll();
    layout->addWidget(notes);
    page.resize(320, 220);
    page.show();
    QApplication::processEvents();
    save(page, "log-notes");
    // The menu script saves the menu and returns nullptr, so no entry is chosen. It is set before
    // the event that opens the menu.
    CModalRunner::ScriptMenu([&](QMenu& menu) {
        save(menu, "edit-menu");
        return nullptr;
    });
    // The event is at (40, 40) in the viewport, and its global position is mapped from the same
    // point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 40),
                            notes->viewport()->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(notes->viewport(), &event);

    // These two steps need no database of their own: the list dialogs work on the settings, and
    // the voice pictures open their own database.
    SaveListDialogScreenshots(save);
    SaveVoiceScreenshots(save);

    // The record view of a cache with logs, images and a related waypoint.
    CCacheDb* db = CCacheDbManager::Global().OpenDb(QStringLiteral("Screens"));
    // Without the database no record pictures can be made, and the run ends with 1.
    if (!db)
        return 1;
    // The parking waypoint is saved before the cache, so it is in the database when the cache is
    // saved and viewed.
    CCacheRecord parking;
    parking.wpt = QStringLiteral("PK2M4Q");
    parking.name = QStringLiteral("Parking at the quarry gate");
    db->SaveRecord(parking, true);
    CCacheRecord cache;
    cache.wpt = QStringLiteral("GC2M4Q");
    cache.name = QStringLiteral("Old Quarry Rim");
    cache.rtype = QStringLiteral("Traditional Cache");
    cache.cont = QStringLiteral("Regular");
    cache.owner = QStringLiteral("Stonecutter");
    cache.diff = QStringLiteral("2");
    cache.terr = QStringLiteral("3.5");
    cache.lat = 47.6097;
    cache.lon = -122.3331;
    cache.url = QStringLiteral("https://coord.info/GC2M4Q");
    cache.descr = QStringLiteral("A walk along the rim of the old quarry.\r\nMind the edge "
                                 "after rain; the path is steep in places.");
    cache.hints = QStringLiteral("Haqre gur syng fgbar ol gur orapu");
    QStringList logs;
    // Each log is four fields: date, name, type and text. Three logs give twelve strings joined by
    // U+0001. With i + 3 the dates are 2026-03-12, 2026-04-12 and 2026-05-12; the "0%1" pattern
    // only holds for one-digit months.
    for (int i = 0; i < 3; ++i)
        logs << QStringLiteral("2026-0%1-12").arg(i + 3) << QStringLiteral("Walker %1").arg(i)
             << QStringLiteral("Found it") << QStringLiteral("Lovely view, gunaxf!\r\nTFTC");
    cache.past_log = logs.join(QChar(0x0001));
    // One picture on disk, one that is not there: the image page shows the first and names the
    // second.
    const QString picture = home.filePath(QStringLiteral("Pictures/rim.png"));
    // The Pictures folder under the temporary home has to exist before the image can be written
    // into it.
    QDir().mkpath(QFileInfo(picture).absolutePath());
    DrawQuarryPicture().save(picture);
    cache.img_urls =
        QStringList({picture, QStringLiteral("/media/card/Quarrybook/Pictures/gate.jpg")})
            .join(QChar(0x0001));
    // The cache is saved after img_urls is set, so the stored record names both pictures.
    db->SaveRecord(cache, true);
    {
        // After each ActivateLink, processEvents lets the view redraw before the picture. image0
        // and image1 follow the order of img_urls.
        CRecViewWnd view(*db, cache);
        view.resize(420, 560);
        view.show();
        QApplication::processEvents();
        save(view, "record-view-main");
        view.ActivateLink(QStringLiteral("qbhv:log0"));
        QApplication::processEvents();
        save(view, "record-view-log");
        view.ActivateLink(QStringLiteral("qbhv:images"));
        QApplication::processEvents();
        save(view, "record-view-images");
        view.ActivateLink(QStringLiteral("qbhv:image0"));
        QApplication::processEvents();
        save(view, "record-view-image");
        view.ActivateLink(QStringLiteral("qbhv:image1"));
        QApplication::processEvents();
        save(view, "record-view-image-missing");
    }
    // The editors and dialogs come after the record view. They use the same database and cache,
    // and the dialog pictures add a travel bug to the database.
    SaveEditorScreenshots(*db, cache, save);
    SaveDialogScreenshots(*db, cache, save);
    // The database is given back to the manager before the program exits.
    CCacheDbManager::Global().ReleaseDb(db);
    return 0;
}
