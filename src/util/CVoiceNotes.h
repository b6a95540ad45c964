#pragma once

#include "util/CAudioDevice.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>

class QFile;

// The voice-note recorder's files. Each record database has a voice folder "VoiceNotes/<name>" in
// the home folder; a record's note is "vn<record id>.snd" in it, raw 8 kHz 8-bit mono samples
// without a header, and "recording.snd" is the note being recorded.
//
// There is one recorder in the program, installed with SetGlobal and reached with Global(). It
// is bound to one record at a time (SetRecord); the note operations act on that record.
//
// Recording and playback go through an audio device (the program's is ALSA; tests give an
// in-memory one) with two buffers of 32,768 bytes that alternate: the device holds one while
// the other is written to or read from the file. The device gives buffers back on a thread of
// its own; the flags and counts shared with that thread are atomic, and the stop routine raises
// "stopping" before it resets the device, so buffers given back during the reset are still
// written but never queued again.
class CVoiceNotes {
public:
    enum State { kIdle = 0, kRecording = 1, kPlaying = 2 };
    static constexpr quint32 kBufferSize = 32768;

    // The recorder keeps its notes below the home folder as resolved at construction. Without a
    // device, recording and playback fail as on a machine without sound.
    explicit CVoiceNotes(std::unique_ptr<CAudioDevice> device = nullptr);
    // Stops and discards whatever is in progress.
    ~CVoiceNotes();
    CVoiceNotes(const CVoiceNotes&) = delete;
    CVoiceNotes& operator=(const CVoiceNotes&) = delete;

    // Binds the recorder to a record: creates "VoiceNotes" and the database's voice folder when
    // missing and sets the recording and note paths. `dbName` is the database's normalised name.
    // A recording or playback still running is stopped and discarded first, so that a
    // recording never becomes another record's note.
    void SetRecord(const QString& dbName, quint32 recordId);

    // True when the bound record has a note file that can be opened for reading.
    bool NoteExists() const;
    // Deletes the bound record's note file.
    void DeleteNote();
    // Deletes the note file of a record, if there is one, without binding the recorder to it:
    // whatever is being recorded or played goes on.
    void DeleteNoteOf(const QString& dbName, quint32 recordId) const;
    // Deletes every file in the database's voice folder (the folder stays).
    void DeleteAllNotes(const QString& dbName);
    // Moves the voice folder of a database to its new name. An empty folder of the new name is
    // replaced; one holding files is not, and the notes then stay under the old name (a failure
    // is ignored).
    void RenameDbFolder(const QString& oldName, const QString& newName);
    // Deletes all notes of the database and then its voice folder, with the wait cursor.
    void DeleteDbFolder(const QString& dbName);

    // Writes the bound record's note as a WAV file (PCM, mono, 8,000 samples per second, 8 bits)
    // to `targetPath`, replacing any file there. False while recording or playing, and when the
    // note cannot be read or the target cannot be written in full; a partly written target is
    // deleted.
    bool ExportAsWav(const QString& targetPath);

    // Recording into "recording.snd" from the device's input; false (everything released again)
    // when not idle, not bound, or the file or the device fails.
    bool StartRecording();
    // Playing the bound record's note; false (everything released again) when not idle, there is
    // no note, or the file or the device fails.
    bool StartPlayback();
    // Ends recording or playback and releases the device, the buffers and the file; an empty
    // recording is deleted. Does nothing while a stop is already running.
    void Stop();
    // Stop, then deletes the recording: it is not kept.
    void StopAndDiscard();
    // Stop, then the recording becomes the record's note in place of the old one. False when
    // there is no recording (an empty one is deleted by Stop) or it cannot replace the note; the
    // recording is then deleted.
    bool StopAndSave();

    State GetState() const { return State(m_state.load()); }
    // Buffers the device holds now.
    int Pending() const { return m_pending.load(); }
    // The recording or playback has ended (end of the note, an empty buffer, an error).
    bool Finished() const { return m_finished.load(); }
    // A stop is running or the stream has ended: buffers given back are not queued again.
    bool Stopping() const { return m_stopping.load(); }
    bool InStop() const { return m_inStop.load(); }
    // The stream is over: finished and, for playback, the last queued sound has been heard.
    bool StreamOver() const;
    // The device's description of why the last start failed; empty when the device did not fail.
    QString DeviceError() const { return m_deviceError; }

    // Replaces the audio device; only while idle (false otherwise).
    bool SetDevice(std::unique_ptr<CAudioDevice> device);
    CAudioDevice* Device() const { return m_device.get(); }

    // The home folder with a trailing "/", as the recorder was given it.
    const QString& ProgramFolder() const { return m_programFolder; }
    // The voice folder of a database (no trailing "/").
    QString DbFolder(const QString& dbName) const;
    // The bound record's note file and the file a recording is written to; empty before
    // SetRecord.
    const QString& NotePath() const { return m_notePath; }
    const QString& RecordingPath() const { return m_recordingPath; }

    // The program's recorder; asserts when none is installed.
    static CVoiceNotes& Global();
    // Whether a recorder is installed (programs and tests that never use notes install none).
    static bool HasGlobal();
    // Installs the program's recorder (nullptr uninstalls). Ownership stays with the caller.
    static void SetGlobal(CVoiceNotes* notes);

private:
    bool AllocateBuffers();
    bool OpenDevice(CAudioDevice::Direction direction);
    // Hands buffer `index` (1 or 2) to the device for recording.
    bool QueueRecordBuffer(int index);
    // Reads the next piece of the note into buffer `index` and hands it to the device.
    bool RefillPlayBuffer(int index);
    // Prepares a filled-in buffer and queues it, counting it as pending first; undone when the
    // device refuses it.
    bool HandOver(CAudioBuffer& header);
    // The device gives a buffer back (on its thread).
    void OnBufferDone(CAudioBuffer& header);
    CAudioBuffer& Header(int index) { return m_headers[index - 1]; }

    QString m_programFolder;
    QString m_recordingPath;
    QString m_notePath;

    std::unique_ptr<CAudioDevice> m_device;
    bool m_deviceOpen = false;
    QString m_deviceError;
    std::atomic<int> m_state{kIdle};
    std::atomic<int> m_pending{0};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_inStop{false};
    std::unique_ptr<char[]> m_buffers[2];
    CAudioBuffer m_headers[2];
    std::unique_ptr<QFile> m_file;
    // Reading a piece of the note and queueing it is one step: the start and a buffer given back
    // early on the device's thread must not interleave their reads.
    std::mutex m_refillLock;
};
