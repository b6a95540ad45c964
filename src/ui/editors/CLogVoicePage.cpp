/*
 * Drives the program-wide CVoiceNotes recorder for the record in the log sheet. The page keeps no
 * recording state of its own and reads the recorder's state each time it sets the buttons. Each
 * button handler calls the recorder, reports a failure, then ends in UpdateButtons. The timer runs
 * while the page is active, or after Play or Record start. It stops in Leave, which switching tabs
 * and Cancel go through; the destructor stops it itself. A finished recording becomes the note
 * only through Stop.
 */
#include "ui/editors/CLogVoicePage.h"

#include "editors/CLogEditor.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/framework/CModalRunner.h"
#include "util/CUserInterface.h"
#include "util/CVoiceNotes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

const QString CLogVoicePage::kPlayError = QStringLiteral("Error playing voice notes.");
const QString CLogVoicePage::kRecordError = QStringLiteral("Error starting voice notes recording.");
const QString CLogVoicePage::kSaveError = QStringLiteral("Error saving voice notes.");
const QString CLogVoicePage::kExportError = QStringLiteral("Error saving voice notes to WAV file.");
const QString CLogVoicePage::kClearQuestion = QStringLiteral("Delete voice notes?");

CLogVoicePage::CLogVoicePage(CLogEditDlg& sheet, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Voice"), parent), m_sheet(sheet),
      m_play(new QPushButton(QStringLiteral("Play"), this)),
      m_record(new QPushButton(QStringLiteral("Record"), this)),
      m_stop(new QPushButton(QStringLiteral("Stop"), this)),
      m_saveWav(new QPushButton(QStringLiteral("Save as WAV File"), this)),
      m_clear(new QPushButton(QStringLiteral("Clear"), this)), m_timer(new QTimer(this)) {
    auto* hint = new QLabel(
        QStringLiteral("To cancel recording, close this dialog box or switch to another page."),
        this);
    hint->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_play, 0, 0);
    layout->addWidget(m_record, 0, 1);
    layout->addWidget(m_stop, 0, 2);
    layout->addWidget(m_saveWav, 1, 0, 1, 3);
    layout->addWidget(m_clear, 2, 0, 1, 3);
    layout->addWidget(hint, 3, 0, 1, 3);
    layout->setRowStretch(4, 1);
    for (QPushButton* button : {m_play, m_record, m_stop, m_saveWav, m_clear})
        button->setAutoDefault(false);

    connect(m_play, &QPushButton::clicked, this, &CLogVoicePage::OnPlay);
    connect(m_record, &QPushButton::clicked, this, &CLogVoicePage::OnRecord);
    connect(m_stop, &QPushButton::clicked, this, &CLogVoicePage::OnStop);
    connect(m_saveWav, &QPushButton::clicked, this, &CLogVoicePage::OnSaveAsWav);
    connect(m_clear, &QPushButton::clicked, this, &CLogVoicePage::OnClear);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CLogVoicePage::OnTimer);
}

CLogVoicePage::~CLogVoicePage() {
    // The editor closes: nothing recorded here outlives it unsaved.
    m_timer->stop();
    // Stopped only when the recorder is not idle, so a closing editor discards whatever is in
    // progress.
    if (CVoiceNotes::Global().GetState() != CVoiceNotes::kIdle)
        CVoiceNotes::Global().StopAndDiscard();
}

void CLogVoicePage::OnInitPage() {
    UpdateButtons();
}

bool CLogVoicePage::OnSetActive() {
    UpdateButtons();
    StartTimer();
    return true;
}

bool CLogVoicePage::OnKillActive() {
    Leave();
    return true;
}

void CLogVoicePage::OnCancel() {
    Leave();
    CPropertyPageEx::OnCancel();
}

void CLogVoicePage::StartTimer() {
    if (!m_timer->isActive())
        m_timer->start();
}

void CLogVoicePage::Leave() {
    m_timer->stop();
    // Discarded whatever the state, so leaving the page never keeps a recording that Stop did not
    // save.
    CVoiceNotes::Global().StopAndDiscard();
    UpdateButtons();
}

QString CLogVoicePage::WithDeviceText(const QString& message) {
    const QString device = CVoiceNotes::Global().DeviceError();
    // An empty device text adds nothing; otherwise it follows the message after a blank line.
    return device.isEmpty() ? message : message + QStringLiteral("\n\n") + device;
}

void CLogVoicePage::OnPlay() {
    if (CVoiceNotes::Global().StartPlayback())
        StartTimer(); // the page may have been left and kept meanwhile (OK refused)
    else
        ShowError(WithDeviceText(kPlayError));
    UpdateButtons();
}

void CLogVoicePage::OnRecord() {
    if (CVoiceNotes::Global().StartRecording())
        StartTimer();
    else
        ShowError(WithDeviceText(kRecordError));
    UpdateButtons();
}

void CLogVoicePage::OnStop() {
    CVoiceNotes& voice = CVoiceNotes::Global();
    // Only a recording is saved here; stopping playback takes the other branch and saves nothing.
    if (voice.GetState() == CVoiceNotes::kRecording) {
        if (!voice.StopAndSave()) {
            // After a failed save the log type stays as it was.
            ShowError(kSaveError);
        } else if (m_sheet.Editor().m_type == CLogEditor::kNone) {
            // A log with a voice note is at least a Note.
            m_sheet.Editor().m_type = CLogEditor::kNote;
            m_sheet.ShowLogType();
        }
    } else {
        voice.StopAndDiscard();
    }
    UpdateButtons();
}

QString CLogVoicePage::ProposedWavPath() const {
    QString name = m_sheet.Editor().Record().wpt;
    if (name.isEmpty())
        name = QStringLiteral("VoiceNotes");
    // A waypoint ID names a file in the documents folder, never a folder below it.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
           name + QStringLiteral(".wav");
}

void CLogVoicePage::OnSaveAsWav() {
    QString path = ProposedWavPath();
    // Repeats until a path is accepted. A refused replacement reopens the dialog at the chosen
    // path; Cancel or an empty selection leaves without exporting.
    for (;;) {
        QFileDialog dialog(this, QStringLiteral("Save As"), path,
                           QStringLiteral("Wave Files (*.wav)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("wav"));
        // The question before replacing a file goes through the user-interface seam below.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (CModalRunner::Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = dialog.selectedFiles().constFirst();
        if (!QFileInfo::exists(path) ||
            AskYesNo(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                         .arg(QDir::toNativeSeparators(path))))
            break;
    }
    // Exports the recorder's note to the confirmed path; success reports the path with native
    // separators.
    if (CVoiceNotes::Global().ExportAsWav(path))
        ShowInfo(QStringLiteral("Voice notes exported to %1").arg(QDir::toNativeSeparators(path)));
    else
        ShowError(kExportError);
    UpdateButtons();
}

void CLogVoicePage::OnClear() {
    // Deleted only on Yes; the buttons are updated either way.
    if (AskYesNo(kClearQuestion))
        CVoiceNotes::Global().DeleteNote();
    UpdateButtons();
}

void CLogVoicePage::OnTimer() {
    CVoiceNotes& voice = CVoiceNotes::Global();
    // Only a running stream that the recorder reports as over is ended, so ticks while idle change
    // nothing.
    if (voice.GetState() != CVoiceNotes::kIdle && voice.StreamOver()) {
        voice.StopAndDiscard();
        UpdateButtons();
    }
}

void CLogVoicePage::UpdateButtons() {
    const CVoiceNotes& voice = CVoiceNotes::Global();
    const bool idle = voice.GetState() == CVoiceNotes::kIdle;
    // Play, Save as WAV File and Clear need an idle recorder and an existing note, so all three
    // are off while recording or playing.
    const bool note = idle && voice.NoteExists();
    m_play->setEnabled(note);
    m_record->setEnabled(idle);
    m_stop->setEnabled(!idle);
    m_saveWav->setEnabled(note);
    m_clear->setEnabled(note);
}
