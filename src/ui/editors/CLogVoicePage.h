#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CLogEditDlg;
class QPushButton;
class QTimer;

// The "Voice" page of "Edit Log Notes": records, plays, exports and clears the record's voice
// note through the program's voice-note recorder. A recording becomes the note only through
// "Stop"; leaving the page (another tab, OK, Cancel, closing the editor) discards it. While the
// page is active a 250 ms timer stops a recording or playback that has ended by itself.
class CLogVoicePage : public CPropertyPageEx {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 250;
    static const QString kPlayError;
    static const QString kRecordError;
    static const QString kSaveError;
    static const QString kExportError;
    static const QString kClearQuestion;

    explicit CLogVoicePage(CLogEditDlg& sheet, QWidget* parent = nullptr);
    ~CLogVoicePage() override;

    void OnInitPage() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;

    void OnPlay();
    void OnRecord();
    void OnStop();
    void OnSaveAsWav();
    void OnClear();
    // A tick of the page's timer: a stream that is over is stopped and discarded.
    void OnTimer();
    // Enables the buttons for the recorder's state and whether the record has a note.
    void UpdateButtons();
    // The file the save dialog proposes: the waypoint ID (or "VoiceNotes") with ".wav" in the
    // user's documents folder.
    QString ProposedWavPath() const;

    QPushButton* PlayButton() const { return m_play; }
    QPushButton* RecordButton() const { return m_record; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* SaveWavButton() const { return m_saveWav; }
    QPushButton* ClearButton() const { return m_clear; }
    QTimer* Timer() const { return m_timer; }

private:
    void StartTimer();
    // The page is left: the timer stops and anything in progress is discarded.
    void Leave();
    // A failure message, with the sound device's own description when it gave one.
    static QString WithDeviceText(const QString& message);

    CLogEditDlg& m_sheet;
    QPushButton* m_play;
    QPushButton* m_record;
    QPushButton* m_stop;
    QPushButton* m_saveWav;
    QPushButton* m_clear;
    QTimer* m_timer;
};
