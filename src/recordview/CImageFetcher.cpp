/*
 * Supplies the bytes of page images, each looked up once by its source text. Local files are read
 * at once. Web addresses are served from a disk cache when it holds a complete answer and are
 * otherwise fetched in the background. Request stores a state per source in m_entries and answers
 * later calls from it. A background fetch ends in OnReplyFinished, which either stores the bytes
 * and emits Arrived or calls Fail, which emits Failed. Bytes and FailureReason only read those
 * entries.
 */
#include "recordview/CImageFetcher.h"

#include "recordview/CRecPageGenerator.h"
#include "util/HomeFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The images of a record are kept for reading offline even when their server asks for them to
// be fetched anew each time: every complete answer (200) goes into the cache, and the fetcher
// reads a kept image from the cache without asking the server (ReadCached).
class CImageDiskCache : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    // Forcing saveToDisk keeps a 200 answer even when its headers forbid storing, which is what
    // lets ReadCached find it later.
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        QNetworkCacheMetaData kept = metaData;
        const QVariant status =
            metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.toInt() == 200)
            kept.setSaveToDisk(true);
        return QNetworkDiskCache::prepare(kept);
    }
};

// An abort ends a reply with a cancel error whatever its cause, so these flags tell
// OnReplyFinished why it was aborted.
const char* const kTimeoutProperty = "qbTimedOut";
const char* const kTooLargeProperty = "qbTooLarge";

} // namespace

CImageFetcher::Source CImageFetcher::Classify(const QString& src) {
    if (src.isEmpty())
        return Source::Refused;
    if (src.startsWith(QLatin1Char('/')))
        return Source::Local;
    const QUrl url(src);
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return url.isValid() ? Source::Local : Source::Refused;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return Source::Remote;
    return Source::Refused;
}

// An empty result leaves Network without a disk cache.
QString CImageFetcher::DefaultCacheFolder() {
    const QString base = UserCacheFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/images");
}

QString CImageFetcher::FallbackText(const QString& src, const QString& reason) {
    return QStringLiteral("Image %1 not available (%2): %3")
        .arg(CRecPageGenerator::ImageDisplayName(src), reason, src);
}

CImageFetcher::CImageFetcher(const QString& cacheFolder, QObject* parent)
    : QObject(parent), m_cacheFolder(cacheFolder) {}

CImageFetcher::~CImageFetcher() {
    // Replies still loading end here without reporting to a fetcher that is going.
    const QList<QNetworkReply*> replies = m_replies.keys();
    m_replies.clear();
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
}

// Only the first call for a source does any work. Every later call returns the stored state, so a
// failed source is not tried again, and a remote fetch in progress keeps the entry's default state
// until its reply finishes.
CImageFetcher::State CImageFetcher::Request(const QString& src) {
    auto it = m_entries.find(src);
    if (it != m_entries.end())
        return it->state;
    Entry& entry = m_entries[src];
    switch (Classify(src)) {
    case Source::Local:
        ReadLocal(src, entry);
        break;
    case Source::Remote:
        if (!ReadCached(src, entry))
            StartRemote(src);
        break;
    case Source::Refused:
        entry.state = State::Failed;
        entry.reason = QStringLiteral("not a web address or a local file");
        break;
    }
    return m_entries.value(src).state;
}

QByteArray CImageFetcher::Bytes(const QString& src) const {
    const auto it = m_entries.find(src);
    return it != m_entries.end() && it->state == State::Ready ? it->bytes : QByteArray();
}

QString CImageFetcher::FailureReason(const QString& src) const {
    const auto it = m_entries.find(src);
    return it != m_entries.end() && it->state == State::Failed ? it->reason : QString();
}

// Only a Ready entry is turned into a failure, and unlike Fail no Failed signal is emitted.
void CImageFetcher::MarkFailed(const QString& src, const QString& reason) {
    auto it = m_entries.find(src);
    if (it == m_entries.end() || it->state != State::Ready)
        return;
    it->state = State::Failed;
    it->bytes.clear();
    it->reason = reason;
}

void CImageFetcher::ReadLocal(const QString& src, Entry& entry) const {
    entry.state = State::Failed;
    const QString path = src.startsWith(QLatin1Char('/')) ? src : HomePath(src);
    const QFileInfo info(path);
    if (!info.exists()) {
        entry.reason = QStringLiteral("no such file");
        return;
    }
    // Only plain files: a device or a pipe could keep the page waiting for ever.
    if (!info.isFile()) {
        entry.reason = QStringLiteral("not a file");
        return;
    }
    // The size is checked before reading, and the read itself is capped as well, so a file that
    // grows in between still yields at most kMaxImageBytes.
    if (info.size() > kMaxImageBytes) {
        entry.reason = QStringLiteral("too large");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        entry.reason = QStringLiteral("cannot be read");
        return;
    }
    entry.bytes = file.read(kMaxImageBytes);
    entry.state = State::Ready;
}

// The manager is created on first use. It owns the cache, so both go with the fetcher.
QNetworkAccessManager& CImageFetcher::Network() {
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        if (!m_cacheFolder.isEmpty()) {
            auto* cache = new CImageDiskCache(m_network);
            cache->setCacheDirectory(m_cacheFolder);
            cache->setMaximumCacheSize(kMaxCacheBytes);
            m_network->setCache(cache);
        }
    }
    return *m_network;
}

bool CImageFetcher::ReadCached(const QString& src, Entry& entry) {
    QAbstractNetworkCache* cache = Network().cache();
    if (!cache)
        return false;
    const QUrl url(src);
    // Only a stored 200 answer counts. Anything else falls through to a network request.
    const QNetworkCacheMetaData meta = cache->metaData(url);
    if (!meta.isValid() ||
        meta.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    // The device returned by the cache belongs to the caller, and the unique_ptr deletes it.
    const std::unique_ptr<QIODevice> data(cache->data(url));
    if (!data)
        return false;
    entry.bytes = data->read(kMaxImageBytes);
    entry.state = State::Ready;
    return true;
}

void CImageFetcher::StartRemote(const QString& src) {
    QNetworkRequest request{QUrl(src)};
    // Not in the cache (or not a complete answer there): ask the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quarrybook"));
    QNetworkReply* reply = Network().get(request);
    m_replies.insert(reply, src);

    // One deadline for the whole answer: a server that trickles its bytes fails as well.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kTimeoutProperty, true);
        reply->abort();
    });
    deadline->start(m_timeoutMs);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The reply is aborted as soon as the bytes received or the announced total exceed the
        // limit. When the total is unknown it is -1, so only the received count can trigger it.
        if (received > kMaxImageBytes || total > kMaxImageBytes) {
            reply->setProperty(kTooLargeProperty, true);
            reply->abort();
        }
    });
    // With this as context, the destructor's disconnect removes this connection.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnReplyFinished(reply); });
}

void CImageFetcher::OnReplyFinished(QNetworkReply* reply) {
    // An empty source means the reply is no longer tracked, for example after the destructor
    // cleared m_replies. deleteLater is used because this runs inside the reply's own signal.
    const QString src = m_replies.take(reply);
    reply->deleteLater();
    if (src.isEmpty())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The abort flags are checked before the error, because an aborted reply also reports an
    // error.
    if (reply->property(kTimeoutProperty).toBool()) {
        Fail(src, QStringLiteral("no answer within %1 s").arg(m_timeoutMs / 1000.0));
    } else if (reply->property(kTooLargeProperty).toBool()) {
        Fail(src, QStringLiteral("too large"));
    } else if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        // A 404 gives "the server answered 404". A status below 300, such as 0 when no HTTP answer
        // came, uses the reply's own error text.
        Fail(src, status >= 300 ? QStringLiteral("the server answered %1").arg(status)
                                : reply->errorString());
    } else {
        Entry& entry = m_entries[src];
        entry.state = State::Ready;
        // Any 2xx status without an error counts as success, even when the body is empty.
        entry.bytes = reply->readAll();
        emit Arrived(src);
    }
}

// Overwrites whatever state the entry had, creating the entry if needed, before emitting Failed.
void CImageFetcher::Fail(const QString& src, const QString& reason) {
    Entry& entry = m_entries[src];
    entry.state = State::Failed;
    entry.bytes.clear();
    entry.reason = reason;
    emit Failed(src);
}
