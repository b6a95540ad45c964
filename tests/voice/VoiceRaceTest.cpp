// Buffers given back on the device's thread while the recorder starts and stops: given back early
// (before Queue has returned), late (in the middle of a stop), or not at all before the stop.
// Nothing may be lost, nothing queued after the stop, nothing touched after it returned.
#include "CVoiceTestHome.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
constexpr int kBuf = int(CVoiceNotes::kBufferSize);

struct Pacing {
    const char* name;
    std::chrono::microseconds pause; // before each buffer is given back
    bool early;
    quint32 resetFill; // sound in the buffer a stop takes back
};

const Pacing kPacings[] = {
    {"back at once", 0us, false, 0},
    {"back early", 0us, true, 0},
    {"back late, partly filled at the stop", 300us, false, 1234},
    {"back early and late", 150us, true, 77},
};

class VoiceRaceTest : public CVoiceTestHome, public ::testing::WithParamInterface<Pacing> {
protected:
    void SetUp() override {
        CVoiceTestHome::SetUp();
        device->SetFreeRunning(true, GetParam().pause);
        device->SetEarlyCompletions(GetParam().early);
        device->SetResetFill(GetParam().resetFill);
    }

    // Lets the device give back at least `bytes` of sound (0: do not wait at all).
    void RecordAtLeast(qsizetype bytes) const {
        while (device->RecordedSize() < bytes)
            std::this_thread::yield();
    }
};

TEST_P(VoiceRaceTest, StoppedRecordingKeepsEverySampleGivenBack) {
    const QByteArray input = Sound(40 * kBuf);
    device->SetInput(input);
    qsizetype recordedBefore = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(notes->StartRecording());
        RecordAtLeast(recordedBefore + qsizetype(round % 4) * kBuf);
        const bool saved = notes->StopAndSave();
        ExpectReleased();
        const QByteArray recorded = device->Recorded().mid(recordedBefore);
        EXPECT_EQ(saved, !recorded.isEmpty());
        if (saved) {
            ASSERT_EQ(Note(), recorded) << "every sample given back is in the note, in order";
        }
        EXPECT_FALSE(RecordingExists());
        recordedBefore = device->RecordedSize();
    }
    EXPECT_EQ(device->Recorded().left(4 * kBuf), input.left(4 * kBuf));
}

TEST_P(VoiceRaceTest, StoppedPlaybackPlaysAPrefixAndReleasesEverything) {
    const QByteArray note = Sound(6 * kBuf + 321);
    WriteFile("VoiceNotes/Caches/vn7.snd", note);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const qsizetype playedBefore = device->PlayedSize();
        ASSERT_TRUE(notes->StartPlayback());
        while (device->PlayedSize() < playedBefore + qsizetype(round % 3) * kBuf &&
               !notes->StreamOver())
            std::this_thread::yield();
        notes->StopAndDiscard();
        ExpectReleased();
        const QByteArray played = device->Played().mid(playedBefore);
        EXPECT_EQ(played, note.left(played.size())) << "played in order, nothing twice";
        EXPECT_TRUE(played.size() % kBuf == 0 || played == note)
            << "only whole buffers are heard before the end";
    }
    EXPECT_EQ(Note(), note);
}

INSTANTIATE_TEST_SUITE_P(Pacings, VoiceRaceTest, ::testing::ValuesIn(kPacings),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
