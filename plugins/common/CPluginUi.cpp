/*
 * Holds the user-facing parts of a file plug-in: choosing files, the progress dialog and the
 * closing summary. Every public step first asks Interactive(). With a user it uses Qt dialogs and
 * a message box. Without one, it takes paths from QUARRYBOOK_FILES and writes the summary to
 * stderr. The last folder used is kept in an INI file below the host's home folder and offered
 * again by StartFolder. BeginProgress must come before Step, and EndProgress closes the dialog.
 */
#include "CPluginUi.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>

namespace {
// The dialog's own range; Step scales any maximum onto it.
constexpr int kProgressSteps = 1000;
}

CPluginUi::CPluginUi(const QString& title, const QString& homeFolder)
    : m_title(title), m_home(homeFolder) {}

CPluginUi::~CPluginUi() = default;

bool CPluginUi::Interactive() {
    // Files handed over in the environment mean nobody is there to answer a window.
    if (!qEnvironmentVariableIsEmpty("QUARRYBOOK_FILES")) {
        return false;
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QStringList CPluginUi::FilesFromEnvironment() {
    QStringList files;
    const QString list = qEnvironmentVariable("QUARRYBOOK_FILES");
    // Trimming each line also removes the carriage return of "\r\n" lists.
    for (const QString& line : list.split(u'\n')) {
        const QString path = line.trimmed();
        if (!path.isEmpty()) {
            files << path;
        }
    }
    return files;
}

QString CPluginUi::SettingsPath() const {
    // Without a home folder, nothing is remembered and LastFolder falls back to the home path.
    return m_home.isEmpty() ? QString()
                            : QDir(m_home).filePath(QStringLiteral("PluginData/Files.ini"));
}

QString CPluginUi::LastFolder() const {
    const QString path = SettingsPath();
    QString folder;
    if (!path.isEmpty()) {
        folder =
            QSettings(path, QSettings::IniFormat).value(QStringLiteral("LastFolder")).toString();
    }
    // A remembered folder that no longer exists is ignored.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void CPluginUi::RememberFolder(const QString& file) {
    const QString path = SettingsPath();
    if (!path.isEmpty()) {
        // QSettings does not create the PluginData folder, so it is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings(path, QSettings::IniFormat)
            .setValue(QStringLiteral("LastFolder"), QFileInfo(file).absolutePath());
    }
}

QString CPluginUi::StartFolder() const {
    if (!m_defaultFolder.isEmpty() && QFileInfo(m_defaultFolder).isDir()) {
        return m_defaultFolder;
    }
    return LastFolder();
}

QStringList CPluginUi::OpenFiles(const QString& caption, const QString& filter) {
    if (!Interactive()) {
        return FilesFromEnvironment();
    }
    // Files the user opened the program with, handed over by the host for this import
    // (CPluginMgr::kImportFilesProperty): they are the choice, no file dialog asks again.
    const QStringList handed =
        QCoreApplication::instance()->property("quarrybookImportFiles").toStringList();
    // Handed-over files also update the remembered folder, as a dialog choice would.
    if (!handed.isEmpty()) {
        RememberFolder(handed.first());
        return handed;
    }
    const QStringList files =
        QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, StartFolder(), filter);
    if (!files.isEmpty()) {
        RememberFolder(files.first());
    }
    return files;
}

QString CPluginUi::SaveFile(const QString& caption, const QString& defaultName,
                            const QString& filter) {
    if (!Interactive()) {
        const QStringList files = FilesFromEnvironment();
        // Only the first line counts; extra paths are ignored here.
        return files.isEmpty() ? QString() : files.first();
    }
    const QString file = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), caption, QDir(StartFolder()).filePath(defaultName), filter);
    if (!file.isEmpty()) {
        RememberFolder(file);
    }
    return file;
}

QString CPluginUi::ExportFile(const QString& caption, const QString& defaultName,
                              const QString& filter) {
    const QString path = SaveFile(caption, defaultName, filter);
    // In interactive mode an empty path means the user cancelled, so no message is shown.
    if (path.isEmpty() && !Interactive()) {
        Report(QStringLiteral("No file given (QUARRYBOOK_FILES is empty)."), true);
    }
    return path;
}

bool CPluginUi::OpenForWriting(QSaveFile& file) {
    if (file.open(QIODevice::WriteOnly)) {
        return true;
    }
    Report(QStringLiteral("%1 cannot be written: %2")
               .arg(QFileInfo(file.fileName()).fileName(), file.errorString()),
           true);
    return false;
}

void CPluginUi::BeginProgress(const QString& label, qint64 maximum) {
    // At least 1, so Step never divides by zero.
    m_maximum = std::max<qint64>(maximum, 1);
    m_cancelled = false;
    // Without a user there is no dialog, so Step then always returns true.
    if (!Interactive()) {
        return;
    }
    m_progress = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0,
                                                   kProgressSteps, QApplication::activeWindow());
    m_progress->setWindowTitle(m_title);
    m_progress->setWindowModality(Qt::WindowModal);
    // Short runs finish before the dialog would appear.
    m_progress->setMinimumDuration(300);
    m_progress->setValue(0);
    m_sinceUpdate.start();
}

bool CPluginUi::Step(qint64 value) {
    if (!m_progress) {
        return true;
    }
    // Repainting for every record would cost more than the reading itself.
    if (m_sinceUpdate.elapsed() >= 50) {
        // The value is clamped to the maximum and scaled to 1000 steps: with a maximum of 4000,
        // the value 1000 shows as 250 and 5000 shows as 1000.
        m_progress->setValue(int(std::min<qint64>(value, m_maximum) * kProgressSteps / m_maximum));
        // Events are processed only here, so a Cancel click is seen at most about 50 ms late.
        QCoreApplication::processEvents();
        m_sinceUpdate.restart();
    }
    // Once cancelled, it stays cancelled until the next BeginProgress.
    m_cancelled = m_cancelled || m_progress->wasCanceled();
    return !m_cancelled;
}

void CPluginUi::EndProgress() {
    m_progress.reset();
}

void CPluginUi::Report(const QString& text, bool problem) {
    if (!Interactive()) {
        // Prefixed with the title so the line can be told apart among several plug-ins' output.
        const QByteArray bytes = (m_title + QStringLiteral(": ") + text + u'\n').toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        return;
    }
    if (problem) {
        QMessageBox::warning(QApplication::activeWindow(), m_title, text);
    } else {
        QMessageBox::information(QApplication::activeWindow(), m_title, text);
    }
}
