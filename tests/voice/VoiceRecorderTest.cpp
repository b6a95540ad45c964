// Recording and playback of voice notes on the in-memory device, one buffer at a time.
#include "CVoiceTestHome.h"

#include <QFile>

namespace {

using Dir = CAudioDevice::Direction;
// An int, so it can be mixed with the sample counts passed to Sound.
constexpr int kBuf = int(CVoiceNotes::kBufferSize);

class VoiceRecorderTest : public CVoiceTestHome {};

TEST_F(VoiceRecorderTest, RecordThenStopKeepsExactlyTheRecordedBytes) {
    device->SetInput(Sound(100000));
    ASSERT_TRUE(notes->StartRecording());
    EXPECT_EQ(notes->GetState(), CVoiceNotes::kRecording);
    // Two buffers are out with the device as soon as recording starts.
    EXPECT_EQ(notes->Pending(), 2);
    EXPECT_EQ(device->OpenDirection(), Dir::Input);
    // While a recording runs, a second start, a playback and a WAV export are all refused.
    EXPECT_FALSE(notes->StartRecording()) << "only from idle";
    EXPECT_FALSE(notes->StartPlayback());
    EXPECT_FALSE(notes->ExportAsWav(Path("busy.wav")));

    // A full buffer and a part of one; each goes back to the device at once.
    ASSERT_TRUE(device->CompleteNext());
    // Each returned buffer is queued again at once, so two stay out.
    EXPECT_EQ(notes->Pending(), 2);
    ASSERT_TRUE(device->CompleteNext(1000));
    EXPECT_EQ(device->QueuedCount(), 2);
    EXPECT_FALSE(notes->Finished());
    // The stop gives back the buffers still queued; the oldest holds sound.
    device->SetResetFill(300);
    ASSERT_TRUE(notes->StopAndSave());
    ExpectReleased();
    // Worked: a full kBuf, then 1000 bytes, then the 300 from the stop give the first kBuf + 1300
    // input bytes, in order.
    EXPECT_EQ(Note(), Sound(100000).left(kBuf + 1000 + 300));
    EXPECT_EQ(Note(), device->Recorded());
    EXPECT_FALSE(RecordingExists());

    // A second recording replaces the note only when it is saved.
    device->SetInput(Sound(5000, 99));
    device->SetResetFill(0);
    ASSERT_TRUE(notes->StartRecording());
    ASSERT_TRUE(device->CompleteNext(4000));
    notes->StopAndDiscard();
    ExpectReleased();
    // Same prefix of the first input (kBuf + 1000 + 300 bytes) as before the discarded recording.
    EXPECT_EQ(Note(), Sound(100000).left(kBuf + 1300)) << "a discarded recording changes nothing";
    EXPECT_FALSE(RecordingExists());

    device->SetInput(Sound(5000, 42));
    ASSERT_TRUE(notes->StartRecording());
    ASSERT_TRUE(device->CompleteNext(2500));
    ASSERT_TRUE(notes->StopAndSave());
    // A saved recording replaces the note entirely, even though 2500 bytes is shorter than the old
    // note.
    EXPECT_EQ(Note(), Sound(5000, 42).left(2500));
}

TEST_F(VoiceRecorderTest, StopBeforeAnySoundKeepsNothing) {
    WriteFile("VoiceNotes/Caches/vn7.snd", Sound(10));
    ASSERT_TRUE(notes->StartRecording());
    // StartRecording creates recording.snd at once, before any sound has arrived.
    EXPECT_TRUE(RecordingExists());
    // Nothing was recorded, so StopAndSave returns false and removes the empty file.
    EXPECT_FALSE(notes->StopAndSave()) << "an empty recording is deleted by the stop";
    ExpectReleased();
    EXPECT_FALSE(RecordingExists());
    EXPECT_EQ(Note(), Sound(10)) << "the old note stays";

    // Stop and save without any recording at all.
    EXPECT_FALSE(notes->StopAndSave());
    EXPECT_EQ(Note(), Sound(10));
}

TEST_F(VoiceRecorderTest, FailedStartsReleaseEverything) {
    using Faults = CMemoryAudioDevice::Faults;
    const struct {
        const char* name;
        Faults faults;
        bool deviceText; // the device's text reaches DeviceError
    } cases[] = {
        {"open fails", {.open = true}, true},
        {"start fails", {.start = true}, true},
        {"first buffer refused", {.queueFailsAt = 1}, true},
        {"second buffer refused", {.queueFailsAt = 2}, true},
    };
    // An existing note must come through every failed start unchanged.
    WriteFile("VoiceNotes/Caches/vn7.snd", Sound(50000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetFaults(c.faults);
        EXPECT_FALSE(notes->StartRecording());
        ExpectReleased();
        EXPECT_FALSE(RecordingExists());
        EXPECT_EQ(!notes->DeviceError().isEmpty(), c.deviceText)
            << notes->DeviceError().toStdString();
        // The playback check is skipped for the start fault; for the other faults, the same faults
        // are set again before playback is tried.
        if (!c.faults.start) {
            device->SetFaults(c.faults);
            EXPECT_FALSE(notes->StartPlayback());
            ExpectReleased();
        }
        EXPECT_EQ(Note(), Sound(50000));
    }
    device->SetFaults({});

    // No note to play, no record bound, no device.
    QFile::remove(Path("VoiceNotes/Caches/vn7.snd"));
    EXPECT_FALSE(notes->StartPlayback());
    ExpectReleased();
    // A recorder with a device but no SetRecord refuses both directions.
    CVoiceNotes unbound(std::make_unique<CMemoryAudioDevice>());
    EXPECT_FALSE(unbound.StartRecording());
    EXPECT_FALSE(unbound.StartPlayback());
    // A default-constructed recorder has a record but no device; it refuses to record, stays idle
    // and leaves no file.
    CVoiceNotes silent;
    silent.SetRecord("Caches", 7);
    EXPECT_FALSE(silent.StartRecording());
    EXPECT_EQ(silent.GetState(), CVoiceNotes::kIdle);
    EXPECT_FALSE(RecordingExists());
}

TEST_F(VoiceRecorderTest, FaultsDuringRecordingEndTheStream) {
    using Faults = CMemoryAudioDevice::Faults;
    const struct {
        const char* name;
        Faults faults;
    } cases[] = {
        {"an empty buffer comes back", {.emptyInput = true}},
        {"the device refuses the buffer again", {.queueFailsAt = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetInput(Sound(kBuf * 3));
        ASSERT_TRUE(notes->StartRecording());
        // The faults are set after the start, so they hit the first completion: either an empty
        // buffer or a refused requeue.
        device->SetFaults(c.faults);
        ASSERT_TRUE(device->CompleteNext());
        // A single fault raises Finished, Stopping and StreamOver at once, while the other buffer
        // is still out.
        EXPECT_TRUE(notes->Finished());
        EXPECT_TRUE(notes->Stopping());
        EXPECT_TRUE(notes->StreamOver());
        EXPECT_EQ(notes->Pending(), 1);
        // Nothing is queued any more; the page's timer then discards the recording.
        ASSERT_TRUE(device->CompleteNext());
        EXPECT_EQ(device->QueuedCount(), 0);
        EXPECT_EQ(notes->Pending(), 0);
        notes->StopAndDiscard();
        ExpectReleased();
        EXPECT_FALSE(RecordingExists());
        // The discard leaves no note, since none existed before.
        EXPECT_FALSE(NoteExists());
        device->SetFaults({});
    }
}

TEST_F(VoiceRecorderTest, PlaybackPlaysTheWholeNoteAndEndsByItself) {
    device->SetFreeRunning(true);
    // The sizes cover an empty note, less than one buffer, exactly one buffer, one byte more, and
    // several buffers plus a remainder.
    for (const int size : {0, 1, 100, kBuf, kBuf + 1, 3 * kBuf + 5}) {
        SCOPED_TRACE(size);
        WriteFile("VoiceNotes/Caches/vn7.snd", Sound(size));
        const QByteArray before = device->Played();
        ASSERT_TRUE(notes->StartPlayback());
        // Once the device is idle the stream is over, but the state stays kPlaying until
        // StopAndDiscard.
        device->WaitIdle();
        EXPECT_TRUE(notes->StreamOver());
        EXPECT_EQ(notes->Pending(), 0);
        EXPECT_EQ(notes->GetState(), CVoiceNotes::kPlaying) << "until the page's timer stops it";
        notes->StopAndDiscard();
        ExpectReleased();
        // Exactly the note's bytes are played, with no padding, for every size including 0.
        EXPECT_EQ(device->Played().mid(before.size()), Sound(size));
        EXPECT_EQ(Note(), Sound(size));
    }
}

TEST_F(VoiceRecorderTest, PlaybackStoppedHalfwayOrFailingEndsQuietly) {
    WriteFile("VoiceNotes/Caches/vn7.snd", Sound(4 * kBuf));
    ASSERT_TRUE(notes->StartPlayback());
    EXPECT_EQ(device->OpenDirection(), Dir::Output);
    // Two buffers are out, and each one is refilled after it completes.
    EXPECT_EQ(notes->Pending(), 2);
    ASSERT_TRUE(device->CompleteNext());
    EXPECT_EQ(notes->Pending(), 2) << "refilled";
    EXPECT_FALSE(notes->StreamOver());
    notes->StopAndDiscard();
    ExpectReleased();
    // Only the first buffer was heard; the second came back unplayed at the stop.
    EXPECT_EQ(device->Played(), Sound(kBuf));
    EXPECT_EQ(Note(), Sound(4 * kBuf));

    // A refill the device refuses: playback ends once the other buffer is heard.
    ASSERT_TRUE(notes->StartPlayback());
    // The next Queue, the refill after the first completion, fails.
    device->SetFaults({.queueFailsAt = 1});
    ASSERT_TRUE(device->CompleteNext());
    // Finished rises at the refused refill, but StreamOver waits until the buffer still out has
    // been given back.
    EXPECT_TRUE(notes->Finished());
    EXPECT_FALSE(notes->StreamOver());
    ASSERT_TRUE(device->CompleteNext());
    EXPECT_TRUE(notes->StreamOver());
    notes->StopAndDiscard();
    ExpectReleased();
    EXPECT_EQ(Note(), Sound(4 * kBuf));
}

TEST_F(VoiceRecorderTest, ARecordingNeverOutlivesItsRecordOrTheRecorder) {
    device->SetInput(Sound(5000));
    ASSERT_TRUE(notes->StartRecording());
    ASSERT_TRUE(device->CompleteNext(100));
    // Binding another record in the middle of a recording ends the stream and discards it: no vn7,
    // no vn8 and no recording file.
    notes->SetRecord("Caches", 8);
    ExpectReleased();
    EXPECT_FALSE(RecordingExists());
    EXPECT_FALSE(NoteExists());
    EXPECT_FALSE(QFileInfo::exists(Path("VoiceNotes/Caches/vn8.snd")));

    ASSERT_TRUE(notes->StartRecording());
    ASSERT_TRUE(device->CompleteNext(100));
    // Destroying the recorder while it records also removes the recording file.
    notes.reset();
    EXPECT_FALSE(RecordingExists());
}

} // namespace
