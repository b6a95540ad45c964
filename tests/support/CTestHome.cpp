/*
 * Gives each test its own temporary home by pointing QUARRYBOOK_HOME and XDG_CACHE_HOME into a
 * QTemporaryDir, and installs the fixture's scripted interface. TearDown undoes both and fails the
 * test if a wait cursor or scripted answer is left over.
 */
#include "CTestHome.h"

#include "util/HomeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void CTestHome::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    qputenv("QUARRYBOOK_HOME", m_dir->path().toLocal8Bit());
    // Caches (the record view's images) stay inside the test's folder too.
    qputenv("XDG_CACHE_HOME", m_dir->filePath(QStringLiteral("cache")).toLocal8Bit());
    ResetHomeFolder();
    CUserInterface::Install(&ui);
}

void CTestHome::TearDown() {
    CUserInterface::Install(nullptr);
    EXPECT_EQ(ui.waitDepth, 0) << "wait cursor left on";
    EXPECT_TRUE(ui.AllAnswersUsed()) << "scripted answers left over";
    qunsetenv("QUARRYBOOK_HOME");
    qunsetenv("XDG_CACHE_HOME");
    ResetHomeFolder();
    m_dir.reset();
}

QString CTestHome::Home() const {
    return m_dir->path();
}

QString CTestHome::Path(const QString& relative) const {
    return m_dir->filePath(relative);
}

void CTestHome::WriteFile(const QString& relative, const QByteArray& bytes) const {
    const QString path = Path(relative);
    // The parent folders are made first, so a path such as "a/b.txt" works in a fresh home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray CTestHome::ReadFile(const QString& relative) const {
    QFile f(Path(relative));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
