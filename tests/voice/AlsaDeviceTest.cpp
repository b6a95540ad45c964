// The ALSA device on ALSA's "null" PCM, which records silence and plays into nothing and needs no
// sound card; and the recorder on it.
#include "CTestHome.h"

#include "util/CVoiceNotes.h"
#include "voice/CAlsaAudioDevice.h"

#include <QFileInfo>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Dir = CAudioDevice::Direction;
// The same buffer size the recorder uses, so these buffers match what CVoiceNotes hands to the
// device.
constexpr quint32 kBuf = CVoiceNotes::kBufferSize;

class AlsaDeviceTest : public CTestHome {
protected:
    // One completion as the callback reported it: the buffer's user tag and its bytesRecorded.
    struct Done {
        quintptr user;
        quint32 bytes;
    };

    // The completion callback can run on another thread, so every access to m_done holds m_lock,
    // and each arrival wakes WaitForDone.
    void OnDone(CAudioBuffer& buffer) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_done.push_back({buffer.user, buffer.bytesRecorded});
        m_changed.notify_all();
    }
    // Blocks until at least `count` completions have arrived. There is no timeout, so a device
    // that never gives a buffer back hangs the test.
    void WaitForDone(size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_done.size() >= count; });
    }
    // Taking the list also empties it, so each later check sees only the completions since the
    // last take.
    std::vector<Done> TakeDone() {
        const std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_done, {});
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Done> m_done;
};

TEST_F(AlsaDeviceTest, NullDeviceGivesEveryBufferBackOnce) {
    for (const Dir direction : {Dir::Input, Dir::Output}) {
        SCOPED_TRACE(direction == Dir::Input ? "input" : "output");
        CAlsaAudioDevice device(QStringLiteral("null"));
        ASSERT_TRUE(device.Open(direction, [this](CAudioBuffer& b) { OnDone(b); }))
            << device.ErrorText().toStdString();
        // While a stream is open, a second Open fails.
        EXPECT_FALSE(device.Open(direction, {})) << "one stream at a time";
        std::vector<char> data1(kBuf, 1), data2(kBuf, 1);
        CAudioBuffer first{data1.data(), kBuf, 0, 1};
        // The buffers are tagged 1 and 2, the values later read back as `user`, so the order of
        // completions can be checked.
        CAudioBuffer second{data2.data(), kBuf, 0, 2};
        // Queue refuses a buffer that has not been prepared.
        EXPECT_FALSE(device.Queue(first)) << "not prepared";
        ASSERT_TRUE(device.Prepare(first));
        ASSERT_TRUE(device.Prepare(second));
        ASSERT_TRUE(device.Queue(first));
        // Input waits for Start; output may have played the buffer already.
        if (direction == Dir::Input) {
            EXPECT_FALSE(device.Queue(first)) << "already queued";
        }
        ASSERT_TRUE(device.Queue(second));
        ASSERT_TRUE(device.Start());

        // After at least one completion, Reset gives back whatever is still queued.
        WaitForDone(1);
        ASSERT_TRUE(device.Reset());
        const std::vector<Done> done = TakeDone();
        // Each buffer comes back exactly once, in queue order, whether it finished by itself or
        // was returned by the Reset.
        ASSERT_EQ(done.size(), 2u) << "the reset gives back what is still queued";
        EXPECT_EQ(done[0].user, 1u);
        EXPECT_EQ(done[1].user, 2u);
        EXPECT_FALSE(first.queued || second.queued);
        if (direction == Dir::Input) {
            // Only input is checked for a full buffer; for output, bytesRecorded is not checked.
            EXPECT_EQ(done[0].bytes, kBuf) << "a buffer comes back when it is full";
        }
        EXPECT_TRUE(device.Unprepare(first));
        EXPECT_TRUE(device.Unprepare(second));
        device.Close();
        // After Close, Queue fails and no callback fires.
        EXPECT_FALSE(device.Queue(first));
        EXPECT_TRUE(TakeDone().empty()) << "nothing comes back after the close";
    }
}

TEST_F(AlsaDeviceTest, RecorderRecordsAndPlaysOnTheNullDevice) {
    CVoiceNotes notes(std::make_unique<CAlsaAudioDevice>(QStringLiteral("null")));
    // Binds the note to VoiceNotes/Caches/vn3.snd; the recording goes to RecordingPath until it is
    // saved.
    notes.SetRecord("Caches", 3);
    ASSERT_TRUE(notes.StartRecording()) << notes.DeviceError().toStdString();
    // Spins until the recording file has content, that is, until at least one buffer has been
    // written to it.
    while (QFileInfo(notes.RecordingPath()).size() == 0)
        std::this_thread::yield();
    ASSERT_TRUE(notes.StopAndSave());
    EXPECT_EQ(notes.GetState(), CVoiceNotes::kIdle);
    EXPECT_EQ(notes.Pending(), 0);
    const QByteArray note = ReadFile("VoiceNotes/Caches/vn3.snd");
    ASSERT_GT(note.size(), 0);
    // The null device leaves the samples alone; the recorder's buffers start as silence.
    EXPECT_EQ(note.count(char(0x80)), note.size());

    ASSERT_TRUE(notes.StartPlayback()) << notes.DeviceError().toStdString();
    // Waits until every buffer of the note has been played; the last check shows that playing
    // leaves the note file unchanged.
    while (!notes.StreamOver())
        std::this_thread::yield();
    EXPECT_EQ(notes.Pending(), 0);
    notes.StopAndDiscard();
    EXPECT_EQ(notes.GetState(), CVoiceNotes::kIdle);
    EXPECT_EQ(ReadFile("VoiceNotes/Caches/vn3.snd"), note);
}

TEST_F(AlsaDeviceTest, MissingDeviceIsReportedWithItsName) {
    const QString name = QStringLiteral("quarrybook_no_such_pcm");
    CAlsaAudioDevice device(name);
    EXPECT_FALSE(device.Open(Dir::Input, {}));
    // The message names the device in quotes, followed by " (" and the rest of the text.
    EXPECT_TRUE(device.ErrorText().startsWith(QStringLiteral("There is no sound device \"") + name +
                                              QStringLiteral("\" (")))
        << device.ErrorText().toStdString();

    CVoiceNotes notes(std::make_unique<CAlsaAudioDevice>(name));
    notes.SetRecord("Caches", 3);
    EXPECT_FALSE(notes.StartRecording());
    EXPECT_TRUE(notes.DeviceError().contains(name));
    // A failed start leaves no recording file behind.
    EXPECT_FALSE(QFileInfo::exists(notes.RecordingPath()));
    // A note is written so that the playback fails at the device, not for lack of a note.
    WriteFile("VoiceNotes/Caches/vn3.snd", "x");
    EXPECT_FALSE(notes.StartPlayback());
    EXPECT_TRUE(notes.DeviceError().contains(name));
    EXPECT_EQ(notes.GetState(), CVoiceNotes::kIdle);
}

// The default constructor takes its name from QUARRYBOOK_AUDIO_DEVICE, or "default" when the
// variable is unset. A name passed to the constructor is kept as given.
TEST_F(AlsaDeviceTest, DeviceNameComesFromTheEnvironment) {
    qputenv("QUARRYBOOK_AUDIO_DEVICE", "null");
    EXPECT_EQ(CAlsaAudioDevice().Name(), QStringLiteral("null"));
    qunsetenv("QUARRYBOOK_AUDIO_DEVICE");
    EXPECT_EQ(CAlsaAudioDevice().Name(), QStringLiteral("default"));
    EXPECT_EQ(CAlsaAudioDevice(QStringLiteral("hw:1")).Name(), QStringLiteral("hw:1"));
}

} // namespace
