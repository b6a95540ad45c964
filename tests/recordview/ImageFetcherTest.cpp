// The images of record pages: which addresses are fetched, local files, web images through the
// disk cache (offline afterwards), and failures that stay failures.
#include "CLocalHttpServer.h"
#include "CTestHome.h"

#include "recordview/CImageFetcher.h"

#include <QDir>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

using Source = CImageFetcher::Source;
using State = CImageFetcher::State;

// Not a real picture: the fetcher hands bytes on undecoded.
const QByteArray kPicture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'p');

// Each test gets paths from CTestHome and its own local HTTP server; every fetcher here uses the
// same cache folder, so a second fetcher made within a test finds on disk what an earlier one
// stored.
class ImageFetcherTest : public CTestHome {
protected:
    QString CacheFolder() const { return Path(QStringLiteral("cache/images")); }

    // Requests `src` and waits for its answer; the final state.
    static State Fetch(CImageFetcher& fetcher, const QString& src) {
        // The spies are attached before Request, so an answer emitted while that call runs is
        // still caught.
        QSignalSpy arrived(&fetcher, &CImageFetcher::Arrived);
        QSignalSpy failed(&fetcher, &CImageFetcher::Failed);
        State state = fetcher.Request(src);
        if (state == State::Loading) {
            // Waits at most 100 rounds of 100 ms, about 10 s, stopping as soon as either signal
            // has come; the second Request then reads the settled state without starting a new
            // fetch, as the request counts in the tests confirm.
            for (int i = 0; i < 100 && arrived.isEmpty() && failed.isEmpty(); ++i)
                arrived.wait(100);
            state = fetcher.Request(src);
        }
        return state;
    }

    // Lets the event loop run for a while.
    static void RunEvents(int milliseconds) {
        // A local loop ended by a single-shot timer lets queued network and timer events run, so
        // late answers get their chance to be delivered.
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    CLocalHttpServer server;
};

TEST_F(ImageFetcherTest, OnlyWebAddressesAndLocalPathsAreFetched) {
    const struct {
        const char* src;
        Source source;
    } cases[] = {
        {"/home/user/pictures/rim.jpg", Source::Local},
        {"pictures/rim.jpg", Source::Local},
        {"icon smile.gif", Source::Local},
        {"http://img.example.org/rim.jpg", Source::Remote},
        {"HTTPS://img.example.org/rim.jpg", Source::Remote},
        {"file:///etc/passwd", Source::Refused},
        {"data:image/png;base64,iVBORw0KGgo=", Source::Refused},
        {"javascript:alert(1)", Source::Refused},
        {"ftp://img.example.org/rim.jpg", Source::Refused},
        {"qbhva:edit-record", Source::Refused},
        {"http:///rim.jpg", Source::Refused},
        {"", Source::Refused},
    };
    // Classify decides by the text alone: http and https in any letter case are Remote, a path
    // without a scheme is Local, and other schemes, a web address without a host and the empty
    // string are Refused.
    CImageFetcher fetcher(CacheFolder());
    for (const auto& c : cases) {
        const QString src = QString::fromLatin1(c.src);
        SCOPED_TRACE(c.src);
        EXPECT_EQ(CImageFetcher::Classify(src), c.source);
        // A refused source fails at once on Request and gets a reason, so none is left loading,
        // which the LoadingCount check after the loop confirms.
        if (c.source == Source::Refused) {
            EXPECT_EQ(fetcher.Request(src), State::Failed);
            EXPECT_FALSE(fetcher.FailureReason(src).isEmpty());
        }
    }
    EXPECT_EQ(fetcher.LoadingCount(), 0);
}

TEST_F(ImageFetcherTest, LocalFilesAreReadAtOnceAndOnlyPlainFiles) {
    WriteFile(QStringLiteral("Pictures/rim.png"), kPicture);
    // A folder with a picture's name, so the fetcher must tell plain files from other entries.
    QDir().mkpath(Path(QStringLiteral("Pictures/folder.png")));
    CImageFetcher fetcher(CacheFolder());

    const QString absolute = Path(QStringLiteral("Pictures/rim.png"));
    // A local file answers Ready straight from Request, with no Loading step in between.
    EXPECT_EQ(fetcher.Request(absolute), State::Ready);
    EXPECT_EQ(fetcher.Bytes(absolute), kPicture);
    // A relative path is taken inside the home folder.
    EXPECT_EQ(fetcher.Request(QStringLiteral("Pictures/rim.png")), State::Ready);
    EXPECT_EQ(fetcher.Bytes(QStringLiteral("Pictures/rim.png")), kPicture);

    const struct {
        QString src;
        const char* reason;
    } failures[] = {
        {Path(QStringLiteral("Pictures/gone.png")), "no such file"},
        {Path(QStringLiteral("Pictures/folder.png")), "not a file"},
        // A device would never end.
        {QStringLiteral("/dev/zero"), "not a file"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.src.toStdString());
        // Each failure gives its short reason and no bytes at all.
        EXPECT_EQ(fetcher.Request(f.src), State::Failed);
        EXPECT_EQ(fetcher.FailureReason(f.src), QString::fromLatin1(f.reason));
        EXPECT_TRUE(fetcher.Bytes(f.src).isEmpty());
    }
}

// Whatever the server says about caching, an image seen once is read from the disk cache
// afterwards, without asking the server: the second fetcher works with the server stopped.
TEST_F(ImageFetcherTest, WebImageSeenOnceStaysReadableOffline) {
    ASSERT_TRUE(server.IsListening());
    // Four header sets, from none to ones forbidding storage; the fetcher must keep the image in
    // its cache whatever they say.
    const QList<QPair<QByteArray, QByteArray>> headerSets[] = {
        {},
        {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}},
        {{"Cache-Control", "no-store, must-revalidate"}, {"Expires", "0"}},
        {{"Cache-Control", "max-age=60"}, {"Last-Modified", "Mon, 02 Mar 2026 10:00:00 GMT"}},
    };
    for (int i = 0; i < int(std::size(headerSets)); ++i) {
        CLocalHttpServer::Response response;
        response.contentType = "image/png";
        // Each body ends in its index, so pic2.png serves kPicture followed by "2" and a mix-up
        // between addresses in the cache would show.
        response.body = kPicture + QByteArray::number(i);
        response.headers = headerSets[i];
        server.Serve(QStringLiteral("/pic%1.png").arg(i), response);
    }

    {
        // The online fetcher lives in its own scope and is gone before the server stops, leaving
        // the disk cache as the only source for the offline one.
        CImageFetcher online(CacheFolder());
        for (int i = 0; i < int(std::size(headerSets)); ++i) {
            SCOPED_TRACE(i);
            const QString src = server.Url(QStringLiteral("/pic%1.png").arg(i));
            // A web image never answers Ready on the first Request, even when it could be read
            // quickly.
            EXPECT_EQ(online.Request(src), State::Loading) << "web images never block";
            EXPECT_EQ(Fetch(online, src), State::Ready) << online.FailureReason(src).toStdString();
            EXPECT_EQ(online.Bytes(src), kPicture + QByteArray::number(i));
            // Asked again on the same page: no second request.
            EXPECT_EQ(online.Request(src), State::Ready);
        }
    }
    server.Stop();

    CImageFetcher offline(CacheFolder());
    for (int i = 0; i < int(std::size(headerSets)); ++i) {
        SCOPED_TRACE(i);
        const QString src = server.Url(QStringLiteral("/pic%1.png").arg(i));
        EXPECT_EQ(Fetch(offline, src), State::Ready) << offline.FailureReason(src).toStdString();
        EXPECT_EQ(offline.Bytes(src), kPicture + QByteArray::number(i));
        // One request per picture in total: neither the repeated online Request nor the offline
        // fetcher reached the server.
        EXPECT_EQ(server.RequestCount(QStringLiteral("/pic%1.png").arg(i)), 1);
    }
}

TEST_F(ImageFetcherTest, FailuresAreReportedOnceAndNotRetried) {
    CLocalHttpServer::Response slow;
    slow.body = kPicture;
    // A 5 s delay against the 300 ms timeout set below makes this the time-out case.
    slow.delayMs = 5000;
    server.Serve(QStringLiteral("/slow.png"), slow);
    CLocalHttpServer::Response error;
    error.status = 500;
    server.Serve(QStringLiteral("/broken.png"), error);

    // A server stopped right after its address is taken leaves a refused connection; that reason's
    // wording isn't fixed, so only its presence is checked.
    CLocalHttpServer stopped;
    const QString refused = stopped.Url(QStringLiteral("/pic.png"));
    stopped.Stop();

    const struct {
        QString src;
        QString reason;
    } cases[] = {
        {server.Url(QStringLiteral("/missing.png")), QStringLiteral("the server answered 404")},
        {server.Url(QStringLiteral("/broken.png")), QStringLiteral("the server answered 500")},
        {server.Url(QStringLiteral("/slow.png")), QStringLiteral("no answer within 0.3 s")},
        {refused, QString()},
    };
    CImageFetcher fetcher(CacheFolder());
    fetcher.SetTimeout(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        // A fresh spy per case shows that exactly one Failed signal comes for it across both
        // Requests made inside Fetch.
        QSignalSpy failed(&fetcher, &CImageFetcher::Failed);
        EXPECT_EQ(Fetch(fetcher, c.src), State::Failed);
        EXPECT_EQ(failed.size(), 1);
        if (!c.reason.isEmpty())
            EXPECT_EQ(fetcher.FailureReason(c.src), c.reason);
        else
            EXPECT_FALSE(fetcher.FailureReason(c.src).isEmpty());
        // Asked again: still failed, and nothing goes to the server.
        EXPECT_EQ(fetcher.Request(c.src), State::Failed);
    }
    EXPECT_EQ(fetcher.LoadingCount(), 0);
    // Each failing address reached the server once, although it was requested again after failing.
    EXPECT_EQ(server.RequestCount(QStringLiteral("/missing.png")), 1);
    EXPECT_EQ(server.RequestCount(QStringLiteral("/slow.png")), 1);

    // A failure is not kept in the disk cache: the next page asks the server again.
    server.Serve(QStringLiteral("/missing.png"), {200, "image/png", kPicture, {}, 0});
    // A new fetcher on the same cache folder finds no stored failure and asks the server again,
    // which now answers 200.
    CImageFetcher later(CacheFolder());
    EXPECT_EQ(Fetch(later, server.Url(QStringLiteral("/missing.png"))), State::Ready);
}

TEST_F(ImageFetcherTest, FetcherGoingWhileLoadingReportsNothing) {
    CLocalHttpServer::Response slow;
    slow.body = kPicture;
    // The 200 ms delay outlasts the 50 ms the fetcher lives, so the answer comes after the fetcher
    // is destroyed.
    slow.delayMs = 200;
    server.Serve(QStringLiteral("/slow.png"), slow);
    int reports = 0;
    {
        CImageFetcher fetcher(CacheFolder());
        QObject::connect(&fetcher, &CImageFetcher::Arrived, [&] { ++reports; });
        QObject::connect(&fetcher, &CImageFetcher::Failed, [&] { ++reports; });
        EXPECT_EQ(fetcher.Request(server.Url(QStringLiteral("/slow.png"))), State::Loading);
        RunEvents(50);
    }
    // Long enough for the delayed answer to arrive; neither connected lambda may run, so the
    // counter must stay at zero.
    RunEvents(400);
    EXPECT_EQ(reports, 0);
}

} // namespace
