// The images of the record view's pages: fetched without holding the page up, kept for offline
// reading, shrunk to the display while the page asks for it, and shown as their name and address
// when they cannot be shown.
#include "CAppTestHome.h"
#include "CLocalHttpServer.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "recordview/CImageFetcher.h"
#include "ui/recordview/CRecViewWnd.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

namespace {

// A PNG of one colour; the tests look only at its size.
QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x80, 0x40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An image as the page display shows it: its address, the size it is shown at and the picture
// the document holds for it.
struct ShownImage {
    QString src;
    QSizeF size;
    QImage picture;
};

// Walks every fragment of every block and keeps those with an image format. The picture comes from
// the document's image resource and is a null QImage when the document holds none for that name.
QList<ShownImage> ShownImages(const QTextDocument& doc) {
    QList<ShownImage> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            images.append(
                {image.name(), QSizeF(image.width(), image.height()),
                 doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>()});
        }
    }
    return images;
}

class RecordImagesTest : public CAppTestHome {
protected:
    // Every test starts the application and needs the local server listening before it serves
    // anything.
    void SetUp() override {
        CAppTestHome::SetUp();
        Start();
        ASSERT_TRUE(server.IsListening());
    }

    // A record whose image links are `links`; its first log's byline holds `bylineImage`.
    CCacheRecord& MakeRecord(const QStringList& links, const QString& bylineImage = QString()) {
        // Image links are stored as one text separated by U+0001, and so are the fields of the
        // log.
        record.name = QStringLiteral("Old Quarry Rim");
        record.wpt = QStringLiteral("GC2M4Q");
        record.img_urls = links.join(QChar(0x0001));
        // When a byline image is given, the third field of the first log is an img tag pointing to
        // it.
        if (!bylineImage.isEmpty())
            record.past_log = QStringList({QStringLiteral("2026-03-12"), QStringLiteral("Walker"),
                                           QStringLiteral("<img src=\"%1\">").arg(bylineImage),
                                           QStringLiteral("TFTC")})
                                  .join(QChar(0x0001));
        // The record must be saved before a view is opened on it.
        EXPECT_TRUE(Db()->SaveRecord(record, true));
        return record;
    }

    std::unique_ptr<CRecViewWnd> OpenView() {
        // The view is built on the fixture's record, so MakeRecord comes first.
        auto view = std::make_unique<CRecViewWnd>(*Db(), record);
        // A fixed size gives the display a known width for the shrinking checks.
        view->resize(420, 560);
        view->show();
        return view;
    }

    static bool WaitForImages(CRecViewWnd& view) {
        // Waits up to ten seconds for the fetcher to have no image loading, and returns false if
        // that time runs out.
        return QTest::qWaitFor([&] { return view.PageDisplay()->Fetcher().LoadingCount() == 0; },
                               10000);
    }

    CLocalHttpServer server;
    CCacheRecord record;
};

TEST_F(RecordImagesTest, WebImageFillsInAfterThePageAndStaysReadableOffline) {
    // The answer is held back (300 here), so the page can be checked while the image is still on
    // its way.
    CLocalHttpServer::Response rim{200, "image/png", Png(600, 300), {}, 300};
    server.Serve(QStringLiteral("/rim.png"), rim);
    const QString src = server.Url(QStringLiteral("/rim.png"));
    MakeRecord({src});
    {
        std::unique_ptr<CRecViewWnd> view = OpenView();
        view->ShowPage(QStringLiteral("image0"));
        // The page is there at once, the image still on its way.
        QTextDocument& doc = *view->PageDisplay()->document();
        // The page text is there before any image has arrived.
        EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Images > rim.png")));
        ASSERT_EQ(ShownImages(doc).size(), 1);
        EXPECT_EQ(view->PageDisplay()->Fetcher().LoadingCount(), 1);
        // Showing the page queues the fetch but does not send the request at once.
        EXPECT_EQ(server.RequestCount(QStringLiteral("/rim.png")), 0) << "not asked yet";

        ASSERT_TRUE(WaitForImages(*view));
        const QList<ShownImage> shown = ShownImages(doc);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].src, src);
        EXPECT_EQ(shown[0].picture.size(), QSize(600, 300));
        // The "image" page shows it at full size, wider than the display.
        EXPECT_EQ(shown[0].size, QSizeF(600, 300));
    }
    // The block has closed the first view. With the server stopped, the second view can only get
    // the image from what was kept on disk.
    server.Stop();

    // In the field: the image comes from the disk cache, at once.
    std::unique_ptr<CRecViewWnd> view = OpenView();
    view->ShowPage(QStringLiteral("image0"));
    EXPECT_EQ(view->PageDisplay()->Fetcher().LoadingCount(), 0);
    const QList<ShownImage> shown = ShownImages(*view->PageDisplay()->document());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].picture.size(), QSize(600, 300));
    // The request count is still 1: the second view asked the server nothing.
    EXPECT_EQ(server.RequestCount(QStringLiteral("/rim.png")), 1);
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().join("\n").toStdString();
}

TEST_F(RecordImagesTest, ImageThatCannotBeShownShowsItsNameAndAddress) {
    // The slow answer waits far longer than the 300 ms timeout set below, so it times out.
    CLocalHttpServer::Response slow{200, "image/png", Png(10, 10), {}, 5000};
    server.Serve(QStringLiteral("/slow.png"), slow);
    server.Serve(QStringLiteral("/text.png"), {200, "text/plain", "no picture", {}, 0});
    // A file that exists but holds text, so it cannot be read as a picture.
    WriteFile(QStringLiteral("notes.png"), "no picture either");
    const struct {
        QString src;
        QString reason;
    } cases[] = {
        {server.Url(QStringLiteral("/gone.png")), QStringLiteral("the server answered 404")},
        {server.Url(QStringLiteral("/slow.png")), QStringLiteral("no answer within 0.3 s")},
        {server.Url(QStringLiteral("/text.png")), QStringLiteral("not a picture")},
        {Path(QStringLiteral("Pictures/missing.png")), QStringLiteral("no such file")},
        {Path(QStringLiteral("notes.png")), QStringLiteral("not a picture")},
        {QStringLiteral("file:///etc/hostname"),
         QStringLiteral("not a web address or a local file")},
        {QStringLiteral("javascript:alert(1)"),
         QStringLiteral("not a web address or a local file")},
    };
    QStringList links;
    for (const auto& c : cases)
        links << c.src;
    MakeRecord(links);
    std::unique_ptr<CRecViewWnd> view = OpenView();
    // Set before any image page is shown, so every fetch uses the short timeout.
    view->PageDisplay()->Fetcher().SetTimeout(300);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].src.toStdString());
        view->ShowPage(QStringLiteral("image%1").arg(i));
        ASSERT_TRUE(WaitForImages(*view));
        const QTextDocument& doc = *view->PageDisplay()->document();
        // A failed image leaves no image fragment in the document, only its fallback text.
        EXPECT_TRUE(ShownImages(doc).isEmpty()) << "no empty box";
        EXPECT_TRUE(
            doc.toPlainText().contains(CImageFetcher::FallbackText(cases[i].src, cases[i].reason)))
            << doc.toPlainText().toStdString();
    }
    // Shown again: the same text, and nothing asked twice.
    view->ShowPage(QStringLiteral("image0"));
    EXPECT_TRUE(view->PageDisplay()->toPlainText().contains(
        CImageFetcher::FallbackText(cases[0].src, cases[0].reason)));
    EXPECT_EQ(server.RequestCount(QStringLiteral("/gone.png")), 1);
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().join("\n").toStdString();
    EXPECT_TRUE(ui.opened.isEmpty());
}

TEST_F(RecordImagesTest, WideImagesFitTheDisplayWhileThePageShrinksThem) {
    WriteFile(QStringLiteral("Pictures/wide.png"), Png(1200, 400));
    const QString wide = Path(QStringLiteral("Pictures/wide.png"));
    // The same wide file is both the image link and the image in the first log's byline.
    MakeRecord({wide}, wide);
    std::unique_ptr<CRecViewWnd> view = OpenView();
    CPageBrowser& display = *view->PageDisplay();

    // The main page shrinks: the byline's image is as wide as the display's lines.
    view->ShowPage(QStringLiteral("main"));
    QList<ShownImage> shown = ShownImages(*display.document());
    ASSERT_EQ(shown.size(), 1);
    // The room is the viewport's width less the document margin on both sides.
    const qreal room = display.viewport()->width() - 2 * display.document()->documentMargin();
    EXPECT_LE(shown[0].size.width(), room);
    // The shrunk image fills the room, to within 40 pixels.
    EXPECT_GT(shown[0].size.width(), room - 40);
    // The file is 1200 by 400, a ratio of 3 to 1, so the shrunk height stays a third of the width.
    EXPECT_NEAR(shown[0].size.height(), shown[0].size.width() / 3, 1);

    // A wider window gives it more room.
    view->resize(900, 560);
    shown = ShownImages(*display.document());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_GT(shown[0].size.width(), room + 300);
    EXPECT_LT(shown[0].size.width(), 900);

    // The "image" page shows it whole.
    view->ShowPage(QStringLiteral("image0"));
    shown = ShownImages(*display.document());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].size, QSizeF(1200, 400));
    // The image page keeps the full size even when the window is narrower than the image.
    view->resize(300, 560);
    EXPECT_EQ(ShownImages(*display.document()).value(0).size, QSizeF(1200, 400));
}

} // namespace
