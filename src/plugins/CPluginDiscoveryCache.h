#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

// Who a file in the plug-in folder is, as far as the file system tells without opening it. Any
// change of the file shows in one of the fields: a new file (another inode, or the same inode
// number given out again with a new status change time), content written in place (size,
// modification and status change time), times set back by hand (status change time).
struct CLibraryIdentity {
    qint64 size = 0;
    qint64 mtimeNs = 0; // modification time, nanoseconds since the epoch
    qint64 ctimeNs = 0; // status change time, nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const CLibraryIdentity&) const = default;

    // The identity of the file at `path` (links followed, as the loader follows them); false
    // when the file system cannot tell.
    static bool Of(const QString& path, CLibraryIdentity& out);
};

// One registration discovery makes for a library: the arguments of CPluginMgr::Register but the
// file name, which is the library's own.
struct CPluginRegistration {
    quint8 role = 0;
    quint8 roleByte = 0;
    QString name;
    QString version;
    QString linkCaption;

    bool operator==(const CPluginRegistration&) const = default;
};

// What the last scan of a plug-in folder learned from each library, kept in a small file among
// the user's caches, so that a library that has not changed since is registered without being
// loaded (loading resolves every reference of a library and its dependencies, which costs
// milliseconds for each library that links a toolkit).
//
// A scan reads the file once (the constructor), asks Find for each library it meets, records with
// Keep what it learned or reused for each library, and ends with Save, which writes the file when
// that differs from what was read. Libraries not recorded are gone from the file afterwards.
//
// The file answers only for the scan's environment (the plug-in folder's absolute path, the host
// version and the dynamic loader's set-up; see Environment): when any of it differs, nothing is
// found and the file is rewritten. A file that cannot be read, is cut short, damaged or of
// another format answers nothing either. Writing replaces the file whole (QSaveFile); a failure to
// write is silent, discovery then loads the libraries again next time.
class CPluginDiscoveryCache {
public:
    // What the answers of a library depend on besides the library itself.
    struct Environment {
        QString pluginFolder; // absolute path
        quint16 hostVersion = 0;
        // The dynamic loader's set-up: the library search variables and the identities of the
        // loader's cache of system libraries (rewritten whenever libraries are installed or
        // removed) and of the running program (a new program brings a new plug-in interface
        // library). A library whose dependency comes or goes is then loaded again.
        QByteArray loader;

        bool operator==(const Environment&) const = default;

        static Environment Current(const QString& pluginFolder, quint16 hostVersion);
    };

    // The cache file of a plug-in folder: "<user cache folder>/plugins/<hash of the folder's
    // absolute path>.cache", so that every home folder has its own. Empty when the user has no
    // cache folder.
    static QString DefaultFile(const QString& pluginFolder);

    // Reads `file` (empty: nothing is read or written) for a scan in `environment`. Records only
    // files whose status last changed before this moment (see Keep).
    CPluginDiscoveryCache(const QString& file, Environment environment);
    CPluginDiscoveryCache(const CPluginDiscoveryCache&) = delete;
    CPluginDiscoveryCache& operator=(const CPluginDiscoveryCache&) = delete;

    // The registrations the file holds for the library `fileName` with exactly that identity (an
    // empty list: the library was refused); null when it holds none.
    const std::vector<CPluginRegistration>* Find(const QString& fileName,
                                                 const CLibraryIdentity& identity) const;

    // Records the registrations of the library `fileName` whose identity was taken before it was
    // loaded. Not recorded when the library's status changed in the same tick of the clock as
    // the scan began or later (on a file system of whole-second times: in the same second): a
    // change in that tick after the identity was taken could leave every field as it was.
    void Keep(const QString& fileName, const CLibraryIdentity& identity,
              std::vector<CPluginRegistration> registrations);

    // Writes the file when the libraries recorded differ from those read.
    void Save() const;

    // The number of libraries the file answers for (tests).
    int Size() const { return int(m_read.size()); }

private:
    struct Entry {
        QString fileName;
        CLibraryIdentity identity;
        std::vector<CPluginRegistration> registrations;
    };

    void Read();
    bool ParsePayload(const QByteArray& payload);
    QByteArray Payload() const;

    QString m_file;
    Environment m_environment;
    qint64 m_scanStartNs = 0;
    QByteArray m_readPayload;
    QHash<QString, Entry> m_read;
    std::vector<Entry> m_kept;
};
