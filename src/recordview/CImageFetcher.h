#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the images a record page names in its <img src>, for the record view. Only two kinds
// of address are fetched: a local path (read from disk at once; a relative path is taken inside
// the home folder) and a web address ("http", "https"), loaded in the background through a disk
// cache in the user's cache folder, so that an image seen once at home stays readable offline in
// the field. Any other address ("file:", "data:", "javascript:", ...) is refused.
//
// Each address is tried once per fetcher: a failure stays a failure (no retries), and a web
// address that has not answered within the timeout fails. Nothing here blocks on the network or
// asks the user anything; the page shows the image's name and address instead (FallbackText).
// The bytes are handed on undecoded: the page display turns them into a picture.
class CImageFetcher : public QObject {
    Q_OBJECT
public:
    enum class Source { Local, Remote, Refused };
    enum class State { Loading, Ready, Failed };

    static constexpr int kDefaultTimeoutMs = 5000;
    // Larger files or downloads are refused: a record's page is no place for them.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxCacheBytes = 200 * 1024 * 1024;

    // Which kind of address `src` is.
    static Source Classify(const QString& src);
    // "<cache folder>/Quarrybook/images": the user's cache folder is $XDG_CACHE_HOME, or
    // ~/.cache without it. Empty when there is no cache folder at all.
    static QString DefaultCacheFolder();
    // The text shown in place of an image that cannot be shown: its name and address, and why.
    static QString FallbackText(const QString& src, const QString& reason);

    // `cacheFolder` empty: web images are fetched without a disk cache.
    explicit CImageFetcher(const QString& cacheFolder = DefaultCacheFolder(),
                           QObject* parent = nullptr);
    ~CImageFetcher() override;

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int Timeout() const { return m_timeoutMs; }
    QString CacheFolder() const { return m_cacheFolder; }

    // What is known of the image now. The first request for a local path reads the file, and
    // the first request for a web address kept in the disk cache reads it from there; any other
    // web address starts loading and answers Loading, and Arrived or Failed follows later from
    // the event loop. A refused address fails at once.
    State Request(const QString& src);
    // The image's bytes once Ready (empty otherwise), and the reason once Failed.
    QByteArray Bytes(const QString& src) const;
    QString FailureReason(const QString& src) const;
    // Marks an image as failed after the fact, e.g. when its bytes are no picture. Only an image
    // that is Ready can be marked; its bytes are dropped.
    void MarkFailed(const QString& src, const QString& reason);
    // Web images still loading.
    int LoadingCount() const { return int(m_replies.size()); }

signals:
    void Arrived(const QString& src);
    void Failed(const QString& src);

private:
    struct Entry {
        State state = State::Loading;
        QByteArray bytes;
        QString reason;
    };

    QNetworkAccessManager& Network();
    void ReadLocal(const QString& src, Entry& entry) const;
    // A web image kept in the disk cache, read from there without asking the server.
    bool ReadCached(const QString& src, Entry& entry);
    void StartRemote(const QString& src);
    void OnReplyFinished(QNetworkReply* reply);
    void Fail(const QString& src, const QString& reason);

    QString m_cacheFolder;
    int m_timeoutMs = kDefaultTimeoutMs;
    QNetworkAccessManager* m_network = nullptr;
    QHash<QString, Entry> m_entries;
    // The loading replies with their addresses.
    QHash<QNetworkReply*, QString> m_replies;
};
